#include "hospitaldb/LengthChecks.h"
#include "hospitaldb/ServerCatalog.h"
#include <cctype>
#include <sqlite3.h>

namespace hospitaldb {

const char* const kTruncationMessage = "String or binary data would be truncated.";

namespace {

const std::string kPrefix = "tsql_length_";

std::string schemaOf(const tsql::ObjectInfo& table)
{
    std::string s = table.database;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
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
    sqlite3_int64 characters = 0;
    for (int i = 0; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            ++characters;
    return characters > length;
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

// The trigger's condition: a call of tsql_too_long for each 50 columns (a
// function takes at most 127 arguments).
std::string overLength(const tsql::ObjectInfo& table)
{
    std::string when;
    int inCall = 0;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (c.length <= 0)
            continue;
        if (inCall == 50) {
            when += ')';
            inCall = 0;
        }
        if (inCall == 0)
            when += when.empty() ? "tsql_too_long(" : " OR tsql_too_long(";
        else
            when += ", ";
        when += "NEW." + quoteSqliteName(c.name) + ", " + std::to_string(c.length);
        ++inCall;
    }
    if (!when.empty())
        when += ')';
    return when;
}

} // namespace

void registerLengthCheckFunction(sqlite3* db)
{
    sqlite3_create_function_v2(db, "tsql_too_long", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &tooLongFunction, nullptr, nullptr, nullptr);
}

std::string lengthCheckSignature(const tsql::ObjectInfo& table)
{
    std::string s;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (c.length <= 0)
            continue;
        if (!s.empty())
            s += ',';
        s += c.name + ':' + std::to_string(c.length);
    }
    return s;
}

std::string lengthCheckName(const tsql::ObjectInfo& table, bool insert)
{
    return kPrefix + (insert ? "insert$" : "update$") + schemaOf(table) + '$' + table.name;
}

bool isLengthCheck(const std::string& triggerName)
{
    return triggerName.compare(0, kPrefix.size(), kPrefix) == 0;
}

std::string lengthCheckTriggers(const tsql::ObjectInfo& table, bool temp)
{
    const std::string when = overLength(table);
    if (when.empty())
        return {};
    std::string columns;
    for (const tsql::ColumnInfo& c : table.columns)
        if (c.length > 0)
            columns += (columns.empty() ? "" : ", ") + quoteSqliteName(c.name);
    const std::string schema = quoteSqliteName(schemaOf(table));
    // A temporary trigger names its table with the database; a stored one
    // lives in its table's database and names only the table.
    auto create = [&](bool insert) {
        const std::string name = quoteSqliteName(lengthCheckName(table, insert));
        std::string sql = temp ? "CREATE TEMP TRIGGER " + name : "CREATE TRIGGER " + schema + '.' + name;
        sql += insert ? " BEFORE INSERT ON " : " BEFORE UPDATE OF " + columns + " ON ";
        sql += temp ? schema + '.' + quoteSqliteName(table.name) : quoteSqliteName(table.name);
        sql += " WHEN " + when + " BEGIN SELECT RAISE(ABORT, '" + kTruncationMessage + "'); END;\n";
        return sql;
    };
    return create(true) + create(false);
}

std::string dropLengthChecks(const tsql::ObjectInfo& table)
{
    std::string sql;
    for (bool insert : {true, false}) {
        const std::string name = quoteSqliteName(lengthCheckName(table, insert));
        sql += "DROP TRIGGER IF EXISTS temp." + name + ";\n";
        sql += "DROP TRIGGER IF EXISTS " + quoteSqliteName(schemaOf(table)) + '.' + name + ";\n";
    }
    return sql;
}

} // namespace hospitaldb
