#include "db/Text.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>

namespace db::text {

QString displayNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // Round to 15 significant digits first, then write it out in full.
        const double rounded = QString::number(value, 'e', 14).toDouble();
        s = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    }
    return s;
}

QString exactNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString fixedDecimal(double value, int places)
{
    if (!std::isfinite(value))
        return QString::number(value);
    places = std::clamp(places, 0, 20);
    // The decimal the double stands for, as digits and the power of ten of
    // the first one: 2.675 is "2675" and 0.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string text(buf, end);
    std::string digits = text.substr(0, text.find('e'));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    if (digits.size() > 15) {
        end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
        text.assign(buf, end);
        digits = text.substr(0, text.find('e'));
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    }
    const int exponent = std::stoi(text.substr(text.find('e') + 1));
    // The digits kept: those before the point and `places` after it.
    const long long keep = static_cast<long long>(exponent) + 1 + places;
    std::string units; // the figure in units of the last place kept
    bool up = false;
    if (keep >= 0) {
        units = digits.substr(0, size_t(std::min<long long>(keep, (long long)digits.size())));
        while ((long long)units.size() < keep)
            units.push_back('0');
        up = keep < (long long)digits.size() && digits[size_t(keep)] >= '5';
    }
    if (units.empty())
        units.push_back('0'); // nothing kept
    if (up) {
        int i = int(units.size()) - 1;
        for (; i >= 0 && units[size_t(i)] == '9'; --i)
            units[size_t(i)] = '0';
        if (i < 0)
            units.insert(units.begin(), '1');
        else
            ++units[size_t(i)];
    }
    units.erase(0, std::min(units.find_first_not_of('0'), units.size()));
    const bool nothing = units.empty();
    while ((long long)units.size() < places + 1)
        units.insert(units.begin(), '0');
    const size_t point = units.size() - size_t(places);
    std::string out(units, 0, point);
    if (places > 0)
        out += '.' + units.substr(point);
    if (value < 0 && !nothing)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString fixedDecimal(double value, int places, const QLocale& locale)
{
    const QString plain = fixedDecimal(value, places);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.mid(negative ? 1 : 0, (point < 0 ? plain.size() : point) - (negative ? 1 : 0));
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += whole[i];
    }
    QString out = (negative ? locale.negativeSign() : QString()) + grouped;
    if (point >= 0)
        out += locale.decimalPoint() + plain.mid(point + 1);
    return out;
}

void ExactTotal::add(double value)
{
    if (!std::isfinite(value))
        return;
    // The whole part and the fraction apart: a large amount keeps its cents.
    const double whole = std::trunc(value);
    units_ += static_cast<__int128>(whole) * 10000 + std::llround((value - whole) * 10000.0);
}

double ExactTotal::value() const
{
    // Through its digits, so that the double is the one nearest the decimal.
    const bool negative = units_ < 0;
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(units_) : units_;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u);
    while (digits.size() < 5)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.size() - 4, 1, '.');
    if (negative)
        digits.insert(digits.begin(), '-');
    double v = 0; // from_chars: blind to the C locale's decimal point
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only when digits follow it ("1E5", not "1E").
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            while (j < n && text[j].isDigit() && text[j].unicode() < 128)
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toString().toDouble(&ok);
    // A number too long for a double is a number all the same: infinite, so
    // that the checks of size refuse it instead of reading it as none.
    if (!ok)
        return std::isinf(v) ? std::optional<double>(v) : std::nullopt;
    return v;
}

QDateTime parseDateTime(QStringView input)
{
    const QString s = input.toString().trimmed();
    if (s.isEmpty())
        return {};
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?$)"));
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?(?:\s*([AaPp])[Mm])?)?$)"));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    QString ampm;
    auto num = [](const QRegularExpressionMatch& m, int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    auto millis = [](const QString& frac) { return frac.isEmpty() ? 0 : QString(frac).leftJustified(3, u'0').toInt(); };
    if (const auto m = iso.match(s); m.hasMatch()) {
        y = num(m, 1), mo = num(m, 2), d = num(m, 3), h = num(m, 4), mi = num(m, 5), sec = num(m, 6);
        ms = millis(m.captured(7));
    } else if (const auto m2 = us.match(s); m2.hasMatch()) {
        mo = num(m2, 1), d = num(m2, 2), y = num(m2, 3), h = num(m2, 4), mi = num(m2, 5), sec = num(m2, 6);
        ms = millis(m2.captured(7));
        ampm = m2.captured(8).toUpper();
    } else {
        return {};
    }
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return {};
        if (ampm == u"A" && h == 12)
            h = 0;
        else if (ampm == u"P" && h != 12)
            h += 12;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace db::text
