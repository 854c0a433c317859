#include "hospitaldb/tsql/Runtime.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Conversions.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace hospitaldb::tsql {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// One code point of UTF-8; a stray byte stands for itself so that any input
// gets a consistent order.
char32_t nextCodePoint(std::string_view s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c < 0x80 || extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

char32_t foldCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals
        return c + 32;
    return c;
}

// ---- dates -------------------------------------------------------------

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool end() const { return i >= s.size(); }
    char peek() const { return end() ? '\0' : s[i]; }
    void skipBlanks()
    {
        while (!end() && isBlank(s[i]))
            ++i;
    }
    // Up to `maxDigits` digits; -1 when there are none.
    long long digits(int maxDigits, int* count = nullptr)
    {
        long long v = 0;
        int n = 0;
        while (!end() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (count)
            *count = n;
        return n ? v : -1;
    }
    bool isDigit() const { return !end() && s[i] >= '0' && s[i] <= '9'; }
    bool isAlpha() const
    {
        char c = peek();
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
};

// "5 PM": a lone hour with its meridiem is a time, "8 Mar 2025" a date.
bool followedByMeridiem(Cursor look)
{
    look.skipBlanks();
    size_t start = look.i;
    while (look.isAlpha())
        ++look.i;
    std::string_view w = look.s.substr(start, look.i - start);
    return equalsNoCase(w, "AM") || equalsNoCase(w, "PM");
}

int monthFromName(Cursor& c)
{
    size_t start = c.i;
    while (c.isAlpha())
        ++c.i;
    std::string_view word = c.s.substr(start, c.i - start);
    if (word.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (equalsNoCase(word, kMonths[m]) || equalsNoCase(word, kMonthNames[m]))
            return m + 1;
    }
    return 0;
}

int expandYear(long long y, int digitCount)
{
    if (digitCount <= 2)
        return static_cast<int>(y < 50 ? 2000 + y : 1900 + y); // two-digit year cut-off 2049
    return static_cast<int>(y);
}

// h[:mm[:ss[.fff]]] [AM|PM]
bool parseTime(Cursor& c, detail::DateTimeParts& p)
{
    long long h = c.digits(2);
    if (h < 0)
        return false;
    long long mi = 0, s = 0, ms = 0;
    bool hasMinutes = false;
    if (c.peek() == ':') {
        ++c.i;
        mi = c.digits(2);
        if (mi < 0)
            return false;
        hasMinutes = true;
        if (c.peek() == ':') {
            ++c.i;
            s = c.digits(2);
            if (s < 0)
                return false;
            if (c.peek() == '.' || c.peek() == ':') {
                const bool point = c.peek() == '.';
                ++c.i;
                int n = 0;
                long long frac = c.digits(9, &n);
                if (frac < 0)
                    return false;
                if (point) { // a fraction of a second
                    while (n < 3) {
                        frac *= 10;
                        ++n;
                    }
                    while (n > 3) {
                        frac /= 10;
                        --n;
                    }
                }
                ms = frac;
                if (ms > 999)
                    return false;
            }
        }
    }
    c.skipBlanks();
    if (c.isAlpha()) {
        size_t start = c.i;
        while (c.isAlpha())
            ++c.i;
        std::string_view word = c.s.substr(start, c.i - start);
        const bool am = equalsNoCase(word, "AM"), pm = equalsNoCase(word, "PM");
        if (!am && !pm)
            return false;
        if (h > 12)
            return false;
        if (am && h == 12)
            h = 0;
        if (pm && h < 12)
            h += 12;
    } else if (!hasMinutes) {
        return false; // a lone number is not a time
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    p.hour = static_cast<int>(h);
    p.minute = static_cast<int>(mi);
    p.second = static_cast<int>(s);
    p.millis = static_cast<int>(ms);
    return true;
}

// datetime keeps time in 1/300 s: .001 -> .000, .002 -> .003, .005 -> .007, .999 -> next second.
void roundToDateTimePrecision(detail::DateTimeParts& p)
{
    int ticks = (p.millis * 3 + 5) / 10;
    if (ticks >= 300) {
        long long days = daysFromCivil(p.year, p.month, p.day);
        long long secs = p.hour * 3600LL + p.minute * 60LL + p.second + 1;
        if (secs >= 86400) {
            secs -= 86400;
            ++days;
            civilFromDays(days, p.year, p.month, p.day);
        }
        p.hour = static_cast<int>(secs / 3600);
        p.minute = static_cast<int>(secs / 60 % 60);
        p.second = static_cast<int>(secs % 60);
        p.millis = 0;
        return;
    }
    p.millis = (ticks * 10 + 1) / 3;
}

// The four-digit year that ends both named-month forms ("Mon d, yyyy" and
// "d Mon yyyy"), after blanks; the date is complete with it.
bool readNamedMonthYear(Cursor& c, detail::DateTimeParts& p, int month, long long day)
{
    c.skipBlanks();
    int n = 0;
    const long long y = c.digits(4, &n);
    if (y < 0 || n != 4)
        return false;
    p.year = static_cast<int>(y);
    p.month = month;
    p.day = static_cast<int>(day);
    return true;
}

std::optional<detail::DateTimeParts> parseDateTimeParts(std::string_view text)
{
    detail::DateTimeParts p;
    Cursor c{trimBlanks(text)};
    if (c.end())
        return p; // "" is 1900-01-01
    bool haveDate = false;
    if (c.isAlpha()) { // Mon d[,] yyyy
        int m = monthFromName(c);
        if (!m)
            return std::nullopt;
        c.skipBlanks();
        long long d = c.digits(2);
        if (d < 0)
            return std::nullopt;
        if (c.peek() == ',')
            ++c.i;
        if (!readNamedMonthYear(c, p, m, d))
            return std::nullopt;
        haveDate = true;
    } else if (c.isDigit()) {
        size_t start = c.i;
        int n1 = 0;
        long long a = c.digits(8, &n1);
        char sep = c.peek();
        if (sep == ':' || (n1 <= 2 && followedByMeridiem(c))) {
            c.i = start; // a time alone: on 1900-01-01
        } else if (sep == '/' || sep == '-' || sep == '.') {
            ++c.i;
            int n2 = 0, n3 = 0;
            long long b = c.digits(2, &n2);
            if (b < 0 || c.peek() != sep)
                return std::nullopt;
            ++c.i;
            long long d3 = c.digits(4, &n3);
            if (d3 < 0)
                return std::nullopt;
            if (n1 == 4) { // yyyy/mm/dd
                if (n3 > 2)
                    return std::nullopt;
                p.year = static_cast<int>(a);
                p.month = static_cast<int>(b);
                p.day = static_cast<int>(d3);
            } else if (n1 <= 2 && (n3 == 4 || n3 <= 2)) { // mm/dd/yyyy (DATEFORMAT mdy)
                p.month = static_cast<int>(a);
                p.day = static_cast<int>(b);
                p.year = expandYear(d3, n3);
            } else {
                return std::nullopt;
            }
            haveDate = true;
        } else if (n1 == 8) { // yyyymmdd
            p.year = static_cast<int>(a / 10000);
            p.month = static_cast<int>(a / 100 % 100);
            p.day = static_cast<int>(a % 100);
            haveDate = true;
        } else if (n1 <= 2 && (isBlank(sep))) { // d Mon yyyy
            c.skipBlanks();
            int m = monthFromName(c);
            if (!m)
                return std::nullopt;
            if (!readNamedMonthYear(c, p, m, a))
                return std::nullopt;
            haveDate = true;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (haveDate) {
        if (p.year < 1753 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1
            || p.day > daysInMonth(p.year, p.month))
            return std::nullopt;
        if (c.peek() == 'T' || c.peek() == 't') // ISO 8601
            ++c.i;
        c.skipBlanks();
    }
    if (!c.end()) {
        if (!parseTime(c, p))
            return std::nullopt;
        c.skipBlanks();
        if (!c.end())
            return std::nullopt;
    }
    roundToDateTimePrecision(p);
    if (p.year > 9999) // 9999-12-31 23:59:59.999 rounds past the last datetime
        return std::nullopt;
    return p;
}

std::optional<double> parseDecimal(std::string_view text, bool emptyIsZero)
{
    std::string_view t = trimBlanks(text);
    if (t.empty())
        return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    int digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (!digits || i != t.size())
        return std::nullopt;
    // from_chars: correctly rounded and, unlike strtod, blind to the C locale.
    if (t[0] == '+')
        t.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

// ---- SQLite functions ---------------------------------------------------

std::string_view textArg(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* hooks = static_cast<const RuntimeHooks*>(sqlite3_user_data(ctx));
    if (hooks && hooks->now) {
        resultText(ctx, hooks->now());
        return;
    }
    // No hook: the wall clock in local time.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.000", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

// A procedure body's RAISERROR: the statement, and with it the call, fails
// with the given text as the server's message.
void fnRaise(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_error(ctx, text ? text : "The procedure failed.", -1);
}

void fnHostName(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* hooks = static_cast<const RuntimeHooks*>(sqlite3_user_data(ctx));
    if (hooks && hooks->hostName) {
        resultText(ctx, hooks->hostName());
        return;
    }
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        buf[0] = '\0';
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void fnTranCount(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* hooks = static_cast<const RuntimeHooks*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, hooks && hooks->tranCount ? hooks->tranCount() : 0);
}

// The frame of the conversion functions: NULL stays NULL, a number goes to
// `fromNumber`, anything else is read as text and goes to `fromText`.
template <typename FromNumber, typename FromText>
void convertArg(sqlite3_context* ctx, sqlite3_value* arg, FromNumber fromNumber, FromText fromText)
{
    switch (sqlite3_value_type(arg)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        fromNumber(arg);
        return;
    default:
        fromText(textArg(arg));
    }
}

// Text that does not convert: the server's conversion error naming it.
void conversionFailed(sqlite3_context* ctx, std::string_view text, SqlType type)
{
    sqlite3_result_error(ctx, detail::conversionError(text, type).c_str(), -1);
}

// tsql_datetime(x): any value to the canonical datetime text.
void fnDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    convertArg(
        ctx, argv[0],
        [ctx](sqlite3_value* v) {
            if (auto dt = detail::dateTimeFromNumber(sqlite3_value_double(v)))
                resultText(ctx, *dt);
            else
                sqlite3_result_error(ctx, detail::kDateOverflowError, -1);
        },
        [ctx](std::string_view t) {
            if (auto dt = parseDateTime(t))
                resultText(ctx, *dt);
            else
                sqlite3_result_error(ctx, detail::kDateConversionError, -1);
        });
}

// tsql_int(x): to a whole number; reals truncate toward zero.
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    convertArg(
        ctx, argv[0],
        [ctx](sqlite3_value* v) {
            if (sqlite3_value_type(v) == SQLITE_INTEGER)
                sqlite3_result_value(ctx, v);
            else if (const double d = std::trunc(sqlite3_value_double(v)); std::fabs(d) < 9.2e18)
                sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
            else // also NaN: no integer holds it
                sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
        },
        [ctx](std::string_view t) {
            if (auto v = detail::parseInt(t))
                sqlite3_result_int64(ctx, *v);
            else
                conversionFailed(ctx, t, SqlType::Int);
        });
}

// tsql_int_result(x): int arithmetic's result, refused past int's range.
void fnIntResult(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    constexpr const char* kIntOverflow = "Arithmetic overflow error converting expression to data type int.";
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        if (v > 2147483647LL || v < -2147483648LL)
            sqlite3_result_error(ctx, kIntOverflow, -1);
        else
            sqlite3_result_value(ctx, argv[0]);
        return;
    }
    case SQLITE_FLOAT: // past 64 bits SQLite gives a real
        if (const double v = sqlite3_value_double(argv[0]); !(v <= 2147483647.0 && v >= -2147483648.0))
            sqlite3_result_error(ctx, kIntOverflow, -1);
        else
            sqlite3_result_value(ctx, argv[0]);
        return;
    default:
        sqlite3_result_value(ctx, argv[0]);
    }
}

// tsql_decimal(x[, scale]): to a number; with a scale, rounded to it (halves
// away from zero, by the value's own digits) as a decimal or money column
// keeps what a procedure body writes to it.
void fnDecimal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int scale = argc > 1 ? sqlite3_value_int(argv[1]) : -1;
    convertArg(
        ctx, argv[0],
        [ctx, scale](sqlite3_value* v) {
            if (scale < 0 || sqlite3_value_type(v) == SQLITE_INTEGER)
                sqlite3_result_value(ctx, v);
            else
                sqlite3_result_double(ctx, roundedDouble(sqlite3_value_double(v), scale));
        },
        [ctx, scale](std::string_view t) {
            if (auto v = parseNumber(t))
                sqlite3_result_double(ctx, scale < 0 ? *v : roundedDouble(*v, scale));
            else
                conversionFailed(ctx, t, SqlType::Decimal);
        });
}

void fnBit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    convertArg(
        ctx, argv[0], [ctx](sqlite3_value* v) { sqlite3_result_int(ctx, sqlite3_value_double(v) != 0.0); },
        [ctx](std::string_view t) {
            if (auto v = detail::parseBit(t))
                sqlite3_result_int(ctx, *v);
            else
                conversionFailed(ctx, t, SqlType::Bit);
        });
}

