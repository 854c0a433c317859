// The SQLite of the scripts' queries: CTEs, joins, grouping, set operators
// and ORDER BY, with the result columns and their types.
#include "hospitaldb/tsql/bind/ScriptEmitter.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>
#include <set>

namespace hospitaldb::tsql::script {

std::string Emitter::select(const Select& s, const Scope* outer, std::vector<ColumnInfo>& cols,
                   const std::vector<ColumnInfo>* stored)
{
    const size_t ctesBefore = ctes_.size();
    if (!s.clause.empty())
        unsupported(s.clause + " clause");
    std::string out;
    if (!s.ctes.empty()) {
        out += "WITH ";
        for (size_t i = 0; i < s.ctes.size(); ++i) {
            const Cte& c = s.ctes[i];
            std::vector<ColumnInfo> ccols;
            std::string body = select(nested(*c.select), outer, ccols);
            if (!c.columns.empty()) {
                if (c.columns.size() != ccols.size())
                    fail("'" + c.name + "' has fewer columns than were specified in the column list.");
                for (size_t k = 0; k < ccols.size(); ++k)
                    ccols[k].name = c.columns[k];
            }
            for (const ColumnInfo& cc : ccols)
                if (cc.name.empty())
                    fail("No column name was specified for a column of '" + c.name + "'.");
            out += (i ? ", " : "") + quoteName(c.name) + " AS (" + body + ")";
            ctes_.push_back({c.name, ccols});
        }
        out += " ";
    }
    std::vector<std::vector<ColumnInfo>> coreCols(s.cores.size());
    std::vector<std::string> coreSql(s.cores.size());
    std::vector<Scope> scopes(s.cores.size());
    for (size_t i = 0; i < s.cores.size(); ++i) {
        coreSql[i] = core(s.cores[i], outer, coreCols[i], scopes[i], stored);
        if (i && coreCols[i].size() != coreCols[0].size())
            fail("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of "
                 "expressions in their target lists.");
    }
    cols = coreCols[0];
    for (size_t i = 1; i < s.cores.size(); ++i)
        for (size_t k = 0; k < cols.size(); ++k) {
            const std::string nm = cols[k].name;
            cols[k] = mergeType(cols[k], coreCols[i][k]);
            cols[k].name = nm;
        }
    const bool single = s.cores.size() == 1;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i)
            out += " " + s.ops[i - 1] + " ";
        if (!single && s.cores[i].top)
            out += "SELECT * FROM (" + coreSql[i] + " LIMIT " + expr(s.cores[i].top, Scope{}).sql + ")";
        else
            out += coreSql[i];
    }
    if (!s.orderBy.empty()) {
        out += " ORDER BY ";
        Scope byScope = single ? scopes[0] : Scope{};
        if (!single)
            byScope.outer = outer;
        const bool distinct = single && s.cores[0].distinct;
        for (size_t i = 0; i < s.orderBy.size(); ++i) {
            const Expr* k = s.orderBy[i].first;
            Typed t;
            const bool alias = k->kind == Expr::Kind::Column && k->parts.empty()
                               && std::any_of(cols.begin(), cols.end(),
                                              [&](const ColumnInfo& c) { return equalsNoCase(c.name, k->text); });
            if (k->kind == Expr::Kind::Number) {
                // SQL Server's messages, not SQLite's "ORDER BY term out of range".
                if (k->text.find_first_of(".eE") != std::string::npos)
                    fail("A constant expression was encountered in the ORDER BY list, position "
                         + std::to_string(i + 1) + ".");
                const std::optional<long long> n = detail::parseInt(k->text);
                if (!n || *n < 1 || static_cast<size_t>(*n) > cols.size())
                    fail("The ORDER BY position number " + k->text
                         + " is out of range of the number of items in the select list.");
                t = {k->text, typeOf(SqlType::Int)};
            } else if (k->kind == Expr::Kind::Column && k->parts.empty() && (!single || !resolvesIn(k, byScope))) {
                bool found = false;
                for (const ColumnInfo& c : cols)
                    if (equalsNoCase(c.name, k->text)) {
                        t = {quoteName(c.name), c};
                        found = true;
                        break;
                    }
                if (!found)
                    fail("Invalid column name '" + k->text + "'.");
            } else {
                if (!single)
                    fail("ORDER BY items must appear in the select list if the statement contains a UNION, "
                         "INTERSECT or EXCEPT operator.");
                t = expr(k, byScope);
                if (!alias)
                    refuseUngroupedOrderBy(s.cores[0], k, byScope);
                if (distinct && !alias
                    && std::find(byScope.itemSql.begin(), byScope.itemSql.end(), t.sql) == byScope.itemSql.end())
                    fail("ORDER BY items must appear in the select list if SELECT DISTINCT is specified.");
            }
            out += (i ? ", " : "") + t.sql + (isText(t.type) ? " COLLATE TSQL" : "")
                   + (s.orderBy[i].second ? " DESC" : "");
        }
    }
    if (single && s.cores[0].top)
        out += " LIMIT " + expr(s.cores[0].top, outer ? *outer : Scope{}).sql;
    ctes_.resize(ctesBefore);
    return out;
}

