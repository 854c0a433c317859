#pragma once
// A client's statement as the binder reads it: the one grammar's tree
// (parse/) lowered to the few constructs the program sends, each refused
// construct refused on the way by name. The lowered tree keeps views into the
// grammar's tree, which it owns; names are resolved and types inferred by the
// binder, which fills the tree's annotations in place.
#include "hospitaldb/tsql/Catalog.h"
#include "hospitaldb/tsql/Translator.h"
#include "hospitaldb/tsql/parse/Parser.h"
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::detail {

struct ColumnRefInfo;

struct Expr {
    enum class Kind {
        String, Number, Null, Column, Call, Convert, DatePart, Arith, Negate,
        Compare, Like, IsNull, And, Or, Not, Case
    };
    Kind kind = Kind::String;
    std::string_view text;      // String value, Number text, Column name, Call name, Arith/Compare operator
    std::string_view qualifier; // Column: the table or alias before the dot
    std::vector<std::string_view> nameParts; // Call of a user function: database, schema, name
    bool star = false;          // COUNT(*)
    bool negated = false;       // NOT LIKE, IS NOT NULL
    Expr* a = nullptr;          // operand / left / CASE operand / CONVERT and DATEPART argument
    Expr* b = nullptr;          // right / LIKE pattern
    Expr* elseExpr = nullptr;   // CASE ... ELSE
    std::vector<Expr*> args;    // Call arguments; CASE: when, then, when, then, ...
    // CONVERT: target type as written ("varchar"), its length (-1 none, -2 max), scale, style (-1 none)
    std::string_view typeName;
    int length = -1, scale = -1, style = -1;
    int datePart = 0;
    size_t pos = 0;

    // Filled by the translator.
    SqlType type = SqlType::Unknown;
    int table = -1;                         // Column: index of the table it belongs to
    const ColumnInfo* column = nullptr;     // Column: its declaration
    const ObjectInfo* function = nullptr;   // Call of a user function
    bool aggregate = false;                 // contains COUNT or SUM

    bool isPredicate() const
    {
        return kind == Kind::Compare || kind == Kind::Like || kind == Kind::IsNull || kind == Kind::And
               || kind == Kind::Or || kind == Kind::Not;
    }
};

struct ObjectName {
    std::vector<std::string_view> parts; // as written, empty parts for ".."
    size_t pos = 0;
    std::string written() const;
};

struct TableRef {
    ObjectName name;
    std::string_view alias;
    bool leftJoin = false; // else inner (the first table: neither)
    Expr* on = nullptr;
};

struct SelectItem {
    Expr* expr = nullptr;
    bool star = false;
    std::string_view starQualifier; // "A" of A.*
    bool hasAlias = false;
    std::string_view alias;
};

struct SelectCore {
    long long top = -1;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    Expr* where = nullptr;
};

struct OrderKey {
    Expr* expr = nullptr;
    bool desc = false;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Use, Call, ObjectAlone };
    Kind kind = Kind::Select;
    // Select
    std::vector<SelectCore> cores; // more than one: UNION ALL
    std::vector<OrderKey> orderBy;
    // Insert / Update / Delete / Call / ObjectAlone / Use: the object or database
    ObjectName target;
    std::vector<std::string_view> columns;      // INSERT column list, UPDATE SET columns
    std::vector<std::vector<Expr*>> valueRows;  // INSERT VALUES rows
    std::vector<Expr*> setValues;               // UPDATE SET values
    Expr* where = nullptr;
    std::vector<Argument> arguments;            // Call
};

// The whole parse: the statement and the storage its views point into.
struct Ast {
    std::deque<std::string> decoded;
    std::unique_ptr<script::Parser> tree;
    std::deque<Expr> nodes;
    Statement statement;
};

// Reads one client text (one statement, a trailing ';' allowed) with the
// grammar and lowers it into `ast`. Of what the program never sends, or the
// text gets wrong, the error that stands first in the text is raised (Error),
// with the words the client has always been given.
void readClientText(std::string_view source, Ast& ast);

} // namespace hospitaldb::tsql::detail
