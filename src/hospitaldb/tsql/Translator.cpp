#include "hospitaldb/tsql/Translator.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Parser.h"
#include "hospitaldb/tsql/Runtime.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <charconv>
#include <cmath>
#include <deque>

namespace hospitaldb::tsql {

namespace {

using namespace detail;

constexpr int kMaxBindDepth = 400;

// SQL Server's data type precedence, highest wins in a comparison or CASE.
int precedence(SqlType t)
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

SqlType higher(SqlType a, SqlType b) { return precedence(a) >= precedence(b) ? a : b; }

const char* typeName(SqlType t)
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

void appendQuotedName(std::string& out, std::string_view name)
{
    out += '"';
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
}

void appendStringLiteral(std::string& out, std::string_view value)
{
    out += '\'';
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
}

void appendDouble(std::string& out, double v)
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
std::string numberText(std::string_view lit)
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
bool isWholeNumber(std::string_view lit) { return lit.find_first_of(".eE") == std::string_view::npos; }

bool isFloatLiteral(std::string_view lit) { return lit.find_first_of("eE") != std::string_view::npos; }

// The precision and scale of an exact number's type.
struct DecimalType {
    int precision = 18;
    int scale = 0;
};

// A numeric literal's type: its digits from the first that is not a
// leading zero, and those after the point ("0.37" is decimal(2,2)).
DecimalType literalType(std::string_view lit)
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
DecimalType arithmeticType(std::string_view op, DecimalType a, DecimalType b)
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

double numberValue(std::string_view lit)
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

    Translation run()
    {
        Statement& st = ast_.statement;
        Translation t;
        out_.reserve(256);
        switch (st.kind) {
        case Statement::Kind::Use: {
            std::string db = catalog_.database(st.target.parts[0]);
            if (db.empty())
                throw Error("Database '" + std::string(st.target.parts[0])
                            + "' does not exist. Make sure that the name is entered correctly.");
            t.kind = Translation::Kind::Use;
            t.database = db;
            return t;
        }
        case Statement::Kind::Call:
        case Statement::Kind::ObjectAlone: {
            const ObjectInfo* obj = resolve(st.target);
            if (obj && st.kind == Statement::Kind::ObjectAlone
                && (obj->kind == ObjectInfo::Kind::Table || obj->kind == ObjectInfo::Kind::View))
                return selectWhole(obj, st.target);
            if (!obj || obj->kind != ObjectInfo::Kind::Procedure)
                throw Error("Could not find stored procedure '" + st.target.written() + "'.");
            // The server binds the arguments: it knows the defaults and
            // reports too many of them.
            t.kind = Translation::Kind::Call;
            t.database = obj->database;
            t.procedure = obj->name;
            t.arguments = std::move(st.arguments);
            return t;
        }
        case Statement::Kind::Select:
            t.kind = Translation::Kind::Select;
            select(st, t);
            break;
        case Statement::Kind::Insert:
            t.kind = Translation::Kind::Modify;
            insert(st);
            break;
        case Statement::Kind::Update:
            t.kind = Translation::Kind::Modify;
            update(st);
            break;
        case Statement::Kind::Delete:
            t.kind = Translation::Kind::Modify;
            remove(st);
            break;
        }
        t.sqlite = std::move(out_);
        return t;
    }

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

    const ObjectInfo* informationSchemaParameters(const std::string& db)
    {
        ObjectInfo& o = builtins_.emplace_back();
        o.kind = ObjectInfo::Kind::View;
        o.database = db;
        o.name = "PARAMETERS";
        o.sqliteName = "(SELECT * FROM temp.tsql_parameters WHERE SPECIFIC_CATALOG = ";
        appendStringLiteral(o.sqliteName, db);
        o.sqliteName += " COLLATE TSQL)";
        o.columns = {{"SPECIFIC_CATALOG", SqlType::Text},
                     {"SPECIFIC_NAME", SqlType::Text},
                     {"PARAMETER_NAME", SqlType::Text},
                     {"ORDINAL_POSITION", SqlType::Int},
                     {"DATA_TYPE", SqlType::Text}};
        return &o;
    }

    // DB..obj, DB.dbo.obj, dbo.obj, obj, [DB.]information_schema.parameters
    const ObjectInfo* resolve(const ObjectName& n)
    {
        std::string db = currentDb_;
        std::string_view schema;
        std::string_view name = n.parts.back();
        if (n.parts.size() == 3) {
            db = catalog_.database(n.parts[0]);
            if (db.empty())
                return nullptr;
            schema = n.parts[1];
        } else if (n.parts.size() == 2) {
            schema = n.parts[0];
        }
        if (equalsNoCase(schema, "information_schema"))
            return equalsNoCase(name, "parameters") ? informationSchemaParameters(db) : nullptr;
        if (!schema.empty() && !equalsNoCase(schema, "dbo"))
            return nullptr;
        if (name.empty())
            return nullptr;
        return catalog_.find(db, name);
    }

    const ObjectInfo* resolveTable(const ObjectName& n)
    {
        const ObjectInfo* obj = resolve(n);
        if (!obj || (obj->kind != ObjectInfo::Kind::Table && obj->kind != ObjectInfo::Kind::View))
            throw Error("Invalid object name '" + n.written() + "'.");
        return obj;
    }

    static const ColumnInfo* findColumn(const ObjectInfo* obj, std::string_view name)
    {
        for (const ColumnInfo& c : obj->columns)
            if (equalsNoCase(c.name, name))
                return &c;
        return nullptr;
    }

    size_t addSource(const ObjectInfo* obj, std::string_view exposed)
    {
        Source s;
        s.object = obj;
        s.exposed = exposed;
        s.alias = "t" + std::to_string(sources_.size());
        sources_.push_back(std::move(s));
        return sources_.size() - 1;
    }

    // ---- binding: resolve names, infer types ---------------------------------

    struct Scope {
        size_t begin = 0, end = 0;     // sources a column may come from
        bool columnsAllowed = true;    // false in VALUES
        bool aggregatesAllowed = false;
        bool inAggregate = false;
    };

    void resolveColumn(Expr* e, const Scope& scope)
    {
        if (!scope.columnsAllowed)
            throw Error("The name \"" + std::string(e->text)
                        + "\" is not permitted in this context. Valid expressions are constants, constant "
                          "expressions, and in some contexts variables. Column names are not permitted.");
        if (!e->qualifier.empty()) {
            for (size_t i = scope.begin; i < scope.end; ++i) {
                if (!equalsNoCase(sources_[i].exposed, e->qualifier))
                    continue;
                const ColumnInfo* c = findColumn(sources_[i].object, e->text);
                if (!c)
                    throw Error("Invalid column name '" + std::string(e->text) + "'.");
                e->table = static_cast<int>(i);
                e->column = c;
                e->type = c->type;
                return;
            }
            throw Error("The multi-part identifier \"" + std::string(e->qualifier) + "." + std::string(e->text)
                        + "\" could not be bound.");
        }
        for (size_t i = scope.begin; i < scope.end; ++i) {
            const ColumnInfo* c = findColumn(sources_[i].object, e->text);
            if (!c)
                continue;
            if (e->column)
                throw Error("Ambiguous column name '" + std::string(e->text) + "'.");
            e->table = static_cast<int>(i);
            e->column = c;
            e->type = c->type;
        }
        if (!e->column)
            throw Error("Invalid column name '" + std::string(e->text) + "'.");
    }

