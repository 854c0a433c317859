#include "hospitaldb/scripts/ViewBinding.h"
#include "hospitaldb/scripts/ScriptEvaluator.h"

#include <set>

namespace hospitaldb::scripts {

using namespace tsql::script;
using batch::raise;

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ".") + p;
    return out;
}

// A source of a SELECT as the view binds it; `known` false where the
// catalogue cannot say what columns it has (nothing is refused through it).
struct Bound {
    std::string alias, table;
    bool known = false;
    std::vector<Column> columns;

    const Column* column(const std::string& name) const
    {
        for (const Column& c : columns)
            if (upperCase(c.name) == upperCase(name))
                return &c;
        return nullptr;
    }
};

// Names a select list may use that are no column.
bool builtIn(const std::string& name)
{
    static const std::set<std::string> words = {"CURRENT_TIMESTAMP", "CURRENT_USER", "SESSION_USER", "SYSTEM_USER",
                                                "USER"};
    return words.count(upperCase(name)) > 0;
}

class Binder {
public:
    Binder(const SourceLookup& lookup, std::string view, bool schemaBound)
        : lookup_(lookup), view_(std::move(view)), schemaBound_(schemaBound)
    {
    }

    // The columns of a query: its first SELECT's.
    std::vector<Column> select(const Select& s)
    {
        for (const Cte& c : s.ctes) {
            select(*c.select);
            ctes_.insert(upperCase(c.name));
        }
        std::vector<Column> first;
        for (size_t i = 0; i < s.cores.size(); ++i) {
            std::vector<Column> columns = core(s.cores[i]);
            if (i == 0)
                first = std::move(columns);
        }
        return first;
    }

    // A view's own columns: each named, once.
    void checkNames(const std::vector<Column>& columns)
    {
        std::set<std::string> seen;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.empty())
                raise(4511, "Create View or Function failed because no column name was specified for column "
                                + std::to_string(i + 1) + ".");
            if (!seen.insert(upperCase(columns[i].name)).second)
                raise(4506, "Column names in each view or function must be unique. Column name '" + columns[i].name
                                + "' in view or function '" + view_ + "' is specified more than once.");
        }
    }

private:
    const SourceLookup& lookup_;
    std::string view_;
    bool schemaBound_;
    std::set<std::string> ctes_;
    std::vector<std::vector<Bound>> levels_; // the sources in scope, the innermost SELECT's last

    std::vector<Column> core(const Core& c)
    {
        levels_.emplace_back();
        for (const TableSource& t : c.from) {
            Bound b = source(t); // a derived table's SELECT takes a level of its own meanwhile
            levels_.back().push_back(std::move(b));
        }
        for (const TableSource& t : c.from) {
            expr(t.on);
            for (const Expr* a : t.args)
                expr(a);
        }
        std::vector<Column> out;
        for (const SelectItem& item : c.items) {
            if (item.star || (item.expr && item.expr->kind == Expr::Kind::Star)) {
                const std::string q = item.expr && !item.expr->parts.empty() ? item.expr->parts.back()
                                                                               : item.starQualifier;
                for (const Bound& b : levels_.back())
                    if (q.empty() || upperCase(q) == upperCase(b.alias.empty() ? b.table : b.alias))
                        out.insert(out.end(), b.columns.begin(), b.columns.end());
                continue;
            }
            const Column* from = expr(item.expr);
            Column col;
            if (from)
                col = *from;
            col.name = item.hasAlias ? item.alias
                       : item.expr && item.expr->kind == Expr::Kind::Column ? item.expr->text
                                                                              : std::string();
            out.push_back(col);
        }
        expr(c.where);
        for (const Expr* g : c.groupBy)
            expr(g);
        expr(c.having);
        levels_.pop_back();
        return out;
    }

    Bound source(const TableSource& t)
    {
        Bound b;
        b.alias = t.alias;
        if (t.derived) {
            b.columns = select(*t.derived);
            b.known = true;
            return b;
        }
        if (t.function || t.variable || t.name.empty())
            return b;
        b.table = t.name.back();
        if (t.name.size() == 1 && ctes_.count(upperCase(t.name[0])))
            return b;
        if (schemaBound_ && (t.name.size() != 2 || t.name[0].empty()))
            raise(4512, "Cannot schema bind view '" + view_ + "' because name '" + joined(t.name)
                            + "' is invalid for schema binding. Names must be in two-part format and an object "
                              "cannot reference itself.");
        const std::optional<const Object*> found = lookup_(t.name);
        if (!found)
            return b;
        if (!*found || (*found)->type == 'P')
            raise(208, "Invalid object name '" + joined(t.name) + "'.");
        b.known = true;
        b.columns = (*found)->columns;
        return b;
    }

    // Checks every column an expression names; the column a plain reference names, if known.
    const Column* expr(const Expr* e)
    {
        if (!e)
            return nullptr;
        switch (e->kind) {
        case Expr::Kind::Column:
            return column(*e);
        case Expr::Kind::Star:
            return nullptr;
        default:
            break;
        }
        for (const Expr* x : {e->a, e->b, e->c, e->styleExpr})
            expr(x);
        for (const Expr* x : e->args)
            expr(x);
        for (const Expr* x : e->partitionBy)
            expr(x);
        for (const auto& [x, descending] : e->windowOrder)
            expr(x);
        if (e->sub)
            select(*e->sub);
        return nullptr;
    }

    const Column* column(const Expr& e)
    {
        if (!e.parts.empty()) {
            const std::string q = upperCase(e.parts.back());
            for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
                for (const Bound& b : *level) {
                    if (upperCase(b.alias.empty() ? b.table : b.alias) != q)
                        continue;
                    if (!b.known)
                        return nullptr;
                    if (const Column* c = b.column(e.text))
                        return c;
                    raise(207, "Invalid column name '" + e.text + "'.");
                }
            std::vector<std::string> all = e.parts;
            all.push_back(e.text);
            raise(4104, "The multi-part identifier \"" + joined(all) + "\" could not be bound.");
        }
        if (builtIn(e.text))
            return nullptr;
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
            bool unknown = false;
            for (const Bound& b : *level) {
                if (!b.known)
                    unknown = true;
                else if (const Column* c = b.column(e.text))
                    return c;
            }
            if (unknown)
                return nullptr; // a source the catalogue cannot see into may have it
        }
        raise(207, "Invalid column name '" + e.text + "'.");
    }
};

} // namespace

std::vector<Column> bindView(const Select& body, const SourceLookup& lookup, const std::string& view,
                             const std::vector<std::string>& names, bool schemaBound)
{
    Binder binder(lookup, view, schemaBound);
    std::vector<Column> columns = binder.select(body);
    if (!names.empty() && names.size() != columns.size()) {
        const bool fewer = columns.size() < names.size();
        raise(fewer ? 8159 : 8158, "'" + view + "' has " + (fewer ? "fewer" : "more")
                                       + " columns than were specified in the column list.");
    }
    for (size_t i = 0; i < names.size(); ++i)
        columns[i].name = names[i];
    binder.checkNames(columns);
    for (Column& c : columns) {
        c.id = 0;
        c.primaryKey = false;
        c.generated = false;
    }
    return columns;
}

} // namespace hospitaldb::scripts
