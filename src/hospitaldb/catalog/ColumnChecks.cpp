#include "hospitaldb/catalog/ColumnChecks.h"
#include "hospitaldb/catalog/ServerCatalog.h"
#include "hospitaldb/tsql/Decimal.h"
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sqlite3.h>

namespace hospitaldb {

const char* const kTruncationMessage = "String or binary data would be truncated.";

namespace {

using Limit = tsql::NumericLimit;

const std::string kPrefix = "tsql_check_";

std::string schemaOf(const tsql::ObjectInfo& table)
{
    std::string s = table.database;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool checksLength(const tsql::ColumnInfo& c) { return c.length > 0; }
bool checksRange(const tsql::ColumnInfo& c) { return c.numeric.kind != Limit::Kind::None; }

// The characters of `n` bytes of UTF-8.
sqlite3_int64 characters(const unsigned char* p, int n)
{
    sqlite3_int64 count = 0;
    for (int i = 0; i < n; ++i)
        count += (p[i] & 0xC0) != 0x80;
    return count;
}

// A text's length as SQL Server checks it against a column: in characters,
// without the trailing blanks, which SQL Server cuts past the length without
// a word. A blob counts its bytes.
bool tooLong(sqlite3_value* value, sqlite3_int64 length)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_BLOB:
        return sqlite3_value_bytes(value) > length;
    default:
        break;
    }
    const auto* p = sqlite3_value_text(value);
    int n = sqlite3_value_bytes(value);
    if (n <= length) // never more characters than bytes
        return false;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return characters(p, n) > length;
}

// tsql_blanks_past(value1, length1, ...): 1 when a text is longer than its
// length, its trailing blanks counted (once the checks passed, only blanks
// are past it).
void blanksPastFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i + 1 < argc; i += 2) {
        if (sqlite3_value_type(argv[i]) != SQLITE_TEXT)
            continue;
        const auto* p = sqlite3_value_text(argv[i]);
        const int n = sqlite3_value_bytes(argv[i]);
        const sqlite3_int64 length = sqlite3_value_int64(argv[i + 1]);
        if (n <= length)
            continue;
        if (characters(p, n) > length) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

void tooLongFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i + 1 < argc; i += 2)
        if (tooLong(argv[i], sqlite3_value_int64(argv[i + 1]))) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    sqlite3_result_int(ctx, 0);
}

// A limit travels to the trigger's function as one number.
sqlite3_int64 encode(const Limit& l) { return sqlite3_int64(l.kind) * 10000 + l.precision * 100 + l.scale; }

Limit decode(sqlite3_int64 code)
{
    return {Limit::Kind(code / 10000), int(code / 100 % 100), int(code % 100)};
}

