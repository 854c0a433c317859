// Binding of the client's statements: objects and columns resolved in their
// scopes, every expression given its type, and what a statement may not say.
#include "hospitaldb/tsql/bind/Translator.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <charconv>
#include <cmath>

namespace hospitaldb::tsql::detail {

const ObjectInfo* Translator::informationSchemaParameters(const std::string& db)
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

const ObjectInfo* Translator::resolve(const ObjectName& n)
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

const ObjectInfo* Translator::resolveTable(const ObjectName& n)
{
    const ObjectInfo* obj = resolve(n);
    if (!obj || (obj->kind != ObjectInfo::Kind::Table && obj->kind != ObjectInfo::Kind::View))
        throw Error("Invalid object name '" + n.written() + "'.");
    return obj;
}

const ColumnInfo* Translator::findColumn(const ObjectInfo* obj, std::string_view name)
{
    for (const ColumnInfo& c : obj->columns)
        if (equalsNoCase(c.name, name))
            return &c;
    return nullptr;
}

size_t Translator::addSource(const ObjectInfo* obj, std::string_view exposed)
{
    Source s;
    s.object = obj;
    s.exposed = exposed;
    s.alias = "t" + std::to_string(sources_.size());
    sources_.push_back(std::move(s));
    return sources_.size() - 1;
}

void Translator::resolveColumn(Expr* e, const Scope& scope)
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

void Translator::requireValue(const Expr* e)
{
    if (e->isPredicate())
        throw Error("Incorrect syntax near '" + std::string(e->kind == Expr::Kind::Compare ? e->text : "condition")
                    + "'.");
}

void Translator::requireCondition(const Expr* e)
{
    if (!e->isPredicate())
        throw Error("An expression of non-boolean type specified in a context where a condition is expected.");
}

void Translator::bindValue(Expr* e, const Scope& scope)
{
    bind(e, scope);
    requireValue(e);
}

void Translator::bindCondition(Expr* e, const Scope& scope)
{
    bind(e, scope);
    requireCondition(e);
}

void Translator::bind(Expr* e, const Scope& scope)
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

void Translator::bindCall(Expr* e, const Scope& scope)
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
    } else if (equalsNoCase(fn, "xact_state")) {
        arity(0);
        e->type = SqlType::Int;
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

Expr* Translator::syntheticColumn(size_t source, const ColumnInfo& c)
{
    Expr& e = ast_.nodes.emplace_back();
    e.kind = Expr::Kind::Column;
    e.text = c.name;
    e.table = static_cast<int>(source);
    e.column = &c;
    e.type = c.type;
    return &e;
}

Translator::BoundCore Translator::bindCore(SelectCore& core)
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

int Translator::orderTarget(const Expr* key, const std::vector<OutColumn>& outs, const SelectCore& core)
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

size_t Translator::starWidth(const SelectItem& item) const
{
    size_t n = 0;
    for (size_t s = coreBegin_; s < coreEnd_; ++s)
        if (item.starQualifier.empty() || equalsNoCase(sources_[s].exposed, item.starQualifier))
            n += sources_[s].object->columns.size();
    return n;
}

const ObjectInfo* Translator::modifiedTable(const ObjectName& name)
{
    const ObjectInfo* obj = resolveTable(name);
    if (obj->kind != ObjectInfo::Kind::Table)
        unsupported("modifying the view " + name.written());
    return obj;
}

} // namespace hospitaldb::tsql::detail