// tsql_format_datetime(canonical, style, length)
void fnFormatDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto parts = detail::splitCanonical(textArg(argv[0]));
    if (!parts) { // not a datetime value: as SQL Server, convert it first
        auto dt = parseDateTime(textArg(argv[0]));
        if (!dt) {
            sqlite3_result_error(ctx, detail::kDateConversionError, -1);
            return;
        }
        parts = detail::splitCanonical(*dt);
    }
    const int style = sqlite3_value_int(argv[1]);
    const int length = sqlite3_value_int(argv[2]);
    std::string s = detail::formatDateStyle(*parts, style);
    if (length >= 0 && s.size() > static_cast<size_t>(length))
        s.resize(static_cast<size_t>(length));
    resultText(ctx, s);
}

// tsql_ampm_datetime(canonical, with seconds): the lists' "mm/dd/yyyy hh:mm AM"
// (or "mm/dd/yyyy hh:mm:ss AM"), formatted here because the same text built in
// SQL from substrings cost more than the rest of a long list's row.
void fnAmPmDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto parts = detail::splitCanonical(textArg(argv[0]));
    if (!parts) {
        auto dt = parseDateTime(textArg(argv[0]));
        if (!dt) {
            sqlite3_result_error(ctx, detail::kDateConversionError, -1);
            return;
        }
        parts = detail::splitCanonical(*dt);
    }
    // "mm/dd/yyyy hh:mm[:ss] AM", digit by digit: a patient list formats
    // three of these for each of its thousands of rows, and a formatted print
    // costs more than the rest of the row.
    char buf[32];
    char* out = buf;
    const auto digits = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[i] = char('0' + value % 10);
            value /= 10;
        }
        out += width;
    };
    digits(parts->month, 2);
    *out++ = '/';
    digits(parts->day, 2);
    *out++ = '/';
    digits(parts->year, 4);
    *out++ = ' ';
    digits((parts->hour + 11) % 12 + 1, 2);
    *out++ = ':';
    digits(parts->minute, 2);
    if (sqlite3_value_int(argv[1]) != 0) {
        *out++ = ':';
        digits(parts->second, 2);
    }
    *out++ = ' ';
    *out++ = parts->hour < 12 ? 'A' : 'P';
    *out++ = 'M';
    sqlite3_result_text(ctx, buf, int(out - buf), SQLITE_TRANSIENT);
}

