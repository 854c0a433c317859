#include "hospitaldb/tsql/Decimal.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hospitaldb::tsql {

namespace {

using Kind = NumericLimit::Kind;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Without leading or trailing zeros; zero is positive.
Decimal normalized(Decimal d)
{
    const size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    d.digits.erase(0, first);
    const size_t last = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
    return d;
}

// The digits before the point (0 for a number below one).
long long wholeDigits(const Decimal& d)
{
    return d.digits.empty() ? 0 : std::max(0LL, (long long)d.digits.size() + d.exponent);
}

// Whether the whole number |d| (d has no fraction) is larger than `limit`,
// a number written in digits.
bool exceeds(const Decimal& d, std::string_view limit)
{
    const long long length = wholeDigits(d);
    if (length != (long long)limit.size())
        return length > (long long)limit.size();
    const std::string whole = d.digits + std::string(size_t(d.exponent), '0');
    return whole > limit;
}

Decimal truncated(const Decimal& d)
{
    if (d.exponent >= 0)
        return d;
    const long long keep = (long long)d.digits.size() + d.exponent;
    if (keep <= 0)
        return {};
    Decimal t = d;
    t.digits.erase(size_t(keep));
    t.exponent = 0;
    return normalized(t);
}

} // namespace

std::optional<Decimal> decimalFromLiteral(std::string_view t)
{
    Decimal d;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        d.negative = t[i++] == '-';
    bool any = false;
    for (; i < t.size() && isDigit(t[i]); ++i, any = true)
        d.digits += t[i];
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && isDigit(t[i]); ++i, any = true) {
            d.digits += t[i];
            --d.exponent;
        }
    if (!any)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            negative = t[i++] == '-';
        if (i == t.size())
            return std::nullopt;
        int e = 0;
        for (; i < t.size() && isDigit(t[i]); ++i)
            e = std::min(e * 10 + (t[i] - '0'), 100000); // past any type's range either way
        d.exponent += negative ? -e : e;
    }
    if (i != t.size())
        return std::nullopt;
    return normalized(std::move(d));
}

Decimal decimalFromDouble(double value)
{
    if (!std::isfinite(value)) // larger than every type
        return {value < 0, "1", 1000};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return decimalFromLiteral(std::string_view(buf, size_t(r.ptr - buf))).value_or(Decimal{});
}

Decimal decimalFromInteger(long long value)
{
    return decimalFromLiteral(std::to_string(value)).value_or(Decimal{});
}

int storedScale(const NumericLimit& limit)
{
    switch (limit.kind) {
    case Kind::Decimal:
        return limit.scale;
    case Kind::Money:
    case Kind::SmallMoney:
        return 4;
    default:
        return -1;
    }
}

Decimal roundedTo(const Decimal& d, int scale)
{
    if (d.digits.empty() || d.exponent >= -scale)
        return d;
    const long long drop = -(long long)scale - d.exponent;
    const long long keep = (long long)d.digits.size() - drop;
    if (keep < 0)
        return {};
    Decimal r;
    r.negative = d.negative;
    r.digits = d.digits.substr(0, size_t(keep));
    r.exponent = -scale;
    if (d.digits[size_t(keep)] >= '5') {
        size_t i = r.digits.size();
        while (i > 0 && r.digits[i - 1] == '9')
            r.digits[--i] = '0';
        if (i == 0)
            r.digits.insert(r.digits.begin(), '1');
        else
            ++r.digits[i - 1];
    }
    return normalized(std::move(r));
}

std::string decimalText(const Decimal& d)
{
    if (d.digits.empty())
        return "0";
    std::string s = d.negative ? "-" : "";
    if (d.exponent >= 0)
        return s + d.digits + std::string(size_t(d.exponent), '0');
    const long long whole = (long long)d.digits.size() + d.exponent;
    if (whole > 0)
        return s + d.digits.substr(0, size_t(whole)) + '.' + d.digits.substr(size_t(whole));
    return s + "0." + std::string(size_t(-whole), '0') + d.digits;
}