const Select& Emitter::nested(const Select& s)
{
    if (!s.orderBy.empty() && !(s.cores.size() == 1 && s.cores[0].top))
        fail("The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and common "
             "table expressions, unless TOP, OFFSET or FOR XML is also specified.");
    return s;
}

std::string Emitter::core(const Core& c, const Scope* outer, std::vector<ColumnInfo>& cols, Scope& scope,
                 const std::vector<ColumnInfo>* stored)
{
    scope.outer = outer;
    if (!c.topOption.empty())
        unsupported("TOP " + c.topOption);
    if (c.into)
        unsupported("SELECT ... INTO");
    std::string from;
    for (const TableSource& t : c.from) {
        std::string piece;
        SourceColumns src;
        if (t.join == "RIGHT JOIN" || t.join == "FULL JOIN")
            unsupported(t.join);
        if (t.variable)
            unsupported("table variables");
        if (t.function)
            unsupported("table-valued functions");
        if (t.derived) {
            std::vector<ColumnInfo> dcols;
            piece = "(" + select(nested(*t.derived), outer, dcols) + ")";
            for (const ColumnInfo& d : dcols)
                if (d.name.empty())
                    fail("No column name was specified for column of '" + t.alias + "'.");
            src = {t.alias, piece, dcols, t.alias};
        } else {
            std::optional<Resolved> r = resolveObject(t.name);
            if (!r)
                fail("Invalid object name '" + join(t.name) + "'.");
            src = {t.alias.empty() ? r->exposed : t.alias, r->sqlite, r->cols, join(t.name)};
            piece = r->sqlite;
        }
        for (const SourceColumns& other : scope.sources)
            if (equalsNoCase(other.exposed, src.exposed))
                fail("The correlation name '" + src.exposed + "' is specified multiple times in a FROM clause.");
        piece += " AS " + quoteName(src.exposed);
        scope.sources.push_back(src);
        if (!t.join.empty())
            from += t.join == "," ? ", " : " " + t.join + " ";
        from += piece;
        if (t.on)
            from += " ON " + condition(t.on, scope);
    }
    std::string out = "SELECT ";
    if (c.distinct)
        out += "DISTINCT ";
    size_t n = 0;
    auto addItem = [&](const Typed& v, const std::string& nm) {
        std::string sql = v.sql;
        ColumnInfo t = v.type;
        if (stored) {
            if (n >= stored->size())
                fail("The select list for the INSERT statement contains more items than the insert list. The "
                     "number of SELECT values must match the number of INSERT columns.");
            sql = storedValue(v, (*stored)[n]);
            t = (*stored)[n];
        }
        t.name = nm;
        scope.itemSql.push_back(v.sql);
        out += (n ? ", " : "") + sql + " AS " + quoteName(nm);
        cols.push_back(t);
        ++n;
    };
    for (const SelectItem& item : c.items) {
        if (item.star) {
            bool any = false;
            for (const SourceColumns& src : scope.sources) {
                if (!item.starQualifier.empty() && !equalsNoCase(src.exposed, item.starQualifier))
                    continue;
                any = true;
                for (const ColumnInfo& col : src.cols)
                    addItem({quoteName(src.exposed) + "." + quoteName(col.name), col}, col.name);
            }
            if (!any)
                fail("The object or alias '" + item.starQualifier + "' does not exist.");
            continue;
        }
        if (!item.assignTo.empty()) {
            assignments_.push_back(item.assignTo);
            addItem(expr(item.expr, scope), "");
            continue;
        }
        Typed v = expr(item.expr, scope);
        std::string nm = item.hasAlias ? item.alias
                                       : (item.expr->kind == Expr::Kind::Column ? item.expr->text : std::string());
        addItem(v, nm);
    }
    if (stored && n != stored->size())
        fail("There are more columns in the INSERT statement than values specified in the VALUES clause. The "
             "number of values in the VALUES clause must match the number of columns specified in the INSERT "
             "statement.");
    if (!from.empty())
        out += " FROM " + from;
    if (c.where)
        out += " WHERE " + condition(c.where, scope);
    if (!c.groupBy.empty()) {
        out += " GROUP BY ";
        for (size_t i = 0; i < c.groupBy.size(); ++i) {
            Typed k = expr(c.groupBy[i], scope);
            out += (i ? ", " : "") + k.sql + (isText(k.type) ? " COLLATE TSQL" : "");
        }
    }
    if (c.having)
        out += " HAVING " + condition(c.having, scope);
    refuseUngrouped(c, scope);
    return out;
}

} // namespace hospitaldb::tsql::script