// tsql_datepart(part number, canonical datetime)
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto parts = detail::splitCanonical(textArg(argv[1]));
    if (!parts) {
        auto dt = parseDateTime(textArg(argv[1]));
        if (!dt) {
            sqlite3_result_error(ctx, detail::kDateConversionError, -1);
            return;
        }
        parts = detail::splitCanonical(*dt);
    }
    const int part = sqlite3_value_int(argv[0]);
    if (part < 0 || part > static_cast<int>(detail::DatePart::Millisecond)) {
        sqlite3_result_error(ctx, "Invalid datepart.", -1);
        return;
    }
    sqlite3_result_int64(ctx, detail::datePart(static_cast<detail::DatePart>(part), *parts));
}

// ---- exact arithmetic of money and decimal values ----------------------

constexpr const char* kFloatOverflow = "Arithmetic overflow error converting expression to data type float.";
constexpr const char* kNumericOverflow = "Arithmetic overflow error converting expression to data type numeric.";

constexpr long long kPowerOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr double kExactDouble = 9007199254740992.0; // 2^53: every whole number below it is a double

// `units` with `places` places rounded to `scale` places (halves away from
// zero), given back with the places it then has.
long long roundedUnits(long long units, int places, int scale, int& kept)
{
    if (scale < 0 || scale >= places) {
        kept = places;
        return units;
    }
    const long long unit = kPowerOfTen[places - scale];
    long long q = units / unit;
    const long long rest = units % unit;
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        q += units < 0 ? -1 : 1;
    kept = scale;
    return q;
}

// The double nearest units x 10^-places once rounded to `scale`: one
// division of two exact doubles, which rounds correctly.
double unitsToDouble(long long units, int places, int scale)
{
    int kept = places;
    const long long q = roundedUnits(units, places, scale, kept);
    return double(q) / double(kPowerOfTen[kept]);
}

// tsql_float(x): the result of float arithmetic, refused past a double's
// range as SQL Server refuses it, not kept as an infinity that reads as 0.
void fnFloat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(argv[0]))) {
        sqlite3_result_error(ctx, kFloatOverflow, -1);
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

// Whether |v| surely fits `limit` however it is rounded: most values do, and
// they need no reading of their digits.
bool clearlyFits(const NumericLimit& limit, double v)
{
    using K = NumericLimit::Kind;
    const double a = std::fabs(v);
    switch (limit.kind) {
    case K::Decimal:
        return limit.precision - limit.scale <= 15 && a < std::pow(10.0, limit.precision - limit.scale) - 1;
    case K::Money:
        return a < 922337203685477.0;
    case K::SmallMoney:
        return a < 214748.0;
    default:
        return false;
    }
}

// tsql_round(value, scale[, kind, precision, source]): a number written to a
// decimal or money column, or converted to one, rounded to its scale. With
// the type's limit, a number it cannot hold is refused with SQL Server's
// message naming the value's own type (`source`: "numeric", "money",
// "float"), before a column's affinity makes a whole number of the rounded
// value and its check names it an int.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const int scale = sqlite3_value_int(argv[1]);
    const double v = sqlite3_value_double(argv[0]);
    if (argc >= 5) {
        const NumericLimit limit{NumericLimit::Kind(sqlite3_value_int(argv[2])), sqlite3_value_int(argv[3]), scale};
        if (!clearlyFits(limit, v)) {
            const Decimal exact =
                type == SQLITE_INTEGER ? decimalFromInteger(sqlite3_value_int64(argv[0])) : decimalFromDouble(v);
            const std::string message = overflowMessage(limit, exact, textArg(argv[4]));
            if (!message.empty()) {
                sqlite3_result_error(ctx, message.c_str(), int(message.size()));
                return;
            }
        }
    }
    if (type == SQLITE_INTEGER)
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_double(ctx, roundedDouble(v, scale));
}

// A value as the exact functions read it: NULL, or a number with its double
// beside it, in ten-thousandths where it has at most four places (most do).
struct Operand {
    bool null = true;
    bool integer = false;
    bool scaled = false;
    long long whole = 0;
    long long units = 0;
    double real = 0;
};

Operand operandOf(sqlite3_value* v)
{
    Operand o;
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        return o;
    case SQLITE_INTEGER:
        o.null = false;
        o.integer = true;
        o.whole = sqlite3_value_int64(v);
        o.real = double(o.whole);
        o.scaled = o.whole > -900000000000000LL && o.whole < 900000000000000LL;
        o.units = o.scaled ? o.whole * 10000 : 0;
        return o;
    default: // a real, or a text SQLite reads as one
        o.null = false;
        o.real = sqlite3_value_double(v);
        o.scaled = tenThousandths(o.real, o.units);
        return o;
    }
}

// The exact number of an operand, by its shortest digits; nullopt for an
// infinity.
std::optional<ExactNumber> exactOf(const Operand& o, int significant = 17)
{
    if (o.integer)
        return exactFromInteger(o.whole);
    // A whole number needs no reading of its digits.
    if (std::fabs(o.real) < kExactDouble && o.real == std::trunc(o.real))
        return exactFromInteger(static_cast<long long>(o.real));
    return exactFromDouble(o.real, significant);
}

enum class Op { Add, Subtract, Multiply };

