#include "components/modEncryption.h"

#include <array>

namespace {

// Unicode of the Windows-1252 codes 0x80..0x9F; the five codes the code page
// leaves undefined map to the C1 control of the same number, as Windows does.
constexpr std::array<char16_t, 32> kHighCodes = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(kHighCodes.size()); ++i)
        if (kHighCodes[i] == u)
            return 0x80 + i;
    return '?';
}

QChar fromAnsiCode(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighCodes[code - 0x80]);
    return QChar(char16_t(code));
}

// The key letter used for the kth character (1-based, cycling over the key).
int keyCode(const QString& key, int& k)
{
    if (key.isEmpty())
        return 0; // no key letters: nothing to mix in
    k = k % int(key.size()) + 1;
    return ansiCode(key.at(k - 1));
}

QString hexPair(int v)
{
    return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char(' '));
}

QString encode(const QString& key, const QString& text)
{
    int prev = AccessCodeStartValue;
    QString out = hexPair(prev);
    out.reserve(2 + 2 * text.size());
    int k = 0;
    for (QChar c : text) {
        int v = (ansiCode(c) + prev) % 255;
        v ^= keyCode(key, k);
        out += hexPair(v);
        prev = v;
    }
    return out;
}

bool readPair(const QString& text, qsizetype at, int& value)
{
    bool ok = false;
    value = text.mid(at, 2).trimmed().toInt(&ok, 16);
    return ok && value >= 0 && value <= 255;
}

QString decode(const QString& key, const QString& text)
{
    if (text.size() < 2 || text.size() % 2 != 0)
        return {};
    int prev = 0;
    if (!readPair(text, 0, prev))
        return {};
    QString out;
    int k = 0;
    for (qsizetype at = 2; at < text.size(); at += 2) {
        int v = 0;
        if (!readPair(text, at, v))
            return {};
        int c = keyCode(key, k) ^ v;
        c = c <= prev ? c + 255 - prev : c - prev;
        out += fromAnsiCode(c);
        prev = v;
    }
    return out;
}

} // namespace

QString CryptAccessCode(const QString& mode, const QString& key, const QString& text)
{
    if (mode == QLatin1String("E"))
        return encode(key, text);
    if (mode == QLatin1String("D"))
        return decode(key, text);
    return {};
}
