#pragma once
// What the T-SQL front end needs to know of the server's objects. Plain C++ so
// that the front end can be fuzzed and tested without the server.
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql {

enum class SqlType { Unknown, Null, Text, Int, Decimal, Bit, DateTime };

// Maps a declared SQL Server type name ("varchar(15)", "money", "datetime",
// "int", "bit", "decimal(18,4)", ...) to the type class the front end works with.
SqlType typeFromDeclaration(std::string_view declared);
// The declared length of a text type: 15 for "varchar(15)", 1 for "char(1)",
// 128 for "sysname"; 0 for "varchar(max)", "text", a bare "varchar" and every
// type that is not text (no limit the server enforces).
int lengthFromDeclaration(std::string_view declared);
// Whether a text type keeps its values blank-padded to its length: char(n), nchar(n).
bool paddedFromDeclaration(std::string_view declared);

// The values a numeric column holds, as SQL Server limits them: decimal and
// numeric by their precision and scale, the others by their type's range.
// float, real and bit have no limit the server enforces.
struct NumericLimit {
    enum class Kind : unsigned char { None, Decimal, Money, SmallMoney, BigInt, Int, SmallInt, TinyInt };
    Kind kind = Kind::None;
    int precision = 0; // Decimal: 1..38
    int scale = 0;     // Decimal: 0..precision
};
// "decimal(18,4)" -> {Decimal, 18, 4}; "numeric" -> {Decimal, 18, 0}; "money"
// -> {Money}; "integer" -> {Int}; {None} for a type without a limit.
NumericLimit numericLimitFromDeclaration(std::string_view declared);

struct ColumnInfo {
    std::string name; // as declared (or as SQL Server names a result column)
    SqlType type = SqlType::Unknown;
    int length = 0; // table columns: the declared length of a text column, 0 for none
    NumericLimit numeric; // table columns: the limit of a numeric column
    bool padded = false;  // table columns: char(n), read blank-padded to its length
};

struct ObjectInfo {
    enum class Kind { Table, View, Procedure, Function };
    Kind kind = Kind::Table;
    std::string database;   // canonical upper-case database name: "STATION"
    std::string name;       // declared name: "tbCCUChargeSlip"
    std::string sqliteName; // how the emitted SQLite names it: "station"."tbCCUChargeSlip", temp."station$LaboratoryExams"
    std::vector<ColumnInfo> columns;  // tables and views, in declared order
    SqlType returnType = SqlType::Unknown; // scalar functions
    // Scalar functions: a SQLite expression with ?1..?n standing for the
    // arguments; the emitter substitutes each with the parenthesised argument.
    std::string functionTemplate;
    int parameterCount = 0; // procedures and functions
};

class Catalog {
public:
    virtual ~Catalog() = default;
    // The canonical upper-case name of a database, matched without regard to
    // case; empty when there is no such database.
    virtual std::string database(std::string_view name) const = 0;
    // An object of a database, matched without regard to case; nullptr when absent.
    virtual const ObjectInfo* find(std::string_view database, std::string_view name) const = 0;
};

} // namespace hospitaldb::tsql