// tsql_add(a, b[, scale]), tsql_subtract(a, b[, scale]), tsql_multiply(a, b[,
// scale]): what the translation writes for +, - and * of money and decimal
// values. Whole numbers stay whole; anything else is worked out exactly,
// rounded to the result's scale where given (money times money is money,
// four places; a decimal product past 38 digits keeps fewer places), and
// given back as the double nearest the result, so that 0.10 + 0.20 - 0.30 is
// 0 and 1.5 * 0.15 is 0.225. Values of at most four places are worked out in
// whole ten-thousandths; the others by their digits.
template <Op op>
void fnExact(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Operand a = operandOf(argv[0]);
    const Operand b = operandOf(argv[1]);
    if (a.null || b.null) {
        sqlite3_result_null(ctx);
        return;
    }
    const int scale = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    if (a.integer && b.integer) {
        long long r = 0;
        const bool overflow = op == Op::Add        ? __builtin_add_overflow(a.whole, b.whole, &r)
                              : op == Op::Subtract ? __builtin_sub_overflow(a.whole, b.whole, &r)
                                                   : __builtin_mul_overflow(a.whole, b.whole, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    if (a.scaled && b.scaled) {
        if (op == Op::Multiply) {
            const ExactInt p = ExactInt(a.units) * ExactInt(b.units); // eight places
            if (p > -ExactInt(kExactDouble) && p < ExactInt(kExactDouble)) {
                sqlite3_result_double(ctx, unitsToDouble((long long)p, 8, scale));
                return;
            }
        } else {
            const long long r = op == Op::Add ? a.units + b.units : a.units - b.units; // each below 9e15
            if (r > -kExactDouble && r < kExactDouble) {
                sqlite3_result_double(ctx, unitsToDouble(r, 4, scale));
                return;
            }
        }
    }
    const std::optional<ExactNumber> x = exactOf(a), y = exactOf(b);
    if (x && y) {
        const std::optional<ExactNumber> r = op == Op::Add        ? exactSum(*x, *y)
                                             : op == Op::Subtract ? exactSum(*x, exactNegated(*y))
                                                                  : exactProduct(*x, *y);
        if (r) {
            sqlite3_result_double(ctx, exactToDouble(scale >= 0 ? exactRounded(*r, scale) : *r));
            return;
        }
    }
    // Past 37 digits: past what a decimal holds once it reaches 38.
    const double approx = op == Op::Add ? a.real + b.real : op == Op::Subtract ? a.real - b.real : a.real * b.real;
    if (!(std::fabs(approx) < 1e38)) {
        sqlite3_result_error(ctx, kNumericOverflow, -1);
        return;
    }
    sqlite3_result_double(ctx, scale >= 0 ? roundedDouble(approx, scale) : approx);
}

// The state of sum(), total(), avg() and tsql_sum(): the values of at most
// four places summed in whole ten-thousandths, the others exactly by their
// digits, or, once a value is past the exact numbers' reach, in doubles.
// SQLite hands an aggregate zeroed memory, which is the empty state, aligned
// for 8 bytes only: the 128-bit exact sum (which wants 16) is copied in and
// out, and only when a value needs it.
struct ExactAggregate {
    long long count; // values other than NULL
    long long reals; // of which not whole numbers
    long long units; // the fast part, in ten-thousandths
    long long constant; // tsql_sum_terms: what every row adds besides its terms, in ten-thousandths
    bool approximate;
    double approx;
    unsigned char exact[sizeof(ExactNumber)];
};

ExactNumber slowPart(const ExactAggregate& s)
{
    ExactNumber n;
    std::memcpy(static_cast<void*>(&n), s.exact, sizeof n);
    return n;
}

void setSlowPart(ExactAggregate& s, const ExactNumber& n) { std::memcpy(s.exact, static_cast<const void*>(&n), sizeof n); }

// Adds `sign` x the value to the state. `scale`: the places the values'
// type keeps, each value rounded to them first (-1: the values' type is not
// known, and a value past four places is read by fifteen digits, as the
// number a binary product most likely meant).
void addValue(ExactAggregate* s, sqlite3_value* v, int type, int scale, int sign)
{
    long long units = 0;
    bool fast = false;
    long long whole = 0;
    double real = 0;
    if (type == SQLITE_INTEGER) {
        whole = sqlite3_value_int64(v);
        real = double(whole);
        fast = whole > -900000000000000LL && whole < 900000000000000LL;
        units = fast ? whole * 10000 : 0;
    } else {
        s->reals += sign;
        real = sqlite3_value_double(v);
        fast = tenThousandths(real, units);
        if (fast && scale >= 0 && scale < 4) {
            int kept = 4;
            units = roundedUnits(units, 4, scale, kept) * kPowerOfTen[4 - kept];
        }
    }
    if (s->approximate) {
        s->approx += sign * real;
        return;
    }
    if (fast) {
        long long sum = 0;
        if (!__builtin_add_overflow(s->units, sign * units, &sum)) {
            s->units = sum;
            return;
        }
    }
    std::optional<ExactNumber> n = type == SQLITE_INTEGER ? exactFromInteger(whole)
                                   : fast                 ? ExactNumber{units, -4}
                                                          : exactFromDouble(real, scale >= 0 ? 17 : 15);
    if (n && scale >= 0)
        n = exactRounded(*n, scale);
    const std::optional<ExactNumber> sum = n ? exactSum(slowPart(*s), sign > 0 ? *n : exactNegated(*n)) : std::nullopt;
    if (sum) {
        setSlowPart(*s, *sum);
        return;
    }
    // Past the exact numbers' reach (only a float gets there): on in doubles.
    s->approximate = true;
    s->approx = exactToDouble(slowPart(*s)) + double(s->units) / 1e4 + sign * real;
}

ExactAggregate* exactState(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactAggregate*>(sqlite3_aggregate_context(ctx, sizeof(ExactAggregate)));
    if (!s)
        sqlite3_result_error_nomem(ctx);
    return s;
}

void exactStep(sqlite3_context* ctx, sqlite3_value* v, int scale, int sign)
{
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    if (ExactAggregate* s = exactState(ctx)) {
        s->count += sign;
        addValue(s, v, type, scale, sign);
    }
}

// tsql_sum_terms(scale, constant, term1, term2, ...): SUM(term1 + term2 +
// ... + constant) of money or decimal terms, the terms of each row added to
// the sum one by one (a row with a NULL term adds nothing) and the constant,
// in ten-thousandths, once for each row at the end: the same exact sum
// without a call per row to add the terms first.
void termsStep(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign)
{
    for (int i = 2; i < argc; ++i)
        if (sqlite3_value_numeric_type(argv[i]) == SQLITE_NULL)
            return;
    ExactAggregate* s = exactState(ctx);
    if (!s)
        return;
    s->count += sign;
    s->constant = sqlite3_value_int64(argv[1]);
    const int scale = sqlite3_value_int(argv[0]);
    for (int i = 2; i < argc; ++i)
        addValue(s, argv[i], sqlite3_value_numeric_type(argv[i]), scale, sign);
}

void termsAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) { termsStep(ctx, argc, argv, 1); }
void termsRemove(sqlite3_context* ctx, int argc, sqlite3_value** argv) { termsStep(ctx, argc, argv, -1); }

void aggregateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) { exactStep(ctx, argv[0], -1, 1); }
void aggregateRemove(sqlite3_context* ctx, int, sqlite3_value** argv) { exactStep(ctx, argv[0], -1, -1); }
void scaledAdd(sqlite3_context* ctx, int, sqlite3_value** argv) { exactStep(ctx, argv[0], sqlite3_value_int(argv[1]), 1); }
void scaledRemove(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    exactStep(ctx, argv[0], sqlite3_value_int(argv[1]), -1);
}

