// Text to dates and numbers as SQL Server converts them, the TSQL collation's
// order, and the type classes of declared types: shared by every pass and by
// the run-time functions, so that all give the same answer and message.
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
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
    switch (c) { // the other capitals of the server's code page (1252)
    case 0x152: // Œ
    case 0x160: // Š
    case 0x17D: // Ž
        return c + 1;
    case 0x178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

// A character's place in the dictionary order, after case folding: its base
// letter first (the primary weight) and its accent (the secondary weight, 0
// for none) only to break a tie between texts whose base letters are all the
// same: PENA, PEÑA, PENB. Every folded character has a weight of its own, so
// texts are equal exactly when their folded characters are (accent-sensitive).
struct Weight {
    char32_t primary;
    unsigned char secondary;
};

enum Accent : unsigned char { Acute = 1, Grave, Circumflex, Caron, Ring, Diaeresis, Tilde, Cedilla, Stroke, Joined };

Weight weightOf(char32_t folded)
{
    struct Letter {
        char base; // 0: the character is a letter of its own
        unsigned char accent;
    };
    // ß to ÿ, the folded letters of Latin-1.
    static const Letter latin1[] = {
        {'s', Joined},     {'a', Grave},  {'a', Acute}, {'a', Circumflex}, {'a', Tilde},      {'a', Diaeresis},
        {'a', Ring},       {'a', Joined}, {'c', Cedilla}, {'e', Grave},    {'e', Acute},      {'e', Circumflex},
        {'e', Diaeresis},  {'i', Grave},  {'i', Acute}, {'i', Circumflex}, {'i', Diaeresis},  {'d', Stroke},
        {'n', Tilde},      {'o', Grave},  {'o', Acute}, {'o', Circumflex}, {'o', Tilde},      {'o', Diaeresis},
        {0, 0},            {'o', Stroke}, {'u', Grave}, {'u', Acute},      {'u', Circumflex}, {'u', Diaeresis},
        {'y', Acute},      {0, 0},        {'y', Diaeresis}};
    static_assert(std::size(latin1) == 0x100 - 0xDF);
    if (folded < 0xDF)
        return {folded, 0};
    if (folded <= 0xFF) {
        const Letter l = latin1[folded - 0xDF];
        return l.base ? Weight{char32_t(l.base), l.accent} : Weight{folded, 0};
    }
    switch (folded) {
    case 0x153: return {'o', Joined}; // œ
    case 0x161: return {'s', Caron};  // š
    case 0x17E: return {'z', Caron};  // ž
    default: return {folded, 0};
    }
}

int compareWeights(Weight a, Weight b)
{
    if (a.primary != b.primary)
        return a.primary < b.primary ? -1 : 1;
    if (a.secondary != b.secondary)
        return a.secondary < b.secondary ? -1 : 1;
    return 0;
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
    for (; i < n; ++i) { // ASCII fast path: no accents, so the first difference decides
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
    // The base letters decide, the shorter text first; when they are the
    // same all along, the first accent that differs.
    int byAccent = 0;
    size_t ia = i, ib = i;
    while (ia < a.size() && ib < b.size()) {
        const Weight wa = weightOf(foldCase(nextCodePoint(a, ia))), wb = weightOf(foldCase(nextCodePoint(b, ib)));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (byAccent == 0 && wa.secondary != wb.secondary)
            byAccent = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (ia < a.size())
        return 1;
    if (ib < b.size())
        return -1;
    return byAccent;
}

void appendSortKey(std::string& key, std::optional<std::string_view> part)
{
    // A NULL part is 01. A text is 02, the primary weights of its characters
    // (code points, in UTF-8) and a closing 00, then 00 when no character has
    // an accent, else 01 and one byte per character, its secondary weight.
    // UTF-8 keeps the code points' order; 00 and 01 among the primaries are
    // written 01 01 and 01 02, so that the closing 00 is below every one and
    // a shorter text sorts first. The accents are compared only between
    // texts of the same primaries, and so of the same length: a text without
    // accents (00) before one with (01), else accent by accent, as
    // compareText has it.
    if (!part) {
        key += '\x01';
        return;
    }
    std::string_view s = *part;
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    // No primary takes more bytes than its character was read from, but a
    // stray byte and an escaped 00 or 01 take two.
    const size_t start = key.size();
    key.resize(start + 2 * s.size() + 3);
    char* out = key.data() + start;
    *out++ = '\x02';
    // The names and numbers of a hospital: ASCII, no accents.
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x02 || b >= 0x80)
            break;
        *out++ = lowerAscii(char(b));
    }
    if (i == s.size()) {
        *out++ = '\x00';
        *out++ = '\x00';
        key.resize(size_t(out - key.data()));
        return;
    }
    size_t characters = i;
    bool accented = false;
    std::string accents; // kept from the first accent on
    for (; i < s.size(); ++characters) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0x02 && b < 0x80) {
            *out++ = lowerAscii(char(b));
            ++i;
            if (accented)
                accents += '\0';
            continue;
        }
        const Weight w = weightOf(foldCase(nextCodePoint(s, i)));
        if (w.secondary != 0 && !accented) {
            accented = true;
            accents.assign(characters, '\0');
        }
        if (accented)
            accents += char(w.secondary);
        const char32_t c = w.primary;
        if (c < 0x02) {
            *out++ = '\x01';
            *out++ = char(c + 1);
        } else if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '\x00';
    *out++ = accented ? '\x01' : '\x00';
    key.resize(size_t(out - key.data()));
    key += accents;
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
                        // A range is the collation's: [a-z] holds ñ and á.
                        const Weight w = weightOf(c);
                        if (compareWeights(w, weightOf(p[k])) >= 0 && compareWeights(w, weightOf(p[k + 2])) <= 0)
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