std::string overflowMessage(const NumericLimit& limit, const Decimal& value, std::string_view source)
{
    const std::string converting = "Arithmetic overflow error converting " + std::string(source) + " to data type ";
    switch (limit.kind) {
    case Kind::None:
        return {};
    case Kind::Decimal:
        if (wholeDigits(roundedTo(value, limit.scale)) <= limit.precision - limit.scale)
            return {};
        return converting + "numeric.";
    case Kind::Money:
    case Kind::SmallMoney: {
        // In ten-thousandths, as both types hold it.
        Decimal units = roundedTo(value, 4);
        if (!units.digits.empty())
            units.exponent += 4;
        const bool money = limit.kind == Kind::Money;
        const std::string_view bound = money ? (units.negative ? "9223372036854775808" : "9223372036854775807")
                                             : (units.negative ? "2147483648" : "2147483647");
        if (!exceeds(units, bound))
            return {};
        return converting + (money ? "money." : "smallmoney.");
    }
    case Kind::BigInt:
    case Kind::Int:
    case Kind::SmallInt:
    case Kind::TinyInt:
        break;
    }
    struct Range {
        const char* name;
        std::string_view low, high; // magnitudes
    };
    const Range range = limit.kind == Kind::BigInt ? Range{"bigint", "9223372036854775808", "9223372036854775807"}
        : limit.kind == Kind::Int                  ? Range{"int", "2147483648", "2147483647"}
        : limit.kind == Kind::SmallInt             ? Range{"smallint", "32768", "32767"}
                                                   : Range{"tinyint", "0", "255"};
    const Decimal whole = truncated(value);
    if (!exceeds(whole, whole.negative ? range.low : range.high))
        return {};
    if (source == "int")
        return std::string("Arithmetic overflow error for data type ") + range.name + ", value = " + decimalText(value)
               + ".";
    return std::string("Arithmetic overflow error converting expression to data type ") + range.name + ".";
}

namespace {

constexpr int kExactDigits = 37;

ExactInt powerOfTen(int n)
{
    ExactInt p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

const ExactInt kExactLimit = powerOfTen(kExactDigits);

ExactInt magnitude(ExactInt v) { return v < 0 ? -v : v; }

// Without trailing zeros in the coefficient, so that sums of numbers of few
// places stay at few places.
ExactNumber trimmed(ExactNumber n)
{
    if (n.coefficient == 0)
        return {};
    while (n.coefficient % 10 == 0) {
        n.coefficient /= 10;
        ++n.exponent;
    }
    return n;
}

// coefficient x 10^shift, nullopt past the limit.
std::optional<ExactInt> scaledUp(ExactInt coefficient, int shift)
{
    if (shift > kExactDigits || magnitude(coefficient) >= kExactLimit / powerOfTen(shift))
        return coefficient == 0 ? std::optional<ExactInt>(0) : std::nullopt;
    return coefficient * powerOfTen(shift);
}

} // namespace

std::optional<ExactNumber> exactFromDouble(double value, int significant)
{
    significant = std::clamp(significant, 1, 17);
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return ExactNumber{};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    long long coefficient = 0;
    int kept = 0;
    bool roundUp = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (kept < significant) {
            coefficient = coefficient * 10 + (*p - '0');
            ++kept;
        } else if (kept == significant) {
            roundUp = *p >= '5';
            ++kept;
        }
    }
    int exponent = 0;
    if (p < r.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, r.ptr, exponent);
    }
    if (roundUp)
        ++coefficient;
    ExactNumber n;
    n.coefficient = negative ? -ExactInt(coefficient) : ExactInt(coefficient);
    n.exponent = exponent - (std::min(kept, significant) - 1);
    return trimmed(n);
}

ExactNumber exactFromInteger(long long value) { return trimmed({ExactInt(value), 0}); }