std::optional<ExactAggregate> aggregateSoFar(sqlite3_context* ctx)
{
    const void* memory = sqlite3_aggregate_context(ctx, 0);
    if (!memory)
        return std::nullopt;
    ExactAggregate s;
    std::memcpy(static_cast<void*>(&s), memory, sizeof s);
    if (s.count <= 0)
        return std::nullopt;
    return s;
}

// The exact sum of both parts; nullopt past the exact numbers' reach.
std::optional<ExactNumber> exactTotal(const ExactAggregate& s)
{
    if (s.approximate)
        return std::nullopt;
    const std::optional<ExactNumber> t = exactSum(slowPart(s), ExactNumber{s.units, -4});
    if (!t || s.constant == 0)
        return t;
    return exactSum(*t, ExactNumber{ExactInt(s.count) * s.constant, -4});
}

double aggregateReal(const ExactAggregate& s)
{
    const std::optional<ExactNumber> t = exactTotal(s);
    if (t)
        return exactToDouble(*t);
    const double constant = double(s.count) * double(s.constant) / 1e4;
    return (s.approximate ? s.approx : exactToDouble(slowPart(s)) + double(s.units) / 1e4) + constant;
}

// sum(): NULL without values; a whole number when every value was one (as
// SQLite's own sum, which fails past a 64-bit integer too); else a real.
void sumResult(sqlite3_context* ctx)
{
    const std::optional<ExactAggregate> s = aggregateSoFar(ctx);
    if (!s) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->reals == 0 && !s->approximate) {
        const std::optional<ExactNumber> t = exactTotal(*s);
        if (const auto whole = t ? exactToInteger(*t) : std::nullopt)
            sqlite3_result_int64(ctx, *whole);
        else
            sqlite3_result_error(ctx, "integer overflow", -1);
        return;
    }
    sqlite3_result_double(ctx, aggregateReal(*s));
}

// tsql_sum(x, scale): SUM of money or decimal values, which SQL Server keeps
// in their type (decimal(38, s), money), refusing a sum past it.
void scaledSumResult(sqlite3_context* ctx)
{
    const std::optional<ExactAggregate> s = aggregateSoFar(ctx);
    if (!s) {
        sqlite3_result_null(ctx);
        return;
    }
    const double total = aggregateReal(*s);
    if (!(std::fabs(total) < 1e38)) {
        sqlite3_result_error(ctx, kNumericOverflow, -1);
        return;
    }
    sqlite3_result_double(ctx, total);
}

// total(): always a real, 0.0 without values.
void totalResult(sqlite3_context* ctx)
{
    const std::optional<ExactAggregate> s = aggregateSoFar(ctx);
    sqlite3_result_double(ctx, s ? aggregateReal(*s) : 0.0);
}

// avg(): the exact sum divided once.
void avgResult(sqlite3_context* ctx)
{
    const std::optional<ExactAggregate> s = aggregateSoFar(ctx);
    if (!s)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, aggregateReal(*s) / double(s->count));
}

// tsql_sum_float(x): SUM of float values, added as doubles as SQL Server
// adds them, refused past a double's range.
struct FloatSum {
    long long count;
    double sum;
};

void floatStep(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    if (sqlite3_value_numeric_type(v) == SQLITE_NULL)
        return;
    auto* s = static_cast<FloatSum*>(sqlite3_aggregate_context(ctx, sizeof(FloatSum)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    s->count += sign;
    s->sum += sign * sqlite3_value_double(v);
}

void floatAdd(sqlite3_context* ctx, int, sqlite3_value** argv) { floatStep(ctx, argv[0], 1); }
void floatRemove(sqlite3_context* ctx, int, sqlite3_value** argv) { floatStep(ctx, argv[0], -1); }

void floatSumResult(sqlite3_context* ctx)
{
    const auto* s = static_cast<const FloatSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count <= 0)
        sqlite3_result_null(ctx);
    else if (!std::isfinite(s->sum))
        sqlite3_result_error(ctx, kFloatOverflow, -1);
    else
        sqlite3_result_double(ctx, s->sum);
}

// tsql_sum_int(x, bits): SUM of int (32) or bigint (64) values, which SQL
// Server keeps in their type, refusing a sum past it.
struct IntegerSum {
    long long count;
    long long sum;
    bool overflow;
};

void integerStep(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    if (sqlite3_value_numeric_type(v) == SQLITE_NULL)
        return;
    auto* s = static_cast<IntegerSum*>(sqlite3_aggregate_context(ctx, sizeof(IntegerSum)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    s->count += sign;
    const long long x = sqlite3_value_int64(v);
    if (sign > 0 ? __builtin_add_overflow(s->sum, x, &s->sum) : __builtin_sub_overflow(s->sum, x, &s->sum))
        s->overflow = true;
}

void integerAdd(sqlite3_context* ctx, int, sqlite3_value** argv) { integerStep(ctx, argv[0], 1); }
void integerRemove(sqlite3_context* ctx, int, sqlite3_value** argv) { integerStep(ctx, argv[0], -1); }

void integerSumResult(sqlite3_context* ctx, bool bigint)
{
    const auto* s = static_cast<const IntegerSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count <= 0)
        sqlite3_result_null(ctx);
    else if (s->overflow || (!bigint && (s->sum < INT32_MIN || s->sum > INT32_MAX)))
        sqlite3_result_error(ctx,
                             bigint ? "Arithmetic overflow error converting expression to data type bigint."
                                    : "Arithmetic overflow error converting expression to data type int.",
                             -1);
    else
        sqlite3_result_int64(ctx, s->sum);
}

void intSumResult(sqlite3_context* ctx) { integerSumResult(ctx, false); }
void bigintSumResult(sqlite3_context* ctx) { integerSumResult(ctx, true); }

// tsql_number_text(x, places, commas): a money or decimal value as text, as
// SQL Server converts it: money with two places (style 0) or four (style
// 2), with commas by thousands (style 1); a decimal with its scale.
void fnNumberText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const int places = sqlite3_value_int(argv[1]);
    const bool commas = sqlite3_value_int(argv[2]) != 0;
    const Decimal d = type == SQLITE_INTEGER ? decimalFromInteger(sqlite3_value_int64(argv[0]))
                                             : roundedTo(decimalFromDouble(sqlite3_value_double(argv[0])), places);
    std::string text = decimalText(roundedTo(d, places));
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    size_t point = text.find('.');
    if (places > 0) {
        if (point == std::string::npos) {
            point = text.size();
            text += '.';
        }
        const long long missing = (long long)places - (long long)(text.size() - point - 1);
        if (missing > 0)
            text.append(size_t(missing), '0');
    }
    if (commas)
        for (long long i = (long long)point - 3; i > 0; i -= 3)
            text.insert(size_t(i), 1, ',');
    if (negative)
        text.insert(text.begin(), '-');
    resultText(ctx, text);
}

// tsql_pad(text, length): a char(length) value, blank-padded to its length
// as SQL Server keeps it.
void fnPad(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string text(textArg(argv[0]));
    long long characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const long long length = sqlite3_value_int64(argv[1]);
    if (characters < length)
        text.append(size_t(length - characters), ' ');
    resultText(ctx, text);
}

// tsql_fit(text, length): a text written to a column of `length` characters
// loses the trailing blanks past that length, as SQL Server cuts them without
// a word; anything else is left to the column's checks.
void fnFit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const std::string_view t = textArg(argv[0]);
    const sqlite3_int64 length = sqlite3_value_int64(argv[1]);
    if (length <= 0 || sqlite3_int64(t.size()) <= length) { // never more characters than bytes
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const size_t cut = detail::fittedLength(t, size_t(length));
    if (cut == t.size())
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_text(ctx, t.data(), int(cut), SQLITE_TRANSIENT);
}

// tsql_like(value, pattern)
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string value(textArg(argv[0])); // copy: the second textArg may reuse the buffer
    sqlite3_result_int(ctx, detail::likeMatch(value, textArg(argv[1])));
}

