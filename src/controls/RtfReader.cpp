#include "controls/RtfReader.h"

#include <QStringList>
#include <vector>

namespace {

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false; // inside a group whose text is not shown
    int unicodeSkip = 1;
};

// Groups whose text is never part of the document.
bool isDestination(const QString& word)
{
    static const QStringList words = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",     "object",
                                      "header",  "footer",   "headerl",    "headerr", "footerl", "footerr",
                                      "footnote", "listtable", "listoverridetable", "rsidtbl", "generator",
                                      "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl"};
    return words.contains(word);
}

// Collects runs of text with their format, paragraph by paragraph.
class Writer {
public:
    explicit Writer(bool html) : html_(html) {}

    void text(const QString& chars, const Format& f)
    {
        if (f.skip || chars.isEmpty())
            return;
        if (!html_) {
            current_ += chars;
            return;
        }
        QString escaped = chars.toHtmlEscaped();
        escaped.replace(QLatin1Char('\t'), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
        if (f.underline)
            escaped = QStringLiteral("<u>") + escaped + QStringLiteral("</u>");
        if (f.italic)
            escaped = QStringLiteral("<i>") + escaped + QStringLiteral("</i>");
        if (f.bold)
            escaped = QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        current_ += escaped;
    }
    void lineBreak(const Format& f)
    {
        if (!f.skip)
            current_ += html_ ? QStringLiteral("<br/>") : QStringLiteral("\n");
    }
    void paragraph(const Format& f)
    {
        if (f.skip)
            return;
        paragraphs_ << current_;
        current_.clear();
    }
    QString finish()
    {
        if (!current_.isEmpty())
            paragraphs_ << current_;
        if (!html_)
            return paragraphs_.join(QLatin1Char('\n'));
        QString out;
        for (const QString& p : paragraphs_)
            out += QStringLiteral("<p style=\"margin:0\">") + (p.isEmpty() ? QStringLiteral("&nbsp;") : p) +
                   QStringLiteral("</p>");
        return out;
    }

private:
    bool html_;
    QString current_;
    QStringList paragraphs_;
};

// The ANSI code page the departments' word processors write: Latin-1 but for
// the typographic marks at 0x80 to 0x9F.
QChar windows1252(uchar byte)
{
    static const ushort high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

QString convert(const QString& rtf, bool html)
{
    Writer out(html);
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        Format plain;
        const QStringList lines = rtf.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            out.text(line, plain);
            if (i + 1 < lines.size())
                out.paragraph(plain);
        }
        return out.finish();
    }

    std::vector<Format> stack{Format{}};
    QString run;
    QByteArray bytes; // \'hh escapes, decoded together as the ANSI code page
    auto flushBytes = [&] {
        for (const char b : std::as_const(bytes))
            run += windows1252(uchar(b));
        bytes.clear();
    };
    auto flush = [&] {
        flushBytes();
        out.text(run, stack.back());
        run.clear();
    };
    int pendingSkip = 0; // characters still to drop after a \u escape
    const int n = rtf.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            flush();
            stack.push_back(stack.back());
            continue;
        }
        if (c == QLatin1Char('}')) {
            flush();
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            flushBytes();
            run += c;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n)
            break;
        const QChar next = rtf[i + 1];
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            flushBytes();
            run += next;
            ++i;
            continue;
        }
        if (next == QLatin1Char('\'')) {
            bool ok = false;
            const int value = rtf.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (ok)
                bytes.append(char(value));
            continue;
        }
        if (next == QLatin1Char('*')) {
            // An optional destination: its text is never shown here.
            flush();
            stack.back().skip = true;
            ++i;
            continue;
        }
        if (next == QLatin1Char('~')) {
            run += QChar(0x00A0);
            ++i;
            continue;
        }
        if (next == QLatin1Char('-') || next == QLatin1Char('_')) {
            if (next == QLatin1Char('_'))
                run += QLatin1Char('-');
            ++i;
            continue;
        }
        if (!next.isLetter()) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
            ++k;
            while (k < n && rtf[k].isDigit())
                ++k;
        }
        const QString numberText = rtf.mid(j, k - j);
        const bool hasNumber = !numberText.isEmpty();
        const int number = numberText.toInt();
        if (k < n && rtf[k] == QLatin1Char(' '))
            ++k; // the delimiter belongs to the word
        i = k - 1;

        Format& f = stack.back();
        if (word == QLatin1String("par")) {
            flush();
            out.paragraph(f);
        } else if (word == QLatin1String("line")) {
            flush();
            out.lineBreak(f);
        } else if (word == QLatin1String("tab")) {
            run += QLatin1Char('\t');
        } else if (word == QLatin1String("b") || word == QLatin1String("i") || word == QLatin1String("ul") ||
                   word == QLatin1String("ulnone") || word == QLatin1String("plain")) {
            flush();
            const bool on = !hasNumber || number != 0;
            if (word == QLatin1String("b"))
                f.bold = on;
            else if (word == QLatin1String("i"))
                f.italic = on;
            else if (word == QLatin1String("ul"))
                f.underline = on;
            else if (word == QLatin1String("ulnone"))
                f.underline = false;
            else
                f.bold = f.italic = f.underline = false;
        } else if (word == QLatin1String("uc")) {
            f.unicodeSkip = number;
        } else if (word == QLatin1String("u")) {
            flushBytes();
            run += QChar(ushort(number < 0 ? number + 65536 : number));
            pendingSkip = f.unicodeSkip;
        } else if (word == QLatin1String("emdash")) {
            run += QChar(0x2014);
        } else if (word == QLatin1String("endash")) {
            run += QChar(0x2013);
        } else if (word == QLatin1String("bullet")) {
            run += QChar(0x2022);
        } else if (word == QLatin1String("lquote") || word == QLatin1String("rquote")) {
            run += word == QLatin1String("lquote") ? QChar(0x2018) : QChar(0x2019);
        } else if (word == QLatin1String("ldblquote") || word == QLatin1String("rdblquote")) {
            run += word == QLatin1String("ldblquote") ? QChar(0x201C) : QChar(0x201D);
        } else if (isDestination(word)) {
            flush();
            f.skip = true;
        }
        // Any other word (fonts, sizes, colours, layout) changes nothing shown.
    }
    flush();
    return out.finish();
}

} // namespace

QString rtfToHtml(const QString& rtf)
{
    return convert(rtf, true);
}

QString rtfToPlainText(const QString& rtf)
{
    return convert(rtf, false);
}