std::optional<ExactNumber> exactSum(const ExactNumber& a, const ExactNumber& b)
{
    if (a.coefficient == 0)
        return b;
    if (b.coefficient == 0)
        return a;
    const ExactNumber& low = a.exponent <= b.exponent ? a : b;
    const ExactNumber& high = a.exponent <= b.exponent ? b : a;
    const std::optional<ExactInt> aligned = scaledUp(high.coefficient, high.exponent - low.exponent);
    if (!aligned)
        return std::nullopt;
    const ExactInt sum = *aligned + low.coefficient;
    if (magnitude(sum) >= kExactLimit)
        return std::nullopt;
    return trimmed({sum, low.exponent});
}

std::optional<ExactNumber> exactProduct(const ExactNumber& a, const ExactNumber& b)
{
    if (a.coefficient == 0 || b.coefficient == 0)
        return ExactNumber{};
    if (magnitude(b.coefficient) >= kExactLimit / magnitude(a.coefficient))
        return std::nullopt;
    if (std::abs(a.exponent) > 10000 || std::abs(b.exponent) > 10000)
        return std::nullopt;
    return trimmed({a.coefficient * b.coefficient, a.exponent + b.exponent});
}

ExactNumber exactRounded(const ExactNumber& value, int scale)
{
    if (value.coefficient == 0 || value.exponent >= -scale)
        return value;
    const int drop = -scale - value.exponent;
    if (drop > kExactDigits)
        return {};
    const ExactInt unit = powerOfTen(drop);
    ExactInt kept = magnitude(value.coefficient) / unit;
    if (magnitude(value.coefficient) % unit >= unit / 2) // halves away from zero
        ++kept;
    return trimmed({value.coefficient < 0 ? -kept : kept, -scale});
}

ExactNumber exactNegated(ExactNumber a)
{
    a.coefficient = -a.coefficient;
    return a;
}

double exactToDouble(const ExactNumber& value)
{
    if (value.coefficient == 0)
        return 0.0;
    char digits[48];
    char* end = digits + sizeof digits;
    char* p = end;
    ExactInt m = magnitude(value.coefficient);
    while (m > 0) {
        *--p = char('0' + int(m % 10));
        m /= 10;
    }
    std::string text;
    if (value.coefficient < 0)
        text += '-';
    text.append(p, end);
    text += 'e';
    text += std::to_string(value.exponent);
    double out = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc::result_out_of_range)
        return value.exponent < 0 ? 0.0 * (value.coefficient < 0 ? -1 : 1)
                                  : (value.coefficient < 0 ? -HUGE_VAL : HUGE_VAL);
    return out;
}

std::optional<long long> exactToInteger(const ExactNumber& value)
{
    const ExactNumber n = trimmed(value);
    if (n.exponent < 0)
        return std::nullopt;
    const std::optional<ExactInt> whole = scaledUp(n.coefficient, n.exponent);
    if (!whole || *whole > ExactInt(std::numeric_limits<long long>::max())
        || *whole < ExactInt(std::numeric_limits<long long>::min()))
        return std::nullopt;
    return (long long)*whole;
}

double roundedDouble(double value, int scale)
{
    if (scale < 0 || !std::isfinite(value))
        return value;
    if (long long units = 0; tenThousandths(value, units)) {
        if (scale >= 4)
            return value;
        static constexpr long long kPower[] = {1, 10, 100, 1000, 10000};
        const long long unit = kPower[4 - scale];
        long long kept = units / unit;
        const long long rest = units % unit;
        if (2 * (rest < 0 ? -rest : rest) >= unit) // halves away from zero
            kept += units < 0 ? -1 : 1;
        return double(kept) / double(kPower[scale]);
    }
    const Decimal d = decimalFromDouble(value);
    if (d.exponent >= -scale)
        return value;
    const std::string text = decimalText(roundedTo(d, scale));
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

} // namespace hospitaldb::tsql