double powerOfTen(int n)
{
    double p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Whether a number clearly fits, however it is rounded: most do, and they
// need no exact arithmetic.
bool clearlyFits(const Limit& limit, double v)
{
    using K = Limit::Kind;
    const double a = std::fabs(v);
    switch (limit.kind) {
    case K::None:
        return true;
    case K::Decimal:
        return a < powerOfTen(limit.precision - limit.scale) - 1;
    case K::Money:
        return a < 922337203685477.0;
    case K::SmallMoney:
        return a < 214748.0;
    case K::BigInt:
        return a < 9.2e18;
    case K::Int:
        return a < 2147483647.0;
    case K::SmallInt:
        return a < 32767.0;
    case K::TinyInt:
        return v > -1 && v < 255.0;
    }
    return false;
}

// The nearest doubles of the least and the largest number a decimal or money
// column holds. A double between them may stand for a number that fits: SQLite
// reads the literal 99999999999999.9999 as 1e14 (past fifteen digits a double
// cannot tell them apart), and money's 922337203685477.5807 as ...477.625. The
// server's translation judges such literals on their digits before SQLite
// reads them; here, a value at the edge of its double is taken.
bool withinEdgeDoubles(const Limit& limit, double v)
{
    using K = Limit::Kind;
    std::string high, low;
    switch (limit.kind) {
    case K::Decimal: {
        const int whole = limit.precision - limit.scale;
        high = (whole > 0 ? std::string(size_t(whole), '9') : "0")
            + (limit.scale > 0 ? '.' + std::string(size_t(limit.scale), '9') : "");
        low = high;
        break;
    }
    case K::Money:
        high = "922337203685477.5807";
        low = "922337203685477.5808";
        break;
    case K::SmallMoney:
        high = "214748.3647";
        low = "214748.3648";
        break;
    default:
        return false;
    }
    double h = 0, l = 0;
    std::from_chars(high.data(), high.data() + high.size(), h);
    std::from_chars(low.data(), low.data() + low.size(), l);
    return v >= -l && v <= h;
}

// SQL Server's message for a number that does not fit a column with `limit`;
// empty when it fits. SQL Server rounds a number to a decimal's scale and to
// money's four places, and cuts the fraction off for the integer types, before
// it checks: the same here, in exact decimal arithmetic on the number the
// value most likely was (a double by its shortest digits). A value that is no
// number (a text such as "abc") is left to the column, as it was before the
// checks.
std::string overflowMessage(const Limit& limit, sqlite3_value* value)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return {};
    const bool integer = type == SQLITE_INTEGER;
    const sqlite3_int64 whole = integer ? sqlite3_value_int64(value) : 0;
    const double v = integer ? double(whole) : sqlite3_value_double(value);
    if (clearlyFits(limit, v))
        return {};
    // What SQL Server names the value's type: a whole number within int's
    // range is an int; a larger one, or one with a fraction, is a numeric (as
    // the literals and decimal parameters the program sends are).
    const bool fromInt = integer && whole >= INT32_MIN && whole <= INT32_MAX;
    const tsql::Decimal exact = integer ? tsql::decimalFromInteger(whole) : tsql::decimalFromDouble(v);
    std::string message = tsql::overflowMessage(limit, exact, fromInt ? "int" : "numeric");
    if (!message.empty() && withinEdgeDoubles(limit, v))
        return {};
    return message;
}

// Fails the statement with SQL Server's message at the first value that does
// not fit; 0 otherwise.
void overflowFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string message = overflowMessage(decode(sqlite3_value_int64(argv[i + 1])), argv[i]);
        if (!message.empty()) {
            sqlite3_result_error(ctx, message.c_str(), int(message.size()));
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

// Calls of `function` with each checked column and what it is checked
// against, 50 columns to a call (a function takes at most 127 arguments),
// joined with OR.
template <typename Checks, typename Argument>
std::string calls(const tsql::ObjectInfo& table, const char* function, Checks&& checks, Argument&& argument)
{
    std::string when;
    int inCall = 0;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (!checks(c))
            continue;
        if (inCall == 50) {
            when += ')';
            inCall = 0;
        }
        if (inCall == 0)
            when += std::string(when.empty() ? "" : " OR ") + function + '(';
        else
            when += ", ";
        when += "NEW." + quoteSqliteName(c.name) + ", " + std::to_string(argument(c));
        ++inCall;
    }
    if (!when.empty())
        when += ')';
    return when;
}

// The triggers' condition: true for a text too long; a number that does not
// fit fails it with its own message.
std::string condition(const tsql::ObjectInfo& table)
{
    const std::string length = calls(table, "tsql_too_long", checksLength, [](const tsql::ColumnInfo& c) {
        return sqlite3_int64(c.length);
    });
    const std::string range = calls(table, "tsql_overflow", checksRange, [](const tsql::ColumnInfo& c) {
        return encode(c.numeric);
    });
    if (length.empty() || range.empty())
        return length + range;
    return length + " OR " + range;
}

} // namespace

void registerColumnCheckFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "tsql_too_long", -1, flags, nullptr, &tooLongFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_overflow", -1, flags, nullptr, &overflowFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_blanks_past", -1, flags, nullptr, &blanksPastFunction, nullptr, nullptr,
                               nullptr);
}

std::string columnCheckSignature(const tsql::ObjectInfo& table)
{
    std::string s;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (!checksLength(c) && !checksRange(c))
            continue;
        if (!s.empty())
            s += ',';
        s += c.name + ':' + (checksLength(c) ? std::to_string(c.length) : '#' + std::to_string(encode(c.numeric)));
    }
    return s;
}

std::string columnCheckName(const tsql::ObjectInfo& table, bool insert)
{
    return kPrefix + (insert ? "insert$" : "update$") + schemaOf(table) + '$' + table.name;
}

