#include "components/ReportFooter.h"
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The footer's own size, the smallest it takes on one line, and the smallest
// on two: below that a line is no longer read at arm's length.
constexpr double OneLineFloor = 6.5;
constexpr double TwoLineFloor = 5.0;
constexpr double Step = 0.25;

QFont sized(const QFont& font, double points)
{
    QFont f = font;
    f.setPointSizeF(points);
    return f;
}

// The room for the name between the texts at the sides.
double roomBetween(const QFontMetricsF& fm, double width, const QString& left, const QString& right)
{
    return width - fm.horizontalAdvance(left) - fm.horizontalAdvance(right) - 2 * fm.horizontalAdvance(QStringLiteral("MM"));
}

// `name` made to fit `room` on one line. The page is filed by the values (the
// patient's name and admission number, the slip's number), so the words
// before them (the report's name) are cut first ("Discharge Instructions...: "),
// then the widest values ("DELA CRUZ, ROBE..."), each no further than it must.
QString fittedFooterName(const QFontMetricsF& fm, const QString& name, const std::vector<std::pair<int, int>>& fields,
                         double room)
{
    struct Piece {
        QString whole, shown;
        int rank = -1; // -1: kept; 0: cut first; 1: cut next, the widest first
        bool spent = false;
    };
    std::vector<Piece> pieces;
    int at = 0;
    for (const auto& [start, length] : fields) {
        QString words = name.mid(at, start - at);
        if (at == 0 && !words.isEmpty()) {
            // The leading words, less the ": " that joins them to the values;
            // a period stays with its word ("Charge Slip No.").
            static const QRegularExpression joint(QStringLiteral(R"([\s:;,-]*$)"));
            const qsizetype end = joint.match(words).capturedStart();
            pieces.push_back({words.left(end), words.left(end), 0});
            words = words.mid(end);
        }
        pieces.push_back({words, words, -1});
        pieces.push_back({name.mid(start, length), name.mid(start, length), 1});
        at = start + length;
    }
    pieces.push_back({name.mid(at), name.mid(at), fields.empty() ? 0 : -1});
    auto compose = [&] {
        QString text;
        for (const Piece& p : pieces)
            text += p.shown;
        return text;
    };
    QString text = compose();
    const QString ellipsis(QChar(0x2026));
    while (fm.horizontalAdvance(text) > room) {
        Piece* next = nullptr;
        for (Piece& p : pieces)
            if (p.rank >= 0 && !p.spent
                && (!next || p.rank < next->rank
                    || (p.rank == next->rank && fm.horizontalAdvance(p.shown) > fm.horizontalAdvance(next->shown))))
                next = &p;
        if (!next)
            break;
        const double target = fm.horizontalAdvance(next->shown) - (fm.horizontalAdvance(text) - room);
        QString cut = fm.elidedText(next->whole, Qt::ElideRight, target);
        if (cut.size() > 1 && cut.endsWith(ellipsis))
            cut = cut.chopped(1).trimmed() + ellipsis;
        if (cut.isEmpty() || cut.size() >= next->shown.size() || cut == ellipsis) {
            cut = ellipsis;
            next->spent = true;
        }
        next->shown = cut;
        text = compose();
    }
    return fm.horizontalAdvance(text) > room ? fm.elidedText(text, Qt::ElideRight, room) : text;
}

// The blanks where the name may go on to its second line, best first: the
// joint between the words before the values and the values ("...Sheet:" /
// "DELA CRUZ, ROBERTO M (Adm. No. 2510231)"); then the other joints between
// words and a value, the later first; then any blank, the later first, so
// that a value too wide for a line of its own is broken between its words.
std::vector<std::vector<int>> breaksByPreference(const QString& name, const std::vector<std::pair<int, int>>& fields)
{
    std::vector<int> first, joints, blanks;
    auto blankBefore = [&](int at) { return at > 0 && name[at - 1] == QLatin1Char(' ') ? at - 1 : -1; };
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto [start, length] = fields[i];
        if (const int b = blankBefore(start); b >= 0)
            (i == 0 ? first : joints).push_back(b);
        if (start + length < name.size() && name[start + length] == QLatin1Char(' '))
            joints.push_back(start + length);
    }
    for (int i = int(name.size()) - 1; i > 0; --i)
        if (name[i] == QLatin1Char(' '))
            blanks.push_back(i);
    std::sort(joints.rbegin(), joints.rend());
    return {first, joints, blanks};
}

} // namespace

