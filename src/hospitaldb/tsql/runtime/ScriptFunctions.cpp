#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/runtime/Runtime.h"


#include <sqlite3.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql {
namespace {

std::string_view textOf(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string_view();
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view s)
{
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// SUBSTRING(s, start, length): characters from `start` (1-based; before 1
// counts against the length), as SQL Server cuts them.
void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const long long start = sqlite3_value_int64(argv[1]);
    const long long length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        sqlite3_result_error(ctx, "Invalid length parameter passed to the substring function.", -1);
        return;
    }
    const auto chars = characters(textOf(argv[0]));
    long long from = start, to = start + length; // [from, to)
    if (from < 1)
        from = 1;
    std::string out;
    for (long long i = from; i < to && i <= (long long)chars.size(); ++i)
        out += chars[size_t(i - 1)];
    resultText(ctx, out);
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
        return;
    }
    const auto chars = characters(textOf(argv[0]));
    std::string out;
    for (size_t i = chars.size() > size_t(n) ? chars.size() - size_t(n) : 0; i < chars.size(); ++i)
        out += chars[i];
    resultText(ctx, out);
}

void fnReverse(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto chars = characters(textOf(argv[0]));
    std::string out;
    for (size_t i = chars.size(); i-- > 0;)
        out += chars[i];
    resultText(ctx, out);
}

char fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// CHARINDEX(find, s): the character position of the first match, without regard to case; 0 for none.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::string_view find = textOf(argv[0]);
    const auto chars = characters(textOf(argv[1]));
    if (find.empty())
        return sqlite3_result_int(ctx, 0);
    std::string s;
    std::vector<size_t> startOf;
    for (const auto c : chars) {
        startOf.push_back(s.size());
        s += c;
    }
    for (size_t i = 0; i < startOf.size(); ++i) {
        size_t k = 0;
        while (k < find.size() && startOf[i] + k < s.size() && fold(s[startOf[i] + k]) == fold(find[k]))
            ++k;
        if (k == find.size())
            return sqlite3_result_int64(ctx, (long long)i + 1);
    }
    sqlite3_result_int(ctx, 0);
}

// PATINDEX(pattern, s): the first character position where the pattern
// matches (its leading % dropped, the rest matched from there); 0 for none.
void fnPatIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    std::string_view pattern = textOf(argv[0]);
    const std::string_view value = textOf(argv[1]);
    const bool anywhere = !pattern.empty() && pattern.front() == '%';
    if (anywhere)
        pattern.remove_prefix(1);
    const auto chars = characters(value);
    size_t offset = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (detail::likeMatch(value.substr(offset), pattern))
            return sqlite3_result_int64(ctx, (long long)i + 1);
        if (!anywhere)
            break;
        offset += chars[i].size();
    }
    sqlite3_result_int(ctx, 0);
}

// REPLACE(s, find, with), matching without regard to case as the default collation does.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::string_view s = textOf(argv[0]), find = textOf(argv[1]), with = textOf(argv[2]);
    if (find.empty())
        return resultText(ctx, std::string(s));
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t k = 0;
        while (k < find.size() && i + k < s.size() && fold(s[i + k]) == fold(find[k]))
            ++k;
        if (k == find.size()) {
            out += with;
            i += k;
        } else {
            out += s[i++];
        }
    }
    resultText(ctx, out);
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    std::string out;
    for (long long i = 0; i < n && out.size() < 8000; ++i)
        out += textOf(argv[0]);
    resultText(ctx, out);
}

template <bool up>
void fnFloorCeiling(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_numeric_type(argv[0]);
    if (t == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (t == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double v = sqlite3_value_double(argv[0]);
    sqlite3_result_double(ctx, up ? std::ceil(v) : std::floor(v));
}

std::optional<detail::DateTimeParts> dateArg(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    return detail::splitCanonical(textOf(v));
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto part = detail::datePartFromName(textOf(argv[0]));
    const auto d = dateArg(argv[1]);
    if (!part || !d)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, detail::datePart(*part, *d));
}

long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

detail::DateTimeParts civilFromDays(long long z, long long msOfDay)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    detail::DateTimeParts p;
    p.year = int(y + (m <= 2));
    p.month = int(m);
    p.day = int(d);
    p.hour = int(msOfDay / 3600000);
    p.minute = int(msOfDay / 60000 % 60);
    p.second = int(msOfDay / 1000 % 60);
    p.millis = int(msOfDay % 1000);
    return p;
}