int collate(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compareText(std::string_view(static_cast<const char*>(s1), static_cast<size_t>(n1)),
                       std::string_view(static_cast<const char*>(s2), static_cast<size_t>(n2)));
}

} // namespace

// ---- public -------------------------------------------------------------

namespace {

// A declared type split into its name and what its parentheses hold:
// "varchar(15) COLLATE TSQL" -> {"varchar", "15"}; "\"varchar(max)\"" -> {"varchar", "max"}.
struct DeclaredType {
    std::string_view name;
    std::string_view size; // empty without parentheses
};

DeclaredType splitDeclaration(std::string_view declared)
{
    std::string_view t = trimBlanks(declared);
    // SQLite's DDL needs "varchar(max)" quoted; [int] is T-SQL's own quoting.
    if (!t.empty() && (t.front() == '"' || t.front() == '[')) {
        const char close = t.front() == '"' ? '"' : ']';
        size_t end = t.find(close, 1);
        t = t.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    }
    DeclaredType out;
    size_t paren = t.find('(');
    if (paren != std::string_view::npos) {
        const size_t close = t.find(')', paren);
        out.size = trimBlanks(t.substr(paren + 1, close == std::string_view::npos ? std::string_view::npos : close - paren - 1));
        t = trimBlanks(t.substr(0, paren));
    }
    // "varchar(max) COLLATE TSQL", "int NOT NULL": only the first word counts.
    size_t end = 0;
    while (end < t.size() && !isBlank(t[end]))
        ++end;
    out.name = t.substr(0, end);
    return out;
}

} // namespace

SqlType typeFromDeclaration(std::string_view declared)
{
    struct Map {
        const char* name;
        SqlType type;
    };
    static const Map map[] = {
        {"varchar", SqlType::Text},      {"char", SqlType::Text},          {"nvarchar", SqlType::Text},
        {"nchar", SqlType::Text},        {"text", SqlType::Text},          {"ntext", SqlType::Text},
        {"sysname", SqlType::Text},      {"uniqueidentifier", SqlType::Text},
        {"int", SqlType::Int},           {"bigint", SqlType::Int},         {"smallint", SqlType::Int},
        {"tinyint", SqlType::Int},       {"integer", SqlType::Int},        {"bit", SqlType::Bit},
        {"decimal", SqlType::Decimal},   {"numeric", SqlType::Decimal},    {"money", SqlType::Decimal},
        {"smallmoney", SqlType::Decimal}, {"float", SqlType::Decimal},     {"real", SqlType::Decimal},
        {"double", SqlType::Decimal},    {"currency", SqlType::Decimal},   {"datetime", SqlType::DateTime},
        {"smalldatetime", SqlType::DateTime}, {"datetime2", SqlType::DateTime}, {"date", SqlType::DateTime},
    };
    const std::string_view word = splitDeclaration(declared).name;
    for (const Map& m : map)
        if (equalsNoCase(word, m.name))
            return m.type;
    return SqlType::Unknown;
}

int lengthFromDeclaration(std::string_view declared)
{
    const DeclaredType t = splitDeclaration(declared);
    if (equalsNoCase(t.name, "sysname"))
        return 128;
    if (equalsNoCase(t.name, "uniqueidentifier"))
        return 36;
    if (!(equalsNoCase(t.name, "varchar") || equalsNoCase(t.name, "char") || equalsNoCase(t.name, "nvarchar")
          || equalsNoCase(t.name, "nchar")))
        return 0;
    if (t.size.empty() || t.size.size() > 9)
        return 0;
    int n = 0;
    for (char c : t.size) {
        if (c < '0' || c > '9')
            return 0; // "max"
        n = n * 10 + (c - '0');
    }
    return n;
}

bool paddedFromDeclaration(std::string_view declared)
{
    const DeclaredType t = splitDeclaration(declared);
    return equalsNoCase(t.name, "char") || equalsNoCase(t.name, "nchar");
}

NumericLimit numericLimitFromDeclaration(std::string_view declared)
{
    using K = NumericLimit::Kind;
    const DeclaredType t = splitDeclaration(declared);
    struct Map {
        const char* name;
        K kind;
    };
    static const Map map[] = {{"money", K::Money}, {"smallmoney", K::SmallMoney}, {"bigint", K::BigInt},
                              {"int", K::Int},     {"integer", K::Int},          {"smallint", K::SmallInt},
                              {"tinyint", K::TinyInt}};
    for (const Map& m : map)
        if (equalsNoCase(t.name, m.name))
            return {m.kind, 0, 0};
    if (!equalsNoCase(t.name, "decimal") && !equalsNoCase(t.name, "numeric"))
        return {};
    // "(p)" or "(p, s)"; SQL Server's default is (18, 0).
    int numbers[2] = {18, 0};
    int given = 0;
    for (std::string_view rest = t.size; !rest.empty() && given < 2; ++given) {
        const size_t comma = rest.find(',');
        const std::string_view part = trimBlanks(rest.substr(0, comma));
        if (part.empty() || part.size() > 2)
            return {};
        int n = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return {};
            n = n * 10 + (c - '0');
        }
        numbers[given] = n;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (numbers[0] < 1 || numbers[0] > 38 || numbers[1] > numbers[0])
        return {};
    return {K::Decimal, numbers[0], numbers[1]};
}

