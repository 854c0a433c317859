// The type classes, lengths and numeric limits of declared types, as the
// catalogue, the translator and the procedures' parameters read them.
#include "hospitaldb/tsql/Catalog.h"
#include "hospitaldb/tsql/TextChars.h"

namespace hospitaldb::tsql {

using namespace chars;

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

} // namespace hospitaldb::tsql