    void requireValue(const Expr* e)
    {
        if (e->isPredicate())
            throw Error("Incorrect syntax near '" + std::string(e->kind == Expr::Kind::Compare ? e->text : "condition")
                        + "'.");
    }

    void requireCondition(const Expr* e)
    {
        if (!e->isPredicate())
            throw Error("An expression of non-boolean type specified in a context where a condition is expected.");
    }

    void bindValue(Expr* e, const Scope& scope)
    {
        bind(e, scope);
        requireValue(e);
    }

    void bindCondition(Expr* e, const Scope& scope)
    {
        bind(e, scope);
        requireCondition(e);
    }

    void bind(Expr* e, const Scope& scope)
    {
        DepthGuard guard(depth_);
        switch (e->kind) {
        case Expr::Kind::String:
            e->type = SqlType::Text;
            return;
        case Expr::Kind::Number:
            e->type = isWholeNumber(e->text) && parseInt(e->text) ? SqlType::Int : SqlType::Decimal;
            if (!isFloatLiteral(e->text) && literalType(e->text).precision > 38)
                throw Error("The number '" + std::string(e->text)
                            + "' is out of the range for numeric representation (maximum precision 38).");
            return;
        case Expr::Kind::Null:
            e->type = SqlType::Null;
            return;
        case Expr::Kind::Column:
            resolveColumn(e, scope);
            return;
        case Expr::Kind::Call:
            bindCall(e, scope);
            return;
        case Expr::Kind::Convert: {
            bindValue(e->a, scope);
            e->aggregate = e->a->aggregate;
            SqlType target = typeFromDeclaration(e->typeName);
            static constexpr std::string_view known[] = {
                "varchar", "char", "nvarchar", "nchar", "int", "bigint", "smallint", "tinyint", "bit", "decimal",
                "numeric", "money", "smallmoney", "float", "real", "datetime", "smalldatetime"};
            bool ok = false;
            for (std::string_view k : known)
                ok = ok || equalsNoCase(k, e->typeName);
            if (!ok)
                unsupported("CONVERT to " + std::string(e->typeName));
            if (e->style >= 0) {
                if (target == SqlType::Text && e->a->type == SqlType::DateTime && !isDateStyle(e->style))
                    throw Error(std::to_string(e->style)
                                + " is not a valid style number when converting from datetime to a character "
                                  "string.");
                if (target == SqlType::DateTime && e->a->type == SqlType::Text) {
                    // Styles that read month before day (or ISO) are what our date parser reads.
                    static constexpr int mdy[] = {0, 100, 101, 110, 112, 120, 121, 20, 21};
                    bool fine = false;
                    for (int s : mdy)
                        fine = fine || s == e->style;
                    if (!fine)
                        unsupported("CONVERT to datetime with style " + std::to_string(e->style));
                }
            }
            e->type = target;
            return;
        }
        case Expr::Kind::DatePart:
            bindValue(e->a, scope);
            e->aggregate = e->a->aggregate;
            if (e->a->type != SqlType::DateTime && e->a->type != SqlType::Text && e->a->type != SqlType::Null
                && e->a->type != SqlType::Unknown)
                unsupported(std::string("DATEPART of a value of type ") + typeName(e->a->type));
            e->type = SqlType::Int;
            return;
        case Expr::Kind::Arith: {
            bindValue(e->a, scope);
            bindValue(e->b, scope);
            e->aggregate = e->a->aggregate || e->b->aggregate;
            SqlType l = e->a->type, r = e->b->type;
            if (l == SqlType::DateTime || r == SqlType::DateTime)
                unsupported("datetime arithmetic");
            auto textish = [](SqlType t) {
                return t == SqlType::Text || t == SqlType::Unknown || t == SqlType::Null;
            };
            if (e->text == "/" || e->text == "%")
                unsupported(std::string("the ") + std::string(e->text) + " operator");
            if (e->text == "+" && textish(l) && textish(r) && (l == SqlType::Text || r == SqlType::Text)) {
                e->type = SqlType::Text; // concatenation
                return;
            }
            if (textish(l) && textish(r) && (l == SqlType::Text || r == SqlType::Text))
                throw Error(std::string("Operand data type varchar is invalid for ")
                            + (e->text == "-" ? "subtract" : "multiply") + " operator.");
            e->type = higher(higher(l, r), SqlType::Int);
            return;
        }
        case Expr::Kind::Negate:
            bindValue(e->a, scope);
            e->aggregate = e->a->aggregate;
            if (e->a->type == SqlType::Text || e->a->type == SqlType::DateTime)
                throw Error(std::string("Operand data type ") + typeName(e->a->type)
                            + " is invalid for minus operator.");
            e->type = e->a->type == SqlType::Bit ? SqlType::Int : e->a->type;
            return;
        case Expr::Kind::Compare:
        case Expr::Kind::Like:
            bindValue(e->a, scope);
            bindValue(e->b, scope);
            e->aggregate = e->a->aggregate || e->b->aggregate;
            e->type = SqlType::Bit;
            return;
        case Expr::Kind::IsNull:
            bindValue(e->a, scope);
            e->aggregate = e->a->aggregate;
            e->type = SqlType::Bit;
            return;
        case Expr::Kind::And:
        case Expr::Kind::Or:
            bindCondition(e->a, scope);
            bindCondition(e->b, scope);
            e->aggregate = e->a->aggregate || e->b->aggregate;
            e->type = SqlType::Bit;
            return;
        case Expr::Kind::Not:
            bindCondition(e->a, scope);
            e->aggregate = e->a->aggregate;
            e->type = SqlType::Bit;
            return;
        case Expr::Kind::Case: {
            SqlType result = SqlType::Null;
            if (e->a)
                bindValue(e->a, scope);
            for (size_t i = 0; i < e->args.size(); i += 2) {
                if (e->a)
                    bindValue(e->args[i], scope);
                else
                    bindCondition(e->args[i], scope);
                bindValue(e->args[i + 1], scope);
                result = higher(result, e->args[i + 1]->type);
            }
            if (e->elseExpr) {
                bindValue(e->elseExpr, scope);
                result = higher(result, e->elseExpr->type);
            }
            e->aggregate = (e->a && e->a->aggregate) || (e->elseExpr && e->elseExpr->aggregate);
            for (Expr* x : e->args)
                e->aggregate = e->aggregate || x->aggregate;
            e->type = result;
            return;
        }
        }
    }

