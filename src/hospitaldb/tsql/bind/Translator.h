#pragma once
// The translator of the client's statements. Its binding walk (bind/) resolves
// every name against the catalogue and infers the type of every expression,
// writing both into the syntax tree; its emitting walk (emit/) reads the
// annotated tree and writes SQLite; compile/ drives the two over one statement
// and hands the server a Translation. The class and the type rules both walks
// share are declared here, at the binding pass.
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Translator.h"
#include "hospitaldb/tsql/bind/ClientStatement.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::detail {

constexpr int kMaxBindDepth = 400;

// SQL Server's data type precedence, highest wins in a comparison or CASE.
inline int precedence(SqlType t)
{
    switch (t) {
    case SqlType::DateTime: return 5;
    case SqlType::Decimal: return 4;
    case SqlType::Int: return 3;
    case SqlType::Bit: return 2;
    case SqlType::Text: return 1;
    default: return 0;
    }
}

inline SqlType higher(SqlType a, SqlType b) { return precedence(a) >= precedence(b) ? a : b; }

inline const char* typeName(SqlType t)
{
    switch (t) {
    case SqlType::Text: return "varchar";
    case SqlType::Int: return "int";
    case SqlType::Decimal: return "numeric";
    case SqlType::Bit: return "bit";
    case SqlType::DateTime: return "datetime";
    default: return "sql_variant";
    }
}

inline void appendQuotedName(std::string& out, std::string_view name)
{
    out += '"';
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
}

inline void appendStringLiteral(std::string& out, std::string_view value)
{
    out += '\'';
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
}

inline void appendDouble(std::string& out, double v)
{
    if (!std::isfinite(v))
        throw Error("Arithmetic overflow error converting expression to data type numeric.");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    out += s;
    // Keep it a real literal so that SQLite does not read "1e+20" oddly or
    // turn 12.0 into an integer expression.
    if (s.find_first_of(".eEn") == std::string_view::npos)
        out += ".0";
}