int compareText(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ')
        a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    for (; i < n; ++i) { // ASCII fast path
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80)
            break;
        ca = static_cast<unsigned char>(lowerAscii(static_cast<char>(ca)));
        cb = static_cast<unsigned char>(lowerAscii(static_cast<char>(cb)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    size_t ia = i, ib = i;
    while (ia < a.size() && ib < b.size()) {
        char32_t ca = foldCase(nextCodePoint(a, ia)), cb = foldCase(nextCodePoint(b, ib));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ia < a.size())
        return 1;
    if (ib < b.size())
        return -1;
    return 0;
}

std::optional<std::string> parseDateTime(std::string_view text)
{
    auto p = parseDateTimeParts(text);
    if (!p)
        return std::nullopt;
    return detail::formatCanonical(*p);
}

std::optional<double> parseNumber(std::string_view text, bool emptyIsZero)
{
    return parseDecimal(text, emptyIsZero);
}

void registerRuntime(sqlite3* db, const RuntimeHooks* hooks)
{
    void* user = const_cast<RuntimeHooks*>(hooks);
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    // The Bloom filter SQLite puts in front of an automatic index hashes the
    // raw bytes and so drops join rows that are equal only under TSQL
    // ('d001 ' = 'D001'). Switch it off (0x00080000 Bloom filter, 0x00100000
    // its push-down) for this connection.
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, 0x00080000 | 0x00100000);
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "tsql_now", 0, SQLITE_UTF8, user, fnNow, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_host_name", 0, SQLITE_UTF8, user, fnHostName, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_trancount", 0, SQLITE_UTF8, user, fnTranCount, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_datetime", 1, pure, nullptr, fnDateTime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_int", 1, pure, nullptr, fnInt, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_decimal", 1, pure, nullptr, fnDecimal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_decimal", 2, pure, nullptr, fnDecimal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_int_result", 1, pure, nullptr, fnIntResult, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_bit", 1, pure, nullptr, fnBit, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_format_datetime", 3, pure, nullptr, fnFormatDateTime, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "tsql_ampm_datetime", 2, pure, nullptr, fnAmPmDateTime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_datepart", 2, pure, nullptr, fnDatePart, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_like", 2, pure, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_round", 2, pure, nullptr, fnRound, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_round", 5, pure, nullptr, fnRound, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_float", 1, pure, nullptr, fnFloat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_number_text", 3, pure, nullptr, fnNumberText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_pad", 2, pure, nullptr, fnPad, nullptr, nullptr, nullptr);
    for (const int argc : {2, 3}) {
        sqlite3_create_function_v2(db, "tsql_add", argc, pure, nullptr, fnExact<Op::Add>, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "tsql_subtract", argc, pure, nullptr, fnExact<Op::Subtract>, nullptr, nullptr,
                                   nullptr);
        sqlite3_create_function_v2(db, "tsql_multiply", argc, pure, nullptr, fnExact<Op::Multiply>, nullptr, nullptr,
                                   nullptr);
    }
    sqlite3_create_function_v2(db, "tsql_fit", 2, pure, nullptr, fnFit, nullptr, nullptr, nullptr);
    // SQLite's own sum, total and avg add in binary floating point: a charge
    // posted as 0.10 and 0.20 and credited 0.30 would stand at 5.6e-17. Ours,
    // under the same names, add exactly, for the translation's SUM and the
    // procedure bodies alike.
    const int aggregate = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_window_function(db, "sum", 1, aggregate, nullptr, aggregateAdd, sumResult, sumResult,
                                   aggregateRemove, nullptr);
    sqlite3_create_window_function(db, "total", 1, aggregate, nullptr, aggregateAdd, totalResult, totalResult,
                                   aggregateRemove, nullptr);
    sqlite3_create_window_function(db, "avg", 1, aggregate, nullptr, aggregateAdd, avgResult, avgResult,
                                   aggregateRemove, nullptr);
    // The translation's SUM, by the type of what it sums.
    sqlite3_create_window_function(db, "tsql_sum", 2, aggregate, nullptr, scaledAdd, scaledSumResult,
                                   scaledSumResult, scaledRemove, nullptr);
    sqlite3_create_window_function(db, "tsql_sum_terms", -1, aggregate, nullptr, termsAdd, scaledSumResult,
                                   scaledSumResult, termsRemove, nullptr);
    sqlite3_create_window_function(db, "tsql_sum_float", 1, aggregate, nullptr, floatAdd, floatSumResult,
                                   floatSumResult, floatRemove, nullptr);
    sqlite3_create_window_function(db, "tsql_sum_int", 1, aggregate, nullptr, integerAdd, intSumResult,
                                   intSumResult, integerRemove, nullptr);
    sqlite3_create_window_function(db, "tsql_sum_bigint", 1, aggregate, nullptr, integerAdd, bigintSumResult,
                                   bigintSumResult, integerRemove, nullptr);
    // Not deterministic: SQLite must not evaluate it ahead of the rows that call it.
    sqlite3_create_function_v2(db, "tsql_raise", 1, SQLITE_UTF8, nullptr, fnRaise, nullptr, nullptr, nullptr);
}

// ---- detail -------------------------------------------------------------

namespace detail {

std::optional<DateTimeParts> splitCanonical(std::string_view s)
{
    // yyyy-mm-dd[ hh:mm:ss[.fff]]
    auto num = [&](size_t pos, size_t len, int& out) {
        if (pos + len > s.size())
            return false;
        int v = 0;
        for (size_t k = pos; k < pos + len; ++k) {
            if (s[k] < '0' || s[k] > '9')
                return false;
            v = v * 10 + (s[k] - '0');
        }
        out = v;
        return true;
    };
    DateTimeParts p;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !num(0, 4, p.year) || !num(5, 2, p.month)
        || !num(8, 2, p.day))
        return std::nullopt;
    if (s.size() == 10)
        return p;
    if (s.size() < 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':' || !num(11, 2, p.hour)
        || !num(14, 2, p.minute) || !num(17, 2, p.second))
        return std::nullopt;
    if (s.size() == 19)
        return p;
    if (s.size() != 23 || s[19] != '.' || !num(20, 3, p.millis))
        return std::nullopt;
    return p;
}

std::string formatCanonical(const DateTimeParts& p)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.millis);
    return buf;
}

bool isDateStyle(int style)
{
    switch (style) {
    case 0: case 100: case 1: case 101: case 2: case 102: case 3: case 103: case 8: case 108:
    case 10: case 110: case 11: case 111: case 12: case 112: case 20: case 120: case 21: case 121:
        return true;
    default:
        return false;
    }
}

std::string formatDateStyle(const DateTimeParts& p, int style)
{
    char buf[64];
    const int yy = p.year % 100;
    switch (style) {
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", p.month, p.day, yy); break;
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.month, p.day, p.year); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, p.month, p.day); break;
    case 102: std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", p.year, p.month, p.day); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", p.day, p.month, yy); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year); break;
    case 8: case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second); break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", p.month, p.day, yy); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", p.month, p.day, p.year); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, p.month, p.day); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", p.year, p.month, p.day); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, p.month, p.day); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.year, p.month, p.day); break;
    case 20: case 120:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
        break;
    case 21: case 121:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                      p.minute, p.second, p.millis);
        break;
    default: { // 0 / 100: "Mar  8 2025  5:07PM"
        static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        int h12 = p.hour % 12;
        if (h12 == 0)
            h12 = 12;
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", names[(p.month - 1) % 12], p.day, p.year, h12,
                      p.minute, p.hour < 12 ? "AM" : "PM");
        break;
    }
    }
    return buf;
}