    void bindCall(Expr* e, const Scope& scope)
    {
        if (e->nameParts.size() > 1) { // a user-defined scalar function
            ObjectName n;
            n.parts = e->nameParts;
            const ObjectInfo* fn = resolve(n);
            if (!fn || fn->kind != ObjectInfo::Kind::Function) {
                throw Error("Cannot find either column \"" + std::string(e->nameParts.front())
                            + "\" or the user-defined function or aggregate \"" + n.written()
                            + "\", or the name is ambiguous.");
            }
            if (static_cast<int>(e->args.size()) > fn->parameterCount)
                throw Error("Procedure or function " + fn->name + " has too many arguments specified.");
            if (static_cast<int>(e->args.size()) < fn->parameterCount)
                throw Error("An insufficient number of arguments were supplied for the procedure or function "
                            + fn->name + ".");
            for (Expr* a : e->args) {
                bindValue(a, scope);
                e->aggregate = e->aggregate || a->aggregate;
            }
            e->function = fn;
            e->type = fn->returnType;
            return;
        }
        std::string_view fn = e->text;
        auto arity = [&](size_t n) {
            if (e->args.size() != n)
                throw Error("The " + std::string(fn) + " function requires " + std::to_string(n)
                            + " argument(s).");
        };
        if (equalsNoCase(fn, "getdate")) {
            arity(0);
            e->type = SqlType::DateTime;
        } else if (equalsNoCase(fn, "host_name")) {
            arity(0);
            e->type = SqlType::Text;
        } else if (equalsNoCase(fn, "isnull")) {
            arity(2);
            bindValue(e->args[0], scope);
            bindValue(e->args[1], scope);
            e->aggregate = e->args[0]->aggregate || e->args[1]->aggregate;
            SqlType first = e->args[0]->type;
            e->type = (first == SqlType::Null || first == SqlType::Unknown) ? e->args[1]->type : first;
        } else if (equalsNoCase(fn, "count") || equalsNoCase(fn, "sum")) {
            if (!scope.aggregatesAllowed)
                throw Error("An aggregate may not appear in this part of the statement.");
            if (scope.inAggregate)
                throw Error("Cannot perform an aggregate function on an expression containing an aggregate or a "
                            "subquery.");
            const bool count = equalsNoCase(fn, "count");
            if (!e->star) {
                arity(1);
                Scope inner = scope;
                inner.inAggregate = true;
                bindValue(e->args[0], inner);
            } else if (!count) {
                throw Error("Incorrect syntax near '*'.");
            }
            e->aggregate = true;
            if (count) {
                e->type = SqlType::Int;
            } else {
                SqlType t = e->args[0]->type;
                if (t == SqlType::Text || t == SqlType::Bit || t == SqlType::DateTime)
                    throw Error(std::string("Operand data type ") + typeName(t) + " is invalid for sum operator.");
                e->type = t == SqlType::Null ? SqlType::Int : t;
            }
        } else {
            unsupported("function " + std::string(fn) + "()");
        }
    }

    // Column references outside any aggregate, in a query that aggregates.
    static const Expr* bareColumn(const Expr* e)
    {
        if (!e)
            return nullptr;
        if (e->kind == Expr::Kind::Column)
            return e;
        if (e->kind == Expr::Kind::Call && e->nameParts.size() <= 1
            && (equalsNoCase(e->text, "count") || equalsNoCase(e->text, "sum")))
            return nullptr;
        for (const Expr* x : {e->a, e->b, e->elseExpr})
            if (const Expr* c = bareColumn(x))
                return c;
        for (const Expr* x : e->args)
            if (const Expr* c = bareColumn(x))
                return c;
        return nullptr;
    }

    // ---- emission ----------------------------------------------------------

    void emitColumn(const Expr* e)
    {
        if (qualify_) {
            out_ += sources_[static_cast<size_t>(e->table)].alias;
            out_ += '.';
        }
        appendQuotedName(out_, e->column->name);
    }

    void emitNumberLiteral(std::string_view lit)
    {
        std::string s = numberText(lit);
        out_ += s;
        if (!isWholeNumber(lit) && !isFloatLiteral(lit))
            if (s.find('.') == std::string::npos)
                out_ += ".0"; // "12." stays a decimal
    }

    void put(const Expr* e)
    {
        DepthGuard guard(depth_);
        switch (e->kind) {
        case Expr::Kind::String:
            appendStringLiteral(out_, e->text);
            return;
        case Expr::Kind::Number:
            emitNumberLiteral(e->text);
            return;
        case Expr::Kind::Null:
            out_ += "NULL";
            return;
        case Expr::Kind::Column:
            emitColumn(e);
            return;
        case Expr::Kind::Call:
            emitCall(e);
            return;
        case Expr::Kind::Convert:
            emitConvert(e);
            return;
        case Expr::Kind::DatePart:
            out_ += "tsql_datepart(";
            out_ += std::to_string(e->datePart);
            out_ += ", ";
            emitAs(e->a, SqlType::DateTime);
            out_ += ')';
            return;
        case Expr::Kind::Arith:
            out_ += '(';
            if (e->type == SqlType::Text) {
                putConcatenated(e->a);
                out_ += " || ";
                putConcatenated(e->b);
            } else if (e->type == SqlType::Decimal && isFloat(e)) {
                // Float is worked out in binary floating point, as SQL
                // Server does; past a double's range it is refused.
                out_ += "tsql_float(";
                emitAs(e->a, e->type);
                out_ += ' ';
                out_ += e->text;
                out_ += ' ';
                emitAs(e->b, e->type);
                out_ += ')';
            } else if (e->type == SqlType::Decimal) {
                // Money and decimal values are added and multiplied exactly,
                // as SQL Server does, not in binary floating point, and kept
                // at the places of their result's type: money times money is
                // money, four places; a decimal product past 38 digits keeps
                // fewer.
                out_ += e->text == "+" ? "tsql_add(" : e->text == "-" ? "tsql_subtract(" : "tsql_multiply(";
                emitAs(e->a, e->type);
                out_ += ", ";
                emitAs(e->b, e->type);
                if (const int scale = exactScale(e); scale >= 0)
                    out_ += ", " + std::to_string(scale);
                out_ += ')';
            } else {
                // int with int is int: past its range SQL Server refuses it
                // (SQLite would carry on in 64 bits).
                const bool checked = e->type == SqlType::Int && e->text != "/" && e->text != "%" &&
                                     !isBigInt(e->a) && !isBigInt(e->b);
                if (checked)
                    out_ += "tsql_int_result(";
                emitAs(e->a, e->type);
                out_ += ' ';
                out_ += e->text;
                out_ += ' ';
                emitAs(e->b, e->type);
                if (checked)
                    out_ += ')';
            }
            out_ += ')';
            return;
        case Expr::Kind::Negate:
            out_ += "(- "; // "--" would open a comment in SQLite
            put(e->a);
            out_ += ')';
            return;
        case Expr::Kind::Case:
            emitCase(e);
            return;
        case Expr::Kind::Compare:
        case Expr::Kind::Like:
        case Expr::Kind::IsNull:
        case Expr::Kind::And:
        case Expr::Kind::Or:
        case Expr::Kind::Not:
            emitCondition(e);
            return;
        }
    }

    // A value whose type is float (or real) by SQL Server's precedence, which
    // puts float above decimal and money: a float column, a float literal
    // (1e-1), a CONVERT to float, and what +, -, *, ISNULL, CASE and SUM make
    // with a float among their values.
    static bool isFloat(const Expr* e)
    {
        if (e->type != SqlType::Decimal)
            return false;
        switch (e->kind) {
        case Expr::Kind::Column:
            return e->column && e->column->numeric.kind == NumericLimit::Kind::None;
        case Expr::Kind::Number:
            return isFloatLiteral(e->text);
        case Expr::Kind::Convert:
            return equalsNoCase(e->typeName, "float") || equalsNoCase(e->typeName, "real");
        case Expr::Kind::Negate:
            return isFloat(e->a);
        case Expr::Kind::Arith:
            return isFloat(e->a) || isFloat(e->b);
        case Expr::Kind::Call:
            if (e->function || e->args.empty())
                return false;
            if (equalsNoCase(e->text, "sum"))
                return isFloat(e->args[0]);
            if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
                return e->args[0]->type == SqlType::Null ? isFloat(e->args[1]) : isFloat(e->args[0]);
            return false;
        case Expr::Kind::Case: {
            bool any = e->elseExpr && isFloat(e->elseExpr);
            for (size_t i = 1; i < e->args.size(); i += 2)
                any = any || isFloat(e->args[i]);
            return any;
        }
        default:
            return false;
        }
    }

