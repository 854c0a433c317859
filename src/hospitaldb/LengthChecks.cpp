#include "hospitaldb/LengthChecks.h"
#include <cctype>

namespace hospitaldb {

const char* const kTruncationMessage = "String or binary data would be truncated.";

namespace {

const std::string kPrefix = "tsql_length_";

std::string quoteIdent(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string schemaOf(const tsql::ObjectInfo& table)
{
    std::string s = table.database;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True when a value is longer than its column takes. SQL Server cuts trailing
// blanks past the length without a word, so only the rest counts; rtrim runs
// only for the rare value that is long at all.
std::string overLength(const tsql::ObjectInfo& table)
{
    std::string when;
    for (const tsql::ColumnInfo& c : table.columns) {
        if (c.length <= 0)
            continue;
        const std::string col = "NEW." + quoteIdent(c.name);
        const std::string n = std::to_string(c.length);
        if (!when.empty())
            when += " OR ";
        when += "(length(" + col + ") > " + n + " AND length(rtrim(" + col + ", ' ')) > " + n + ")";
    }
    return when;
}

} // namespace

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
            columns += (columns.empty() ? "" : ", ") + quoteIdent(c.name);
    const std::string schema = quoteIdent(schemaOf(table));
    // A temporary trigger names its table with the database; a stored one
    // lives in its table's database and names only the table.
    auto create = [&](bool insert) {
        const std::string name = quoteIdent(lengthCheckName(table, insert));
        std::string sql = temp ? "CREATE TEMP TRIGGER " + name : "CREATE TRIGGER " + schema + '.' + name;
        sql += insert ? " BEFORE INSERT ON " : " BEFORE UPDATE OF " + columns + " ON ";
        sql += temp ? schema + '.' + quoteIdent(table.name) : quoteIdent(table.name);
        sql += " WHEN " + when + " BEGIN SELECT RAISE(ABORT, '" + kTruncationMessage + "'); END;\n";
        return sql;
    };
    return create(true) + create(false);
}

std::string dropLengthChecks(const tsql::ObjectInfo& table)
{
    std::string sql;
    for (bool insert : {true, false}) {
        const std::string name = quoteIdent(lengthCheckName(table, insert));
        sql += "DROP TRIGGER IF EXISTS temp." + name + ";\n";
        sql += "DROP TRIGGER IF EXISTS " + quoteIdent(schemaOf(table)) + '.' + name + ";\n";
    }
    return sql;
}

} // namespace hospitaldb
