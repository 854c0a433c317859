// One client statement through the passes: parsed, then each of its clauses
// bound and emitted in turn, into the Translation the server runs.
#include "hospitaldb/tsql/bind/Translator.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <charconv>
#include <cmath>

namespace hospitaldb::tsql::detail {

Translation Translator::run()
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

Translation Translator::selectWhole(const ObjectInfo* obj, const ObjectName& name)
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

void Translator::select(Statement& st, Translation& t)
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

void Translator::insert(Statement& st)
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

void Translator::update(Statement& st)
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

void Translator::remove(Statement& st)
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

} // namespace hospitaldb::tsql::detail

namespace hospitaldb::tsql {

using namespace detail;

Translation translate(std::string_view text, const Catalog& catalog, std::string_view currentDatabase)
{
    Ast ast;
    readClientText(text, ast);
    return Translator(catalog, currentDatabase, ast).run();
}

} // namespace hospitaldb::tsql