    // A whole number of bigint's range: a bigint column or conversion, or
    // arithmetic with one.
    static bool isBigInt(const Expr* e)
    {
        // A whole literal past int is numeric on SQL Server, not int.
        if (e->kind == Expr::Kind::Number && e->type == SqlType::Int)
            return e->text.size() > 10 || (e->text.size() == 10 && e->text > "2147483647");
        const std::optional<DecimalType> t = decimalType(e);
        return t && t->scale == 0 && t->precision >= 19;
    }

    // The precision and scale of an exact number's type by SQL Server's
    // rules (money is decimal(19,4) among decimals, an int decimal(10,0));
    // nullopt where it is not known or not exact.
    static std::optional<DecimalType> decimalType(const Expr* e)
    {
        using Kind = NumericLimit::Kind;
        const auto ofLimit = [](const NumericLimit& l) -> std::optional<DecimalType> {
            switch (l.kind) {
            case Kind::Decimal: return DecimalType{l.precision, l.scale};
            case Kind::Money: return DecimalType{19, 4};
            case Kind::SmallMoney: return DecimalType{10, 4};
            case Kind::BigInt: return DecimalType{19, 0};
            case Kind::Int: return DecimalType{10, 0};
            case Kind::SmallInt: return DecimalType{5, 0};
            case Kind::TinyInt: return DecimalType{3, 0};
            default: return std::nullopt;
            }
        };
        if (e->type == SqlType::Bit)
            return DecimalType{1, 0};
        if ((e->type != SqlType::Decimal && e->type != SqlType::Int) || isFloat(e))
            return std::nullopt;
        switch (e->kind) {
        case Expr::Kind::Column:
            return e->column ? ofLimit(e->column->numeric) : std::nullopt;
        case Expr::Kind::Number:
            return e->type == SqlType::Int ? DecimalType{10, 0} : literalType(e->text);
        case Expr::Kind::Convert:
            if (equalsNoCase(e->typeName, "decimal") || equalsNoCase(e->typeName, "numeric"))
                return DecimalType{e->length > 0 ? std::min(e->length, 38) : 18, std::max(e->scale, 0)};
            return ofLimit(numericLimitFromDeclaration(e->typeName));
        case Expr::Kind::Negate:
            return decimalType(e->a);
        case Expr::Kind::Arith: {
            if (isMoney(e))
                return DecimalType{19, 4};
            const std::optional<DecimalType> a = decimalType(e->a), b = decimalType(e->b);
            if (!a || !b)
                return std::nullopt;
            return arithmeticType(e->text, *a, *b);
        }
        case Expr::Kind::Call:
            if (e->function || e->args.empty())
                return std::nullopt;
            if (equalsNoCase(e->text, "sum")) {
                std::optional<DecimalType> t = decimalType(e->args[0]);
                if (t && e->args[0]->type == SqlType::Decimal && !isMoney(e->args[0]))
                    t->precision = 38;
                return t;
            }
            if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
                return decimalType(e->args[0]->type == SqlType::Null ? e->args[1] : e->args[0]);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // The places an exact result keeps: money's four, a decimal's scale; -1
    // where not known.
    static int exactScale(const Expr* e)
    {
        if (isMoney(e))
            return 4;
        const std::optional<DecimalType> t = decimalType(e);
        return t ? t->scale : -1;
    }

    // How SQL Server names a value's type in an overflow message.
    static const char* sourceName(const Expr* e)
    {
        if (e->kind == Expr::Kind::Number)
            return isFloatLiteral(e->text) ? "float" : e->type == SqlType::Int ? "int" : "numeric";
        if (isFloat(e))
            return "float";
        if (isMoney(e))
            return "money";
        return e->type == SqlType::Text ? "varchar" : "numeric";
    }

    // A numeric literal of up to four places and fifteen digits in
    // ten-thousandths.
    static std::optional<long long> literalUnits(const Expr* e)
    {
        if (e->kind != Expr::Kind::Number || isFloatLiteral(e->text))
            return std::nullopt;
        const std::optional<Decimal> d = decimalFromLiteral(e->text);
        if (!d || d->exponent < -4 || d->digits.size() + size_t(d->exponent + 4) > 15)
            return std::nullopt;
        long long units = 0;
        for (char c : d->digits)
            units = units * 10 + (c - '0');
        for (int i = 0; i < d->exponent + 4; ++i)
            units *= 10;
        return d->negative ? -units : units;
    }

    // The terms of an exact sum or difference, each with whether it is
    // subtracted: SUM(a + b - c) is summed as the terms of each row. False
    // where a term is not exact, or where the sum's type keeps fewer places
    // than its terms (past 38 digits).
    static bool collectTerms(const Expr* e, bool negated, std::vector<std::pair<const Expr*, bool>>& terms)
    {
        if (e->kind == Expr::Kind::Arith && (e->text == "+" || e->text == "-")) {
            const std::optional<DecimalType> t = decimalType(e);
            if (e->type != SqlType::Decimal || !t || t->precision >= 38)
                return false;
            return collectTerms(e->a, negated, terms) && collectTerms(e->b, e->text == "-" ? !negated : negated, terms);
        }
        if ((e->type != SqlType::Decimal && e->type != SqlType::Int) || isFloat(e) || !decimalType(e))
            return false;
        terms.emplace_back(e, negated);
        return true;
    }

    // An operand of a concatenation: a char(n) column is read blank-padded,
    // as SQL Server keeps it.
    void putConcatenated(const Expr* e)
    {
        if (e->kind == Expr::Kind::Column && e->column && e->column->padded && e->column->length > 0) {
            out_ += "tsql_pad(";
            put(e);
            out_ += ", " + std::to_string(e->column->length) + ')';
            return;
        }
        put(e);
    }

    // A value whose type is money (or smallmoney) by SQL Server's rules: a
    // money column, a CONVERT to money, and what +, -, *, ISNULL and SUM make
    // of money with money or with a whole number. A decimal operand makes
    // decimal of it.
    static bool isMoney(const Expr* e)
    {
        using Kind = NumericLimit::Kind;
        const auto whole = [](const Expr* x) { return x->type == SqlType::Int || x->type == SqlType::Bit; };
        switch (e->kind) {
        case Expr::Kind::Column:
            return e->column && (e->column->numeric.kind == Kind::Money || e->column->numeric.kind == Kind::SmallMoney);
        case Expr::Kind::Convert:
            return e->type == SqlType::Decimal
                   && (equalsNoCase(e->typeName, "money") || equalsNoCase(e->typeName, "smallmoney"));
        case Expr::Kind::Negate:
            return isMoney(e->a);
        case Expr::Kind::Arith:
            return e->type == SqlType::Decimal
                   && ((isMoney(e->a) && (isMoney(e->b) || whole(e->b))) || (whole(e->a) && isMoney(e->b)));
        case Expr::Kind::Call:
            if (e->function || e->args.empty())
                return false;
            if (equalsNoCase(e->text, "sum"))
                return isMoney(e->args[0]);
            if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
                return e->args[0]->type == SqlType::Null ? isMoney(e->args[1]) : isMoney(e->args[0]);
            return false;
        default:
            return false;
        }
    }

    void emitCall(const Expr* e)
    {
        if (e->function) {
            // The function's expression with ?n standing for the n-th argument.
            const std::string& tpl = e->function->functionTemplate;
            out_ += '(';
            for (size_t i = 0; i < tpl.size(); ++i) {
                if (tpl[i] == '?' && i + 1 < tpl.size() && tpl[i + 1] >= '1' && tpl[i + 1] <= '9') {
                    size_t j = i + 1;
                    size_t n = 0;
                    while (j < tpl.size() && tpl[j] >= '0' && tpl[j] <= '9' && n < 1000)
                        n = n * 10 + static_cast<size_t>(tpl[j++] - '0');
                    if (n >= 1 && n <= e->args.size()) {
                        out_ += '(';
                        put(e->args[n - 1]);
                        out_ += ')';
                        i = j - 1;
                        continue;
                    }
                }
                out_ += tpl[i];
            }
            out_ += ')';
            return;
        }
        std::string_view fn = e->text;
        if (equalsNoCase(fn, "getdate")) {
            // The server's clock gives every call of one statement the same instant.
            out_ += "tsql_now()";
        } else if (equalsNoCase(fn, "host_name")) {
            out_ += "tsql_host_name()";
        } else if (equalsNoCase(fn, "isnull")) {
            out_ += "IFNULL(";
            put(e->args[0]);
            out_ += ", ";
            emitAs(e->args[1], e->type);
            out_ += ')';
        } else if (equalsNoCase(fn, "count")) {
            if (e->star) {
                out_ += "count(*)";
            } else {
                out_ += "count(";
                put(e->args[0]);
                out_ += ')';
            }
        } else { // sum, kept in the type of what it sums
            const Expr* x = e->args[0];
            const std::optional<DecimalType> t = decimalType(x);
            if (isFloat(x)) {
                out_ += "tsql_sum_float(";
                put(x);
                out_ += ')';
            } else if (x->type == SqlType::Int && t) {
                out_ += t->precision >= 19 ? "tsql_sum_bigint(" : "tsql_sum_int(";
                put(x);
                out_ += ')';
            } else if (x->type == SqlType::Decimal && exactScale(x) >= 0) {
                std::vector<std::pair<const Expr*, bool>> terms; // and whether negated
                if (!collectTerms(x, false, terms) || terms.size() < 2 || terms.size() > 100) {
                    out_ += "tsql_sum(";
                    put(x);
                    out_ += ", " + std::to_string(exactScale(x)) + ')';
                } else {
                    // A literal of up to four places is the same in every
                    // row: it is added once per row at the end.
                    long long constant = 0;
                    for (auto it = terms.begin(); it != terms.end(); ++it)
                        if (const std::optional<long long> units = literalUnits(it->first)) {
                            constant = it->second ? -*units : *units;
                            terms.erase(it);
                            break;
                        }
                    out_ += "tsql_sum_terms(" + std::to_string(exactScale(x)) + ", " + std::to_string(constant);
                    for (const auto& [term, negated] : terms) {
                        out_ += negated ? ", (- " : ", ";
                        emitAs(term, SqlType::Decimal);
                        if (negated)
                            out_ += ')';
                    }
                    out_ += ')';
                }
            } else {
                out_ += "sum(";
                put(x);
                out_ += ')';
            }
        }
    }

    void emitConvert(const Expr* e)
    {
        const Expr* a = e->a;
        if (e->type == SqlType::Text) {
            const int length = e->length == -2 ? -1 : (e->length < 0 ? 30 : e->length);
            if (a->type == SqlType::DateTime) {
                out_ += "tsql_format_datetime(";
                put(a);
                out_ += ", ";
                out_ += std::to_string(e->style < 0 ? 0 : e->style);
                out_ += ", ";
                out_ += std::to_string(length);
                out_ += ')';
                return;
            }
            // char(n) is blank-padded to its length.
            const bool padded = length >= 0 && (equalsNoCase(e->typeName, "char") || equalsNoCase(e->typeName, "nchar"));
            if (padded)
                out_ += "tsql_pad(";
            if (length >= 0)
                out_ += "substr(";
            if (a->type == SqlType::Decimal && a->kind != Expr::Kind::Number && (isMoney(a) || exactScale(a) >= 0))
                emitNumberText(a, e->style);
            else
                emitAs(a, SqlType::Text);
            if (length >= 0)
                out_ += ", 1, " + std::to_string(length) + ')';
            if (padded)
                out_ += ", " + std::to_string(length) + ')';
            return;
        }
        if (e->type == SqlType::Decimal && !isFloat(e)) {
            // To decimal(p,s), money or smallmoney: rounded to the type's
            // places, refused when it does not fit.
            const bool toDecimal = equalsNoCase(e->typeName, "decimal") || equalsNoCase(e->typeName, "numeric");
            const std::optional<DecimalType> t = decimalType(e);
            const NumericLimit limit = toDecimal ? NumericLimit{NumericLimit::Kind::Decimal, t->precision, t->scale}
                                                 : numericLimitFromDeclaration(e->typeName);
            emitRounded(a, limit);
            return;
        }
        if (e->type == SqlType::Int && a->type == SqlType::Text && a->kind != Expr::Kind::String) {
            out_ += "tsql_int(";
            put(a);
            out_ += ')';
            return;
        }
        emitAs(a, e->type);
    }

    void emitCase(const Expr* e)
    {
        out_ += "(CASE";
        for (size_t i = 0; i < e->args.size(); i += 2) {
            out_ += " WHEN ";
            if (e->a)
                emitCompare(e->a, "=", e->args[i]); // simple CASE compares as "=" does
            else
                emitCondition(e->args[i]);
            out_ += " THEN ";
            emitAs(e->args[i + 1], e->type);
        }
        if (e->elseExpr) {
            out_ += " ELSE ";
            emitAs(e->elseExpr, e->type);
        }
        out_ += " END)";
    }

    // A value written to a column. A decimal or money column keeps what SQL
    // Server keeps: the number rounded to its scale, or the statement is
    // refused when it does not fit. A literal is judged here, on its digits
    // (its double may round across the edge of the range); anything else is
    // rounded row by row, and the column's checks judge it.
    void emitStored(const Expr* e, const ColumnInfo& column)
    {
        if (column.length > 0 && column.type == SqlType::Text) {
            // A text column keeps no trailing blanks past its length.
            if (e->kind == Expr::Kind::String) {
                appendStringLiteral(out_, e->text.substr(0, fittedLength(e->text, size_t(column.length))));
                return;
            }
            if (e->type == SqlType::Text || e->type == SqlType::Unknown) {
                out_ += "tsql_fit(";
                emitAs(e, column.type);
                out_ += ", " + std::to_string(column.length) + ')';
                return;
            }
        }
        const int scale = storedScale(column.numeric);
        if (scale < 0 || e->kind == Expr::Kind::Null) {
            emitAs(e, column.type);
            return;
        }
        if (e->kind == Expr::Kind::Number) {
            emitRounded(e, column.numeric);
            return;
        }
        if (e->type == SqlType::Int || e->type == SqlType::Bit) {
            emitAs(e, column.type);
            return;
        }
        emitRounded(e, column.numeric);
    }

    // A value rounded to the places of a decimal or money type and refused
    // when it does not fit: a literal here, on its digits; anything else
    // row by row, before a column's affinity makes a whole number of it.
    void emitRounded(const Expr* e, const NumericLimit& limit)
    {
        const int scale = storedScale(limit);
        if (e->kind == Expr::Kind::Number) {
            if (const std::optional<Decimal> d = decimalFromLiteral(e->text)) {
                const std::optional<long long> whole =
                    isWholeNumber(e->text) ? parseInt(e->text) : std::optional<long long>();
                const bool toInt = whole && *whole >= -2147483648LL && *whole <= 2147483647LL;
                const std::string message = overflowMessage(
                    limit, *d, toInt ? "int" : isFloatLiteral(e->text) ? "float" : "numeric");
                if (!message.empty())
                    throw Error(message);
                out_ += decimalText(roundedTo(*d, scale));
                return;
            }
        }
        if (e->kind == Expr::Kind::Null) {
            out_ += "NULL";
            return;
        }
        out_ += "tsql_round(";
        emitAs(e, SqlType::Decimal);
        out_ += ", " + std::to_string(scale) + ", " + std::to_string(int(limit.kind)) + ", "
                + std::to_string(limit.precision) + ", '" + sourceName(e) + "')";
    }

    // A money or decimal value as text, as SQL Server converts it: money
    // with two places (style 0), with commas (1) or with four (2); a
    // decimal with the places of its type.
    void emitNumberText(const Expr* e, int style)
    {
        out_ += "tsql_number_text(";
        put(e);
        if (isMoney(e))
            out_ += style == 2 ? ", 4, 0)" : style == 1 ? ", 2, 1)" : ", 2, 0)";
        else
            out_ += ", " + std::to_string(exactScale(e)) + ", 0)";
    }

    // A literal converts once, here; anything else converts row by row.
    void emitAs(const Expr* e, SqlType target)
    {
        const SqlType source = e->type;
        if (source == target || source == SqlType::Null || source == SqlType::Unknown || target == SqlType::Unknown
            || target == SqlType::Null) {
            put(e);
            return;
        }
        if (e->kind == Expr::Kind::String) {
            switch (target) {
            case SqlType::Int:
                if (auto v = parseInt(e->text)) {
                    out_ += std::to_string(*v);
                    return;
                }
                throw Error(conversionError(e->text, SqlType::Int));
            case SqlType::Decimal:
                if (auto v = parseNumber(e->text)) {
                    appendDouble(out_, *v);
                    return;
                }
                throw Error(conversionError(e->text, SqlType::Decimal));
            case SqlType::Bit:
                if (auto v = parseBit(e->text)) {
                    out_ += *v ? '1' : '0';
                    return;
                }
                throw Error(conversionError(e->text, SqlType::Bit));
            case SqlType::DateTime:
                if (auto v = parseDateTime(e->text)) {
                    appendStringLiteral(out_, *v);
                    return;
                }
                throw Error(kDateConversionError);
            default:
                break;
            }
        }
        if (e->kind == Expr::Kind::Number) {
            switch (target) {
            case SqlType::Text:
                appendStringLiteral(out_, numberText(e->text));
                return;
            case SqlType::Int:
                if (isWholeNumber(e->text)) {
                    out_ += numberText(e->text);
                } else {
                    double v = std::trunc(numberValue(e->text));
                    if (std::fabs(v) > 9.2e18)
                        throw Error(std::string("Arithmetic overflow error converting ")
                                    + (isFloatLiteral(e->text) ? "float" : "numeric") + " to data type int.");
                    out_ += std::to_string(static_cast<long long>(v));
                }
                return;
            case SqlType::Decimal:
                emitNumberLiteral(e->text);
                return;
            case SqlType::Bit:
                if (!std::isfinite(numberValue(e->text)))
                    throw Error("Arithmetic overflow error converting float to data type bit.");
                out_ += numberValue(e->text) != 0.0 ? '1' : '0';
                return;
            case SqlType::DateTime:
                if (auto v = dateTimeFromNumber(numberValue(e->text))) {
                    appendStringLiteral(out_, *v);
                    return;
                }
                throw Error(kDateOverflowError);
            default:
                break;
            }
        }
        const char* fn = nullptr;
        switch (target) {
        case SqlType::Text:
            if (source == SqlType::DateTime) {
                out_ += "tsql_format_datetime(";
                put(e);
                out_ += ", 0, 30)";
                return;
            }
            if (source == SqlType::Decimal && (isMoney(e) || exactScale(e) >= 0)) {
                emitNumberText(e, 0);
                return;
            }
            out_ += "CAST(";
            put(e);
            out_ += " AS TEXT)";
            return;
        case SqlType::Int:
            if (source == SqlType::Bit) {
                put(e);
                return;
            }
            if (source == SqlType::DateTime)
                unsupported("converting datetime to int");
            fn = "tsql_int(";
            break;
        case SqlType::Decimal:
            if (source == SqlType::Int || source == SqlType::Bit) {
                put(e);
                return;
            }
            if (source == SqlType::DateTime)
                unsupported("converting datetime to a number");
            fn = "tsql_decimal(";
            break;
        case SqlType::Bit:
            if (source == SqlType::DateTime)
                throw Error("Explicit conversion from data type datetime to bit is not allowed.");
            fn = "tsql_bit(";
            break;
        case SqlType::DateTime:
            if (source == SqlType::Bit)
                throw Error("Explicit conversion from data type bit to datetime is not allowed.");
            fn = "tsql_datetime(";
            break;
        default:
            put(e);
            return;
        }
        out_ += fn;
        put(e);
        out_ += ')';
    }

    static bool isSimpleOperand(const Expr* e)
    {
        return e->kind == Expr::Kind::Column || e->kind == Expr::Kind::String || e->kind == Expr::Kind::Number
               || e->kind == Expr::Kind::Null;
    }

    void emitCompare(const Expr* l, std::string_view op, const Expr* r)
    {
        const SqlType lt = l->type, rt = r->type;
        out_ += '(';
        auto textish = [](SqlType t) { return t == SqlType::Text || t == SqlType::Unknown; };
        if (lt == SqlType::Null || rt == SqlType::Null) {
            put(l);
            out_ += ' ';
            out_ += op;
            out_ += ' ';
            put(r);
        } else if (textish(lt) && textish(rt)) {
            // Case and trailing blanks never matter; the collation on the
            // right keeps an index on a left-hand column usable.
            put(l);
            out_ += ' ';
            out_ += op;
            out_ += ' ';
            const bool simple = isSimpleOperand(r);
            if (!simple)
                out_ += '(';
            put(r);
            if (!simple)
                out_ += ')';
            if (lt == SqlType::Text || rt == SqlType::Text)
                out_ += " COLLATE TSQL";
        } else {
            SqlType target = higher(lt, rt);
            emitAs(l, target);
            out_ += ' ';
            out_ += op;
            out_ += ' ';
            emitAs(r, target);
        }
        out_ += ')';
    }

    void emitCondition(const Expr* e)
    {
        DepthGuard guard(depth_);
        switch (e->kind) {
        case Expr::Kind::Compare:
            emitCompare(e->a, e->text, e->b);
            return;
        case Expr::Kind::Like:
            out_ += e->negated ? "(NOT tsql_like(" : "(tsql_like(";
            emitAs(e->a, SqlType::Text);
            out_ += ", ";
            emitAs(e->b, SqlType::Text);
            out_ += "))";
            return;
        case Expr::Kind::IsNull:
            out_ += '(';
            put(e->a);
            out_ += e->negated ? " IS NOT NULL)" : " IS NULL)";
            return;
        case Expr::Kind::And:
        case Expr::Kind::Or:
            out_ += '(';
            emitCondition(e->a);
            out_ += e->kind == Expr::Kind::And ? " AND " : " OR ";
            emitCondition(e->b);
            out_ += ')';
            return;
        case Expr::Kind::Not:
            out_ += "(NOT ";
            emitCondition(e->a);
            out_ += ')';
            return;
        default:
            put(e);
            return;
        }
    }

    // ---- statements --------------------------------------------------------

    Translation selectWhole(const ObjectInfo* obj, const ObjectName& name)
    {
        Translation t;
        t.kind = Translation::Kind::Select;
        size_t s = addSource(obj, name.parts.back());
        out_ = "SELECT ";
        bool first = true;
        for (const ColumnInfo& c : obj->columns) {
            if (!first)
                out_ += ", ";
            first = false;
            out_ += sources_[s].alias;
            out_ += '.';
            appendQuotedName(out_, c.name);
            t.columns.push_back(c);
        }
        if (first)
            throw Error("Invalid object name '" + name.written() + "'.");
        out_ += " FROM ";
        out_ += obj->sqliteName;
        out_ += " AS ";
        out_ += sources_[s].alias;
        t.sqlite = std::move(out_);
        return t;
    }

    struct BoundCore {
        size_t begin = 0, end = 0;
        std::vector<OutColumn> outs;
    };

    Expr* syntheticColumn(size_t source, const ColumnInfo& c)
    {
        Expr& e = ast_.nodes.emplace_back();
        e.kind = Expr::Kind::Column;
        e.text = c.name;
        e.table = static_cast<int>(source);
        e.column = &c;
        e.type = c.type;
        return &e;
    }

    BoundCore bindCore(SelectCore& core)
    {
        BoundCore b;
        b.begin = sources_.size();
        for (TableRef& ref : core.from) {
            const ObjectInfo* obj = resolveTable(ref.name);
            std::string_view exposed = ref.alias.empty() ? ref.name.parts.back() : ref.alias;
            for (size_t i = b.begin; i < sources_.size(); ++i)
                if (equalsNoCase(sources_[i].exposed, exposed))
                    throw Error("The objects \"" + std::string(sources_[i].exposed) + "\" and \""
                                + std::string(exposed)
                                + "\" in the FROM clause have the same exposed names. Use correlation names to "
                                  "distinguish them.");
            addSource(obj, exposed);
        }
        b.end = sources_.size();
        for (size_t k = 1; k < core.from.size(); ++k) {
            Scope on{b.begin, b.begin + k + 1};
            bindCondition(core.from[k].on, on);
        }
        Scope items{b.begin, b.end};
        items.aggregatesAllowed = true;
        bool aggregate = false;
        for (SelectItem& item : core.items) {
            if (item.star) {
                bool matched = item.starQualifier.empty();
                if (b.begin == b.end)
                    throw Error("Must specify table to select from.");
                for (size_t s = b.begin; s < b.end; ++s) {
                    if (!item.starQualifier.empty()) {
                        if (!equalsNoCase(sources_[s].exposed, item.starQualifier))
                            continue;
                        matched = true;
                    }
                    for (const ColumnInfo& c : sources_[s].object->columns)
                        b.outs.push_back({syntheticColumn(s, c), c.name});
                }
                if (!matched)
                    throw Error("The multi-part identifier \"" + std::string(item.starQualifier)
                                + "\" could not be bound.");
                continue;
            }
            bindValue(item.expr, items);
            aggregate = aggregate || item.expr->aggregate;
            std::string name;
            if (item.hasAlias)
                name = item.alias;
            else if (item.expr->kind == Expr::Kind::Column)
                name = item.expr->text; // as written in the query
            b.outs.push_back({item.expr, std::move(name)});
        }
        if (core.where) {
            Scope where{b.begin, b.end};
            bindCondition(core.where, where);
        }
        if (aggregate) {
            for (const OutColumn& o : b.outs) {
                if (const Expr* c = bareColumn(o.expr)) {
                    const Source& s = sources_[static_cast<size_t>(c->table)];
                    throw Error("Column '" + std::string(s.exposed) + "." + c->column->name
                                + "' is invalid in the select list because it is not contained in either an "
                                  "aggregate function or the GROUP BY clause.");
                }
            }
        }
        return b;
    }

    void emitCore(const SelectCore& core, const BoundCore& b, const std::vector<SqlType>& types)
    {
        out_ += "SELECT ";
        for (size_t i = 0; i < b.outs.size(); ++i) {
            if (i)
                out_ += ", ";
            // A char(n) column reads blank-padded to its length, as SQL
            // Server keeps it; the table holds it as written.
            const Expr* e = b.outs[i].expr;
            if (e->kind == Expr::Kind::Column && e->column && e->column->padded && e->column->length > 0 &&
                types[i] == SqlType::Text) {
                out_ += "tsql_pad(";
                put(e);
                out_ += ", " + std::to_string(e->column->length) + ')';
                continue;
            }
            emitAs(e, types[i]);
        }
        for (size_t k = 0; k < core.from.size(); ++k) {
            const Source& s = sources_[b.begin + k];
            out_ += k == 0 ? " FROM " : (core.from[k].leftJoin ? " LEFT JOIN " : " JOIN ");
            out_ += s.object->sqliteName;
            out_ += " AS ";
            out_ += s.alias;
            if (k > 0) {
                out_ += " ON ";
                emitCondition(core.from[k].on);
            }
        }
        if (core.where) {
            out_ += " WHERE ";
            emitCondition(core.where);
        }
    }

    // ORDER BY: an output column by position or name first, else an expression
    // over the tables.
    int orderTarget(const Expr* key, const std::vector<OutColumn>& outs, const SelectCore& core)
    {
        if (key->kind == Expr::Kind::Number) {
            if (!isWholeNumber(key->text))
                throw Error("A constant expression was encountered in the ORDER BY list.");
            auto n = parseInt(key->text);
            if (!n || *n < 1 || static_cast<size_t>(*n) > outs.size())
                throw Error("The ORDER BY position number " + std::string(key->text)
                            + " is out of range of the number of items in the select list.");
            return static_cast<int>(*n - 1);
        }
        if (key->kind == Expr::Kind::Column && key->qualifier.empty()) {
            // Aliases and named columns of the select list (not those of *).
            size_t k = 0;
            for (const SelectItem& item : core.items) {
                if (item.star) {
                    k += starWidth(item);
                    continue;
                }
                if (!outs[k].name.empty() && equalsNoCase(outs[k].name, key->text))
                    return static_cast<int>(k);
                ++k;
            }
        }
        return -1;
    }

    size_t starWidth(const SelectItem& item) const
    {
        size_t n = 0;
        for (size_t s = coreBegin_; s < coreEnd_; ++s)
            if (item.starQualifier.empty() || equalsNoCase(sources_[s].exposed, item.starQualifier))
                n += sources_[s].object->columns.size();
        return n;
    }
    size_t coreBegin_ = 0, coreEnd_ = 0;

    void emitOrderKeyCollation(SqlType t, bool desc)
    {
        if (t == SqlType::Text)
            out_ += " COLLATE TSQL";
        if (desc)
            out_ += " DESC";
    }

    void select(Statement& st, Translation& t)
    {
        std::vector<BoundCore> bound;
        bound.reserve(st.cores.size());
        for (SelectCore& core : st.cores)
            bound.push_back(bindCore(core));
        // Column types across UNION ALL branches: the highest of each column.
        std::vector<SqlType> types;
        for (const OutColumn& o : bound[0].outs)
            types.push_back(o.expr->type);
        for (size_t c = 1; c < bound.size(); ++c) {
            if (bound[c].outs.size() != types.size())
                throw Error("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal "
                            "number of expressions in their target lists.");
            for (size_t i = 0; i < types.size(); ++i) {
                SqlType other = bound[c].outs[i].expr->type;
                if (types[i] == SqlType::Null || types[i] == SqlType::Unknown)
                    types[i] = other;
                else if (other != SqlType::Null && other != SqlType::Unknown)
                    types[i] = higher(types[i], other);
            }
        }
        for (size_t i = 0; i < types.size(); ++i)
            t.columns.push_back({bound[0].outs[i].name, types[i]});

        if (bound.size() == 1) {
            SelectCore& core = st.cores[0];
            BoundCore& b = bound[0];
            coreBegin_ = b.begin;
            coreEnd_ = b.end;
            // ORDER BY keys bind before anything is written: they may fail.
            std::vector<int> targets;
            for (OrderKey& k : st.orderBy) {
                int target = orderTarget(k.expr, b.outs, core);
                if (target < 0) {
                    Scope scope{b.begin, b.end};
                    bindValue(k.expr, scope);
                }
                targets.push_back(target);
            }
            emitCore(core, b, types);
            for (size_t i = 0; i < st.orderBy.size(); ++i) {
                out_ += i == 0 ? " ORDER BY " : ", ";
                // A key naming an output column is emitted as its position:
                // written out again, a column that is a number literal would
                // read as a position itself ("Select 886 ORDER BY 1").
                if (targets[i] >= 0) {
                    out_ += std::to_string(targets[i] + 1);
                    emitOrderKeyCollation(types[static_cast<size_t>(targets[i])], st.orderBy[i].desc);
                } else {
                    put(st.orderBy[i].expr);
                    emitOrderKeyCollation(st.orderBy[i].expr->type, st.orderBy[i].desc);
                }
            }
            if (core.top >= 0) {
                out_ += " LIMIT ";
                out_ += std::to_string(core.top);
            }
            return;
        }

        std::vector<int> targets;
        for (OrderKey& k : st.orderBy) {
            coreBegin_ = bound[0].begin;
            coreEnd_ = bound[0].end;
            int target = orderTarget(k.expr, bound[0].outs, st.cores[0]);
            if (target < 0)
                throw Error("ORDER BY items must appear in the select list if the statement contains a UNION, "
                            "INTERSECT or EXCEPT operator.");
            targets.push_back(target);
        }
        for (size_t c = 0; c < bound.size(); ++c) {
            if (c)
                out_ += " UNION ALL ";
            if (st.cores[c].top >= 0) {
                out_ += "SELECT * FROM (";
                emitCore(st.cores[c], bound[c], types);
                out_ += " LIMIT ";
                out_ += std::to_string(st.cores[c].top);
                out_ += ')';
            } else {
                emitCore(st.cores[c], bound[c], types);
            }
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            out_ += i == 0 ? " ORDER BY " : ", ";
            out_ += std::to_string(targets[i] + 1);
            emitOrderKeyCollation(types[static_cast<size_t>(targets[i])], st.orderBy[i].desc);
        }
    }

    const ObjectInfo* modifiedTable(const ObjectName& name)
    {
        const ObjectInfo* obj = resolveTable(name);
        if (obj->kind != ObjectInfo::Kind::Table)
            unsupported("modifying the view " + name.written());
        return obj;
    }

    void insert(Statement& st)
    {
        const ObjectInfo* obj = modifiedTable(st.target);
        std::vector<const ColumnInfo*> cols;
        for (std::string_view name : st.columns) {
            const ColumnInfo* c = findColumn(obj, name);
            if (!c)
                throw Error("Invalid column name '" + std::string(name) + "'.");
            for (const ColumnInfo* other : cols)
                if (other == c)
                    throw Error("The column name '" + std::string(name)
                                + "' is specified more than once in the column list of an INSERT statement.");
            cols.push_back(c);
        }
        Scope values;
        values.columnsAllowed = false;
        for (auto& row : st.valueRows) {
            if (row.size() < cols.size())
                throw Error("There are more columns in the INSERT statement than values specified in the VALUES "
                            "clause. The number of values in the VALUES clause must match the number of columns "
                            "specified in the INSERT statement.");
            if (row.size() > cols.size())
                throw Error("There are fewer columns in the INSERT statement than values specified in the VALUES "
                            "clause. The number of values in the VALUES clause must match the number of columns "
                            "specified in the INSERT statement.");
            for (Expr* v : row)
                bindValue(v, values);
        }
        qualify_ = false;
        out_ += "INSERT INTO ";
        out_ += obj->sqliteName;
        out_ += " (";
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i)
                out_ += ", ";
            appendQuotedName(out_, cols[i]->name);
        }
        out_ += ") VALUES ";
        for (size_t r = 0; r < st.valueRows.size(); ++r) {
            out_ += r ? ", (" : "(";
            for (size_t i = 0; i < cols.size(); ++i) {
                if (i)
                    out_ += ", ";
                emitStored(st.valueRows[r][i], *cols[i]);
            }
            out_ += ')';
        }
    }