// "12." -> "12", ".50" -> "0.50", "-.5" -> "-0.5": how SQL Server prints a numeric literal.
inline std::string numberText(std::string_view lit)
{
    std::string s;
    if (!lit.empty() && lit[0] == '-') {
        s += '-';
        lit.remove_prefix(1);
    }
    if (!lit.empty() && lit[0] == '.')
        s += '0';
    s += lit;
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Without a point or an exponent (1e20 is a float literal).
inline bool isWholeNumber(std::string_view lit) { return lit.find_first_of(".eE") == std::string_view::npos; }

inline bool isFloatLiteral(std::string_view lit) { return lit.find_first_of("eE") != std::string_view::npos; }

// The precision and scale of an exact number's type.
struct DecimalType {
    int precision = 18;
    int scale = 0;
};

// A numeric literal's type: its digits from the first that is not a
// leading zero, and those after the point ("0.37" is decimal(2,2)).
inline DecimalType literalType(std::string_view lit)
{
    if (!lit.empty() && (lit[0] == '-' || lit[0] == '+'))
        lit.remove_prefix(1);
    const size_t point = lit.find('.');
    std::string_view whole = lit.substr(0, point);
    while (!whole.empty() && whole[0] == '0')
        whole.remove_prefix(1);
    const int scale = point == std::string_view::npos ? 0 : int(lit.size() - point - 1);
    return {std::max(1, int(whole.size()) + scale), scale};
}

// The type of a sum, difference or product of two decimals, cut to 38
// digits as SQL Server cuts it: a sum keeps the places its whole digits
// leave; a product keeps at least six of them once its whole digits pass 32.
inline DecimalType arithmeticType(std::string_view op, DecimalType a, DecimalType b)
{
    DecimalType r;
    if (op == "*") {
        r = {a.precision + b.precision + 1, a.scale + b.scale};
        if (r.precision > 38) {
            const int whole = r.precision - r.scale;
            r.scale = whole < 32 ? std::min(r.scale, 38 - whole) : std::min(r.scale, 6);
            r.precision = 38;
        }
        return r;
    }
    const int whole = std::max(a.precision - a.scale, b.precision - b.scale);
    r.scale = std::max(a.scale, b.scale);
    r.precision = r.scale + whole + 1;
    if (r.precision > 38) {
        r.scale = std::min(r.scale, 38 - whole);
        r.precision = 38;
    }
    return r;
}

inline double numberValue(std::string_view lit)
{
    if (isFloatLiteral(lit)) {
        double v = 0;
        // Below the least double (1e-400) it is 0; one past the largest
        // (1e400) was refused as the statement was read.
        if (std::from_chars(lit.data(), lit.data() + lit.size(), v).ec == std::errc::result_out_of_range)
            return 0.0;
        return v;
    }
    auto v = parseNumber(lit, false);
    return v ? *v : 0.0;
}

struct Source {
    const ObjectInfo* object = nullptr;
    std::string_view exposed; // alias, else the object's name as written
    std::string alias;        // in the emitted SQL
};

struct OutColumn {
    Expr* expr = nullptr;
    std::string name;
};

class Translator {
public:
    Translator(const Catalog& catalog, std::string_view currentDatabase, Ast& ast)
        : catalog_(catalog), ast_(ast)
    {
        currentDb_ = catalog.database(currentDatabase);
        if (currentDb_.empty()) {
            currentDb_ = std::string(currentDatabase);
            for (char& c : currentDb_)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
        }
    }

    Translation run();

private:
    const Catalog& catalog_;
    Ast& ast_;
    std::string currentDb_;
    std::string out_;
    bool qualify_ = true; // column references carry their table's alias
    std::vector<Source> sources_;
    std::deque<ObjectInfo> builtins_;
    int depth_ = 0;

    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d)
        {
            if (++depth > kMaxBindDepth)
                throw Error("The statement is nested too deeply.");
        }
        ~DepthGuard() { --depth; }
    };

    // ---- names -----------------------------------------------------------

    const ObjectInfo* informationSchemaParameters(const std::string& db);

    // DB..obj, DB.dbo.obj, dbo.obj, obj, [DB.]information_schema.parameters
    const ObjectInfo* resolve(const ObjectName& n);

    const ObjectInfo* resolveTable(const ObjectName& n);

    static const ColumnInfo* findColumn(const ObjectInfo* obj, std::string_view name);

    size_t addSource(const ObjectInfo* obj, std::string_view exposed);

    // ---- binding: resolve names, infer types ---------------------------------

    struct Scope {
        size_t begin = 0, end = 0;     // sources a column may come from
        bool columnsAllowed = true;    // false in VALUES
        bool aggregatesAllowed = false;
        bool inAggregate = false;
    };

    void resolveColumn(Expr* e, const Scope& scope);

    void requireValue(const Expr* e);

    void requireCondition(const Expr* e);

    void bindValue(Expr* e, const Scope& scope);

    void bindCondition(Expr* e, const Scope& scope);

    void bind(Expr* e, const Scope& scope);

    void bindCall(Expr* e, const Scope& scope);

    // Column references outside any aggregate, in a query that aggregates.
    static const Expr* bareColumn(const Expr* e);

    // ---- emission ----------------------------------------------------------

    void emitColumn(const Expr* e);

    void emitNumberLiteral(std::string_view lit);

    void put(const Expr* e);

    // A value whose type is float (or real) by SQL Server's precedence, which
    // puts float above decimal and money: a float column, a float literal
    // (1e-1), a CONVERT to float, and what +, -, *, ISNULL, CASE and SUM make
    // with a float among their values.
    static bool isFloat(const Expr* e);

    // A whole number of bigint's range: a bigint column or conversion, or
    // arithmetic with one.
    static bool isBigInt(const Expr* e);

    // The precision and scale of an exact number's type by SQL Server's
    // rules (money is decimal(19,4) among decimals, an int decimal(10,0));
    // nullopt where it is not known or not exact.
    static std::optional<DecimalType> decimalType(const Expr* e);

    // The places an exact result keeps: money's four, a decimal's scale; -1
    // where not known.
    static int exactScale(const Expr* e);

    // How SQL Server names a value's type in an overflow message.
    static const char* sourceName(const Expr* e);

    // A numeric literal of up to four places and fifteen digits in
    // ten-thousandths.
    static std::optional<long long> literalUnits(const Expr* e);

    // The terms of an exact sum or difference, each with whether it is
    // subtracted: SUM(a + b - c) is summed as the terms of each row. False
    // where a term is not exact, or where the sum's type keeps fewer places
    // than its terms (past 38 digits).
    static bool collectTerms(const Expr* e, bool negated, std::vector<std::pair<const Expr*, bool>>& terms);

    // An operand of a concatenation: a char(n) column is read blank-padded,
    // as SQL Server keeps it.
    void putConcatenated(const Expr* e);

    // A value whose type is money (or smallmoney) by SQL Server's rules: a
    // money column, a CONVERT to money, and what +, -, *, ISNULL and SUM make
    // of money with money or with a whole number. A decimal operand makes
    // decimal of it.
    static bool isMoney(const Expr* e);

    void emitCall(const Expr* e);

    void emitConvert(const Expr* e);

    void emitCase(const Expr* e);

    // A value written to a column. A decimal or money column keeps what SQL
    // Server keeps: the number rounded to its scale, or the statement is
    // refused when it does not fit. A literal is judged here, on its digits
    // (its double may round across the edge of the range); anything else is
    // rounded row by row, and the column's checks judge it.
    void emitStored(const Expr* e, const ColumnInfo& column);

    // A value rounded to the places of a decimal or money type and refused
    // when it does not fit: a literal here, on its digits; anything else
    // row by row, before a column's affinity makes a whole number of it.
    void emitRounded(const Expr* e, const NumericLimit& limit);

    // A money or decimal value as text, as SQL Server converts it: money
    // with two places (style 0), with commas (1) or with four (2); a
    // decimal with the places of its type.
    void emitNumberText(const Expr* e, int style);

    // A literal converts once, here; anything else converts row by row.
    void emitAs(const Expr* e, SqlType target);

    static bool isSimpleOperand(const Expr* e);

    void emitCompare(const Expr* l, std::string_view op, const Expr* r);

    void emitCondition(const Expr* e);

    // ---- statements --------------------------------------------------------

    Translation selectWhole(const ObjectInfo* obj, const ObjectName& name);

    struct BoundCore {
        size_t begin = 0, end = 0;
        std::vector<OutColumn> outs;
    };

    Expr* syntheticColumn(size_t source, const ColumnInfo& c);

    BoundCore bindCore(SelectCore& core);

    void emitCore(const SelectCore& core, const BoundCore& b, const std::vector<SqlType>& types);

    // ORDER BY: an output column by position or name first, else an expression
    // over the tables.
    int orderTarget(const Expr* key, const std::vector<OutColumn>& outs, const SelectCore& core);

    size_t starWidth(const SelectItem& item) const;
    size_t coreBegin_ = 0, coreEnd_ = 0;

    void emitOrderKeyCollation(SqlType t, bool desc);

    void select(Statement& st, Translation& t);

    const ObjectInfo* modifiedTable(const ObjectName& name);

    void insert(Statement& st);

    void update(Statement& st);

    void remove(Statement& st);
};

} // namespace hospitaldb::tsql::detail