namespace {

// The triggers that cut the trailing blanks past a text column's length
// from what was written, whichever way it came: SQL Server stores a
// procedure's varchar(30) parameter of 'PENA' and fourteen blanks in a
// varchar(15) column as its first fifteen characters.
std::string fitName(const tsql::ObjectInfo& table, bool insert)
{
    return kPrefix + (insert ? "fit_insert$" : "fit_update$") + schemaOf(table) + '$' + table.name;
}

std::string fitTriggers(const tsql::ObjectInfo& table, bool temp)
{
    const std::string when = calls(table, "tsql_blanks_past", checksLength, [](const tsql::ColumnInfo& c) {
        return sqlite3_int64(c.length);
    });
    if (when.empty())
        return {};
    std::string columns, set, same;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (!checksLength(c))
            continue;
        const std::string name = quoteSqliteName(c.name);
        const std::string length = std::to_string(c.length);
        columns += (columns.empty() ? "" : ", ") + name;
        set += (set.empty() ? "" : ", ") + name + " = CASE WHEN typeof(" + name + ") = 'text' AND length(" + name
               + ") > " + length + " THEN substr(" + name + ", 1, " + length + ") ELSE " + name + " END";
        same += " AND " + name + " IS NEW." + name;
    }
    const std::string schema = quoteSqliteName(schemaOf(table));
    // The body names its table alone (SQLite allows no more); for a
    // temporary trigger the name is found across the databases, so the row
    // is also matched on the values just written.
    auto create = [&](bool insert) {
        const std::string name = quoteSqliteName(fitName(table, insert));
        std::string sql = temp ? "CREATE TEMP TRIGGER IF NOT EXISTS " + name : "CREATE TRIGGER " + schema + '.' + name;
        sql += insert ? " AFTER INSERT ON " : " AFTER UPDATE OF " + columns + " ON ";
        sql += temp ? schema + '.' + quoteSqliteName(table.name) : quoteSqliteName(table.name);
        sql += " WHEN " + when + " BEGIN UPDATE " + quoteSqliteName(table.name) + " SET " + set
               + " WHERE rowid = NEW.rowid" + same + "; END;\n";
        return sql;
    };
    return create(true) + create(false);
}

} // namespace

bool isColumnCheck(const std::string& triggerName)
{
    return triggerName.compare(0, kPrefix.size(), kPrefix) == 0;
}

std::string columnCheckTriggers(const tsql::ObjectInfo& table, bool temp)
{
    const std::string when = condition(table);
    if (when.empty())
        return {};
    std::string columns;
    for (const tsql::ColumnInfo& c : table.columns)
        if (checksLength(c) || checksRange(c))
            columns += (columns.empty() ? "" : ", ") + quoteSqliteName(c.name);
    const std::string schema = quoteSqliteName(schemaOf(table));
    // A temporary trigger names its table with the database; a stored one
    // lives in its table's database and names only the table.
    auto create = [&](bool insert) {
        const std::string name = quoteSqliteName(columnCheckName(table, insert));
        std::string sql = temp ? "CREATE TEMP TRIGGER IF NOT EXISTS " + name : "CREATE TRIGGER " + schema + '.' + name;
        sql += insert ? " BEFORE INSERT ON " : " BEFORE UPDATE OF " + columns + " ON ";
        sql += temp ? schema + '.' + quoteSqliteName(table.name) : quoteSqliteName(table.name);
        sql += " WHEN " + when + " BEGIN SELECT RAISE(ABORT, '" + kTruncationMessage + "'); END;\n";
        return sql;
    };
    return create(true) + create(false) + fitTriggers(table, temp);
}

std::string dropColumnChecks(const tsql::ObjectInfo& table)
{
    std::string sql;
    for (const std::string& check : {columnCheckName(table, true), columnCheckName(table, false),
                                     fitName(table, true), fitName(table, false)}) {
        const std::string name = quoteSqliteName(check);
        sql += "DROP TRIGGER IF EXISTS temp." + name + ";\n";
        sql += "DROP TRIGGER IF EXISTS " + quoteSqliteName(schemaOf(table)) + '.' + name + ";\n";
    }
    return sql;
}

} // namespace hospitaldb