std::optional<DatePart> datePartFromName(std::string_view name)
{
    struct Map {
        const char* name;
        DatePart part;
    };
    static const Map map[] = {
        {"year", DatePart::Year},       {"yy", DatePart::Year},         {"yyyy", DatePart::Year},
        {"quarter", DatePart::Quarter}, {"qq", DatePart::Quarter},      {"q", DatePart::Quarter},
        {"month", DatePart::Month},     {"mm", DatePart::Month},        {"m", DatePart::Month},
        {"dayofyear", DatePart::DayOfYear}, {"dy", DatePart::DayOfYear}, {"y", DatePart::DayOfYear},
        {"day", DatePart::Day},         {"dd", DatePart::Day},          {"d", DatePart::Day},
        {"week", DatePart::Week},       {"wk", DatePart::Week},         {"ww", DatePart::Week},
        {"weekday", DatePart::Weekday}, {"dw", DatePart::Weekday},      {"hour", DatePart::Hour},
        {"hh", DatePart::Hour},         {"minute", DatePart::Minute},   {"mi", DatePart::Minute},
        {"n", DatePart::Minute},        {"second", DatePart::Second},   {"ss", DatePart::Second},
        {"s", DatePart::Second},        {"millisecond", DatePart::Millisecond}, {"ms", DatePart::Millisecond},
    };
    for (const Map& m : map)
        if (equalsNoCase(name, m.name))
            return m.part;
    return std::nullopt;
}

long long datePart(DatePart part, const DateTimeParts& p)
{
    auto weekday = [](long long days) { // DATEFIRST 7: Sunday 1 .. Saturday 7
        long long w = (days + 4) % 7;   // 1970-01-01 was a Thursday (4)
        if (w < 0)
            w += 7;
        return w + 1;
    };
    const long long days = daysFromCivil(p.year, p.month, p.day);
    const long long dayOfYear = days - daysFromCivil(p.year, 1, 1) + 1;
    switch (part) {
    case DatePart::Year: return p.year;
    case DatePart::Quarter: return (p.month - 1) / 3 + 1;
    case DatePart::Month: return p.month;
    case DatePart::DayOfYear: return dayOfYear;
    case DatePart::Day: return p.day;
    case DatePart::Week: return (dayOfYear - 1 + weekday(daysFromCivil(p.year, 1, 1)) - 1) / 7 + 1;
    case DatePart::Weekday: return weekday(days);
    case DatePart::Hour: return p.hour;
    case DatePart::Minute: return p.minute;
    case DatePart::Second: return p.second;
    case DatePart::Millisecond: return p.millis;
    }
    return 0;
}

size_t fittedLength(std::string_view text, size_t length)
{
    if (text.size() <= length) // never more characters than bytes
        return text.size();
    size_t at = 0;
    for (size_t characters = 0; at < text.size() && characters < length; ++characters) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.find_first_not_of(' ', at) == std::string_view::npos ? at : text.size();
}

std::optional<long long> parseInt(std::string_view text)
{
    std::string_view t = trimBlanks(text);
    if (t.empty())
        return 0;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(t[i] - '0');
        if (v > 9223372036854775807ULL)
            return std::nullopt;
    }
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

std::optional<int> parseBit(std::string_view text)
{
    std::string_view t = trimBlanks(text);
    if (equalsNoCase(t, "true"))
        return 1;
    if (equalsNoCase(t, "false"))
        return 0;
    if (auto v = parseInt(t))
        return *v != 0;
    return std::nullopt;
}

std::optional<std::string> dateTimeFromNumber(double days)
{
    // Checked before any conversion to an integer: a huge number must not overflow it.
    static const long long zero = daysFromCivil(1900, 1, 1);
    static const double first = double(daysFromCivil(1753, 1, 1) - zero);
    static const double pastLast = double(daysFromCivil(10000, 1, 1) - zero);
    if (!std::isfinite(days) || days < first || days >= pastLast)
        return std::nullopt;
    const double whole = std::floor(days);
    long long ms = std::llround((days - whole) * 86400000.0);
    long long d = zero + static_cast<long long>(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        ++d;
    }
    DateTimeParts p;
    civilFromDays(d, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millis = static_cast<int>(ms % 1000);
    roundToDateTimePrecision(p);
    if (p.year > 9999)
        return std::nullopt;
    return formatCanonical(p);
}

std::string conversionError(std::string_view value, SqlType target)
{
    switch (target) {
    case SqlType::Int:
    case SqlType::Bit:
        return "Conversion failed when converting the varchar value '" + std::string(value) + "' to data type "
               + (target == SqlType::Int ? "int." : "bit.");
    case SqlType::Decimal:
        return "Error converting data type varchar to numeric.";
    case SqlType::DateTime:
        return kDateConversionError;
    default:
        return "Conversion failed.";
    }
}

bool likeMatch(std::string_view value, std::string_view pattern)
{
    std::vector<char32_t> v, p;
    v.reserve(value.size());
    p.reserve(pattern.size());
    for (size_t i = 0; i < value.size();)
        v.push_back(foldCase(nextCodePoint(value, i)));
    for (size_t i = 0; i < pattern.size();)
        p.push_back(foldCase(nextCodePoint(pattern, i)));

    // Matches one pattern element at p[pi] against c; sets `len` to the
    // element's length in the pattern.
    auto matchOne = [&](size_t pi, char32_t c, size_t& len) -> bool {
        if (p[pi] == '_') {
            len = 1;
            return true;
        }
        if (p[pi] == '[') {
            size_t close = pi + 1;
            if (close < p.size() && p[close] == '^')
                ++close;
            if (close < p.size() && p[close] == ']')
                ++close; // "[]" and "[^]": the bracket is a member
            while (close < p.size() && p[close] != ']')
                ++close;
            if (close < p.size()) {
                size_t k = pi + 1;
                bool negate = false;
                if (p[k] == '^') {
                    negate = true;
                    ++k;
                }
                bool in = false;
                for (; k < close; ++k) {
                    if (k + 2 < close && p[k + 1] == '-') {
                        if (c >= p[k] && c <= p[k + 2])
                            in = true;
                        k += 2;
                    } else if (p[k] == c) {
                        in = true;
                    }
                }
                len = close - pi + 1;
                return in != negate;
            }
        }
        len = 1;
        return p[pi] == c;
    };

    // The value matches when the pattern matches it with none, some or all
    // of its trailing blanks: the pattern's own blanks count, the value's
    // are not asked for ('xy ' LIKE 'xy', 'xy ' LIKE 'xy ', not 'xy' LIKE 'xy ').
    size_t blanksFrom = v.size();
    while (blanksFrom > 0 && v[blanksFrom - 1] == ' ')
        --blanksFrom;
    size_t vi = 0, pi = 0;
    size_t starP = std::string_view::npos, starV = 0;
    while (vi < v.size()) {
        if (pi == p.size() && vi >= blanksFrom)
            return true;
        size_t len = 1;
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < p.size() && matchOne(pi, v[vi], len)) {
            pi += len;
            ++vi;
            continue;
        }
        if (starP != std::string_view::npos) {
            pi = starP;
            vi = ++starV;
            continue;
        }
        return false;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

} // namespace detail

} // namespace hospitaldb::tsql
