#pragma once
// The syntax tree of the scripts' T-SQL (views and procedure bodies), as the
// script parser builds it and the binder and emitter read it; and the few
// text helpers every pass over it shares.
#include "hospitaldb/tsql/Catalog.h"
#include "hospitaldb/tsql/Translator.h"
#include "hospitaldb/tsql/lex/Tokenizer.h"
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hospitaldb::tsql::script {

using detail::Token;
using detail::equalsNoCase;

[[noreturn]] inline void fail(const std::string& message) { throw Error(message); }

inline std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string quoteName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

inline std::string quoteText(std::string_view value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + '\'';
}

struct Select;

struct Expr {
    enum class Kind {
        String, Number, Null, Variable, Column, Star, Call, Cast, Unary, Binary, Compare, And, Or, Not, Like,
        Between, In, IsNull, Exists, Subquery, Case
    };
    Kind kind = Kind::Null;
    std::string text;               // literal, variable, operator, function or column name
    std::vector<std::string> parts; // Column: qualifier parts; Call: the name's parts
    std::vector<Expr*> args;        // Call arguments; In list; Case: when, then, ...
    Expr* a = nullptr;
    Expr* b = nullptr;
    Expr* c = nullptr;              // Between upper; Case else; Like escape
    Select* sub = nullptr;
    bool negated = false;
    bool distinct = false;          // COUNT(DISTINCT x)
    bool tryCast = false;
    std::string typeDecl;           // Cast
    int style = -1;                 // CONVERT's style
    // Window: OVER (PARTITION BY ..., ORDER BY ..., frame)
    bool windowed = false;
    std::vector<Expr*> partitionBy;
    std::vector<std::pair<Expr*, bool>> windowOrder;
    std::string frame;
};

struct TableSource {
    std::vector<std::string> name; // as written
    std::string alias;
    Select* derived = nullptr;
    std::string join;               // "" first, ",", "JOIN", "LEFT JOIN", "CROSS JOIN"
    Expr* on = nullptr;
};

struct SelectItem {
    Expr* expr = nullptr;
    std::string alias;
    bool hasAlias = false;
    bool star = false;
    std::string starQualifier;
    std::string assignTo; // "@Var" of SELECT @Var = expr
};

struct Core {
    bool distinct = false;
    Expr* top = nullptr;
    std::vector<SelectItem> items;
    std::vector<TableSource> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
};

struct Cte {
    std::string name;
    std::vector<std::string> columns;
    Select* select = nullptr;
};

struct Select {
    std::vector<Cte> ctes;
    std::vector<Core> cores;
    std::vector<std::string> ops; // between cores: "UNION ALL", "UNION", "EXCEPT", "INTERSECT"
    std::vector<std::pair<Expr*, bool>> orderBy;
};

inline const std::set<std::string> kReserved = {
    "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "INNER", "LEFT",
    "RIGHT", "FULL", "CROSS", "OUTER", "ON", "AND", "OR", "NOT", "AS", "INSERT", "UPDATE", "DELETE", "SET", "VALUES",
    "INTO", "BEGIN", "END", "IF", "ELSE", "WHILE", "RETURN", "DECLARE", "EXEC", "EXECUTE", "WITH", "THROW", "RAISERROR",
    "CASE", "WHEN", "THEN", "IS", "NULL", "LIKE", "IN", "BETWEEN", "EXISTS", "DISTINCT", "TOP", "OVER", "COMMIT",
    "ROLLBACK", "PRINT", "GO", "OPTION", "LIMIT", "OFFSET", "BY", "ALL", "USE", "CREATE", "ALTER", "DROP", "GRANT"};

} // namespace hospitaldb::tsql::script