    void update(Statement& st)
    {
        const ObjectInfo* obj = modifiedTable(st.target);
        size_t s = addSource(obj, st.target.parts.back());
        Scope scope{s, s + 1};
        std::vector<const ColumnInfo*> cols;
        for (size_t i = 0; i < st.columns.size(); ++i) {
            const ColumnInfo* c = findColumn(obj, st.columns[i]);
            if (!c)
                throw Error("Invalid column name '" + std::string(st.columns[i]) + "'.");
            for (const ColumnInfo* other : cols)
                if (other == c)
                    throw Error("The column name '" + std::string(st.columns[i])
                                + "' is specified more than once in the SET clause or column list of an UPDATE. A "
                                  "column cannot be assigned more than one value in the same clause.");
            cols.push_back(c);
            bindValue(st.setValues[i], scope);
        }
        if (st.where)
            bindCondition(st.where, scope);
        qualify_ = false;
        out_ += "UPDATE ";
        out_ += obj->sqliteName;
        out_ += " SET ";
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i)
                out_ += ", ";
            appendQuotedName(out_, cols[i]->name);
            out_ += " = ";
            emitStored(st.setValues[i], *cols[i]);
        }
        if (st.where) {
            out_ += " WHERE ";
            emitCondition(st.where);
        }
    }

    void remove(Statement& st)
    {
        const ObjectInfo* obj = modifiedTable(st.target);
        size_t s = addSource(obj, st.target.parts.back());
        Scope scope{s, s + 1};
        if (st.where)
            bindCondition(st.where, scope);
        qualify_ = false;
        out_ += "DELETE FROM ";
        out_ += obj->sqliteName;
        if (st.where) {
            out_ += " WHERE ";
            emitCondition(st.where);
        }
    }
};

} // namespace

Translation translate(std::string_view text, const Catalog& catalog, std::string_view currentDatabase)
{
    Ast ast;
    parse(text, ast);
    return Translator(catalog, currentDatabase, ast).run();
}

} // namespace hospitaldb::tsql