long long msOf(const detail::DateTimeParts& p)
{
    return ((p.hour * 60LL + p.minute) * 60 + p.second) * 1000 + p.millis;
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto part = detail::datePartFromName(textOf(argv[0]));
    const auto d = dateArg(argv[2]);
    if (!part || !d || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    detail::DateTimeParts p = *d;
    using P = detail::DatePart;
    if (*part == P::Year || *part == P::Month || *part == P::Quarter) {
        long long months = p.year * 12LL + (p.month - 1)
                           + n * (*part == P::Year ? 12 : *part == P::Quarter ? 3 : 1);
        p.year = int(months / 12);
        p.month = int(months % 12) + 1;
        static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int last = lengths[p.month - 1];
        if (p.month == 2 && ((p.year % 4 == 0 && p.year % 100 != 0) || p.year % 400 == 0))
            last = 29;
        p.day = std::min(p.day, last);
    } else {
        long long unit = 0;
        switch (*part) {
        case P::Day:
        case P::DayOfYear:
        case P::Weekday:
            unit = 86400000;
            break;
        case P::Week:
            unit = 7 * 86400000LL;
            break;
        case P::Hour:
            unit = 3600000;
            break;
        case P::Minute:
            unit = 60000;
            break;
        case P::Second:
            unit = 1000;
            break;
        default:
            unit = 1;
        }
        const long long total = daysFromCivil(p.year, p.month, p.day) * 86400000LL + msOf(p) + n * unit;
        long long days = total / 86400000LL, ms = total % 86400000LL;
        if (ms < 0) {
            ms += 86400000LL;
            --days;
        }
        p = civilFromDays(days, ms);
    }
    if (p.year < 1753 || p.year > 9999) {
        sqlite3_result_error(ctx, detail::kDateOverflowError, -1);
        return;
    }
    resultText(ctx, detail::formatCanonical(p));
}

// DATEDIFF(part, a, b): boundaries crossed, as SQL Server counts them.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto part = detail::datePartFromName(textOf(argv[0]));
    const auto a = dateArg(argv[1]);
    const auto b = dateArg(argv[2]);
    if (!part || !a || !b)
        return sqlite3_result_null(ctx);
    using P = detail::DatePart;
    const long long da = daysFromCivil(a->year, a->month, a->day), db = daysFromCivil(b->year, b->month, b->day);
    long long r = 0;
    switch (*part) {
    case P::Year:
        r = b->year - a->year;
        break;
    case P::Quarter:
        r = (b->year * 4LL + (b->month - 1) / 3) - (a->year * 4LL + (a->month - 1) / 3);
        break;
    case P::Month:
        r = (b->year * 12LL + b->month) - (a->year * 12LL + a->month);
        break;
    case P::Hour:
        r = (db * 24 + b->hour) - (da * 24 + a->hour);
        break;
    case P::Minute:
        r = ((db * 24 + b->hour) * 60 + b->minute) - ((da * 24 + a->hour) * 60 + a->minute);
        break;
    case P::Second:
        r = (db * 86400000LL + msOf(*b)) / 1000 - (da * 86400000LL + msOf(*a)) / 1000;
        break;
    case P::Millisecond:
        r = (db * 86400000LL + msOf(*b)) - (da * 86400000LL + msOf(*a));
        break;
    default:
        r = db - da;
    }
    sqlite3_result_int64(ctx, r);
}

void fnTryInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT:
        return sqlite3_result_int64(ctx, (long long)sqlite3_value_double(argv[0]));
    default:
        if (const auto v = detail::parseInt(textOf(argv[0])))
            return sqlite3_result_int64(ctx, *v);
        sqlite3_result_null(ctx);
    }
}

void fnTryFloat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    default:
        if (const auto v = parseNumber(textOf(argv[0]), true))
            return sqlite3_result_double(ctx, *v);
        sqlite3_result_null(ctx);
    }
}

} // namespace

void registerScriptFunctions(sqlite3* db)
{
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Fn fns[] = {
        {"tsql_substring", 3, fnSubstring},    {"tsql_right", 2, fnRight},         {"tsql_reverse", 1, fnReverse},
        {"tsql_charindex", 2, fnCharIndex},    {"tsql_patindex", 2, fnPatIndex},   {"tsql_replace", 3, fnReplace},
        {"tsql_replicate", 2, fnReplicate},    {"tsql_floor", 1, fnFloorCeiling<false>},
        {"tsql_ceiling", 1, fnFloorCeiling<true>}, {"tsql_script_datepart", 2, fnDatePart},
        {"tsql_dateadd", 3, fnDateAdd},        {"tsql_datediff", 3, fnDateDiff},   {"tsql_try_int", 1, fnTryInt},
        {"tsql_try_float", 1, fnTryFloat},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, pure, nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace hospitaldb::tsql