QString footerText(const QString& marked, std::vector<std::pair<int, int>>* fields)
{
    QString out;
    bool inField = false, blank = false;
    int start = -1;
    for (const QChar c : marked) {
        if (c == kFooterFieldStart || c == kFooterFieldEnd) {
            if (c == kFooterFieldEnd && start >= 0 && fields)
                fields->emplace_back(start, int(out.size()) - start);
            inField = c == kFooterFieldStart;
            start = -1;
            continue;
        }
        if (c.isSpace()) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        if (inField && start < 0)
            start = int(out.size());
        out += c;
    }
    return out;
}

FooterPlan planFooter(const QFont& font, QPaintDevice& reference, double width, double height, const QString& left,
                      const QString& right, const QString& name, const std::vector<std::pair<int, int>>& fields)
{
    const double full = font.pointSizeF();
    // One line, at the footer's size or a little below it.
    for (double points = full; points >= OneLineFloor - 1e-9; points -= Step) {
        const QFontMetricsF fm(sized(font, points), &reference);
        if (fm.horizontalAdvance(name) <= roomBetween(fm, width, left, right))
            return {points, name, QString()};
    }
    // Two lines between the rule and the page's foot: the first beside the
    // time and the page number, the second across the page's width.
    for (const std::vector<int>& breaks : breaksByPreference(name, fields)) {
        for (double points = full; points >= TwoLineFloor - 1e-9; points -= Step) {
            const QFontMetricsF fm(sized(font, points), &reference);
            if (2 * fm.height() > height)
                continue;
            for (const int at : breaks) {
                const QString first = name.left(at), second = name.mid(at + 1);
                if (fm.horizontalAdvance(first) <= roomBetween(fm, width, left, right)
                    && fm.horizontalAdvance(second) <= width)
                    return {points, first, second};
            }
        }
    }
    const QFontMetricsF fm(font, &reference);
    return {full, fittedFooterName(fm, name, fields, roomBetween(fm, width, left, right)), QString()};
}

void paintFooter(QPainter& painter, QPaintDevice& reference, int deviceDpiY, const QFont& font, const QRectF& body,
                 double pageHeight, const QString& left, const QString& right, const QString& name,
                 const std::vector<std::pair<int, int>>& fields)
{
    const QFontMetricsF normal(font, &reference);
    const double rule = body.height() + normal.height() * 0.3;
    const double twoLinesTop = rule + normal.height() * 0.2;
    const FooterPlan plan =
        planFooter(font, reference, body.width(), pageHeight - twoLinesTop, left, right, name, fields);
    // The painter takes a font at its device's resolution: under the scale,
    // the size is the one the reference measured.
    QFont scaled = font;
    scaled.setPointSizeF(plan.pointSize * reference.logicalDpiY() / deviceDpiY);
    painter.setFont(scaled);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(0, rule), QPointF(body.width(), rule));

    const QFontMetricsF fm(sized(font, plan.pointSize), &reference);
    const QRectF line = plan.second.isEmpty()
                            ? QRectF(0, body.height() + normal.height() * 0.6, body.width(), normal.height() * 1.4)
                            : QRectF(0, twoLinesTop, body.width(), fm.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
    const double l = fm.horizontalAdvance(left), r = fm.horizontalAdvance(right);
    const double gap = fm.horizontalAdvance(QStringLiteral("MM"));
    // Centred on the page where it clears both sides, else in the room between them.
    if (fm.horizontalAdvance(plan.first) <= body.width() - 2 * (std::max(l, r) + gap))
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, plan.first);
    else
        painter.drawText(QRectF(l + gap, line.top(), body.width() - l - r - 2 * gap, line.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, plan.first);
    if (!plan.second.isEmpty())
        painter.drawText(line.translated(0, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, plan.second);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
}
