// The client's text through the one grammar, lowered to what the binder of
// client statements reads. The grammar takes every valid construct; here the
// ones the program never sends are refused, each with the words the client has
// always been given. Of several errors the one standing first in the text is
// raised, as a reader going left to right meets it: so the refusals are
// looked for in every node the grammar built, which after a syntax error are
// the nodes it had built up to there.
#include "hospitaldb/tsql/bind/ClientStatement.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace hospitaldb::tsql::detail {

namespace {

namespace S = script;

bool isWhole(std::string_view number) { return number.find_first_of(".eE") == std::string_view::npos; }

bool isWholeLiteral(const S::Expr* e)
{
    return e && e->kind == S::Expr::Kind::Number && !e->signedLiteral && isWhole(e->text);
}

// The first error of a text, by where it stands.
class Refusals {
public:
    explicit Refusals(size_t limit = std::numeric_limits<size_t>::max()) : limit_(limit) {}

    void refuse(size_t pos, std::string message)
    {
        if (pos >= limit_ || (pending_ && pos >= pos_))
            return;
        pending_ = true;
        pos_ = pos;
        message_ = std::move(message);
    }
    void unsupportedAt(size_t pos, std::string_view construct) { refuse(pos, unsupportedMessage(construct)); }
    void syntaxAt(size_t pos, std::string_view near)
    {
        refuse(pos, "Incorrect syntax near '" + std::string(near) + "'.");
    }
    void raise() const
    {
        if (pending_)
            throw Error(message_);
    }

    // What every node the grammar built refuses of itself.
    void scan(const S::Parser& tree)
    {
        for (size_t i = 0; i < tree.statements.size(); ++i)
            statement(tree.statements[i]);
        for (size_t i = 0; i < tree.selects.size(); ++i) {
            select(tree.selects[i]);
            for (const S::Core& c : tree.selects[i].cores)
                core(c);
        }
        for (size_t i = 0; i < tree.exprs.size(); ++i)
            expr(tree.exprs[i]);
    }

private:
    size_t limit_;
    bool pending_ = false;
    size_t pos_ = 0;
    std::string message_;

    void fourParts(const std::vector<std::string>& name, size_t pos)
    {
        if (name.size() > 3)
            unsupportedAt(pos, "a four-part (linked server) name");
    }

    void statement(const S::Statement& st)
    {
        switch (st.kind) {
        case S::Statement::Kind::Other:
            // Nothing after the first word was read: it alone decides.
            if (st.word == "(")
                unsupportedAt(st.pos, "a parenthesised query");
            else if (st.word == "@")
                unsupportedAt(st.pos, "variables");
            else
                unsupportedAt(st.pos, "the " + st.word + " statement");
            return;
        case S::Statement::Kind::Select:
            if (st.word == "WITH")
                unsupportedAt(st.pos, "the WITH statement");
            return;
        case S::Statement::Kind::Use:
            return;
        case S::Statement::Kind::Call:
        case S::Statement::Kind::ObjectAlone:
            if (st.exec)
                unsupportedAt(st.pos, "EXEC (procedures are called by name alone)");
            fourParts(st.target, st.targetPos);
            for (const S::CallArgument& a : st.arguments) {
                if (!a.name.empty() || a.kind == S::CallArgument::Kind::Variable)
                    unsupportedAt(a.pos, "variables as procedure arguments");
                else if (a.kind == S::CallArgument::Kind::Default)
                    unsupportedAt(a.pos, "DEFAULT as a procedure argument");
            }
            return;
        case S::Statement::Kind::Insert:
            fourParts(st.target, st.targetPos);
            if (st.source == "SELECT" || st.source == "WITH")
                unsupportedAt(st.valuesPos, "INSERT ... SELECT");
            else if (!st.columnList && st.source == "VALUES")
                unsupportedAt(st.valuesPos, "INSERT without a column list");
            else if (!st.columnList && st.source == "DEFAULT")
                unsupportedAt(st.valuesPos, "INSERT ... DEFAULT VALUES");
            else if (st.source == "DEFAULT")
                syntaxAt(st.valuesPos, "DEFAULT");
            return;
        case S::Statement::Kind::Update:
            if (st.topPos)
                unsupportedAt(st.topPos, "UPDATE TOP");
            fourParts(st.target, st.targetPos);
            if (st.hinted && !st.readPastHints)
                syntaxAt(st.hintPos, "WITH");
            for (size_t i = 0; i < st.setValues.size(); ++i) {
                const size_t at = st.setValues[i]->pos;
                if (st.setColumns[i].size() > 3)
                    unsupportedAt(at, "a four-part (linked server) name");
                else if (st.setColumns[i].size() > 2)
                    syntaxAt(at, "=");
                if (!st.setOperators[i].empty())
                    syntaxAt(at, st.setOperators[i]);
            }
            if (st.fromPos)
                unsupportedAt(st.fromPos, "UPDATE ... FROM");
            return;
        case S::Statement::Kind::Delete:
            if (st.topPos)
                unsupportedAt(st.topPos, "DELETE TOP");
            fourParts(st.target, st.targetPos);
            if (st.hinted && !st.readPastHints)
                syntaxAt(st.hintPos, "WITH");
            if (st.fromPos)
                unsupportedAt(st.fromPos, "DELETE ... FROM");
            return;
        }
    }

    void select(const S::Select& s)
    {
        for (size_t i = 0; i < s.ops.size(); ++i)
            if (s.ops[i] != "UNION ALL")
                unsupportedAt(s.opPos[i], s.ops[i] == "UNION" ? "UNION without ALL" : s.ops[i]);
        if (!s.clause.empty())
            unsupportedAt(s.clausePos, s.clause + " clause");
    }

    void core(const S::Core& c)
    {
        if (c.distinct)
            unsupportedAt(c.distinctPos, "DISTINCT");
        if (c.topPos) {
            if (!isWholeLiteral(c.top))
                unsupportedAt(c.topPos, "TOP with anything but a whole number");
            else if (!parseInt(c.top->text))
                syntaxAt(c.topPos, c.afterTop);
            if (!c.topOption.empty())
                unsupportedAt(c.topOptionPos, "TOP " + c.topOption);
        }
        for (const S::SelectItem& item : c.items) {
            if (!item.assignTo.empty())
                unsupportedAt(item.pos, "variables");
            if (item.aliasFirst)
                unsupportedAt(item.pos, "alias = expression in a select list");
        }
        if (c.into)
            unsupportedAt(c.intoPos, "SELECT ... INTO");
        for (const S::TableSource& t : c.from)
            table(t);
        if (c.groupPos)
            unsupportedAt(c.groupPos, "GROUP BY");
        if (c.havingPos)
            unsupportedAt(c.havingPos, "HAVING");
    }

    void table(const S::TableSource& t)
    {
        if (t.join == ",")
            unsupportedAt(t.joinPos, "a comma-separated FROM list");
        else if (t.join == "RIGHT JOIN" || t.join == "FULL JOIN" || t.join == "CROSS JOIN")
            unsupportedAt(t.joinPos, t.join);
        if (t.derived)
            unsupportedAt(t.pos, "a derived table");
        else if (t.variable)
            unsupportedAt(t.pos, "table variables");
        else if (t.function)
            unsupportedAt(t.pos, "table-valued functions");
        fourParts(t.name, t.pos);
        if (t.hinted && !t.readPastHints)
            unsupportedAt(t.hintPos, "table hints");
    }

    void expr(const S::Expr& e)
    {
        using K = S::Expr::Kind;
        switch (e.kind) {
        case K::Variable:
            if (e.text.size() > 1 && e.text[1] == '@')
                unsupportedAt(e.pos, "system functions (" + e.text + ")");
            else
                unsupportedAt(e.pos, "variables");
            return;
        case K::Column:
            if (e.parts.size() > 2)
                unsupportedAt(e.pos, "a four-part (linked server) name");
            else if (e.parts.size() == 2)
                unsupportedAt(e.pos, "a column name with more than two parts");
            return;
        case K::Call:
            call(e);
            return;
        case K::Cast:
            cast(e);
            return;
        case K::Unary:
            if (e.text == "~")
                unsupportedAt(e.pos, "bitwise operators");
            return;
        case K::Binary:
            if (e.text == "&" || e.text == "|" || e.text == "^")
                unsupportedAt(e.pos, "bitwise operators");
            return;
        case K::Like:
            if (e.escapePos)
                unsupportedAt(e.escapePos, "LIKE ... ESCAPE");
            return;
        case K::Between:
            unsupportedAt(e.pos, "BETWEEN");
            return;
        case K::In:
            unsupportedAt(e.pos, "IN");
            return;
        case K::Exists:
            unsupportedAt(e.pos, "EXISTS");
            return;
        case K::Subquery:
            unsupportedAt(e.pos, "subqueries");
            return;
        default:
            return;
        }
    }

    void call(const S::Expr& e)
    {
        if (e.text == "@@TRANCOUNT") {
            unsupportedAt(e.pos, "system functions (@@TRANCOUNT)");
            return;
        }
        fourParts(e.parts, e.pos);
        if (e.parts.size() > 1) { // a user function: none of an aggregate's forms
            if (e.distinct)
                syntaxAt(e.distinctPos, "DISTINCT");
            if (e.windowed)
                syntaxAt(e.overPos, "OVER");
            return;
        }
        if (S::isReservedWord(e.parts[0])) // LEFT(...), RIGHT(...)
            unsupportedAt(e.pos, "function " + e.text + "()");
        if (e.text == "DATEPART" && !e.args.empty() && e.args[0]->unit
            && !datePartFromName(e.args[0]->text))
            unsupportedAt(e.args[0]->pos, "DATEPART(" + e.args[0]->text + ", ...)");
        if (e.distinct)
            unsupportedAt(e.distinctPos, "DISTINCT in an aggregate");
        if (e.overPos)
            unsupportedAt(e.overPos, "window functions");
    }

    void cast(const S::Expr& e)
    {
        if (!e.convert) { // CAST(x AS type): AS is nothing a call's arguments hold
            if (e.asPos)
                syntaxAt(e.asPos, "AS");
            return;
        }
        if (e.tryCast)
            return;
        for (const std::string* n : {&e.typeLength, &e.typeScale})
            if (!n->empty() && !equalsNoCase(*n, "max") && !isWhole(*n))
                syntaxAt(e.pos, *n);
        if (const S::Expr* s = e.styleExpr; s && !isWholeLiteral(s)) {
            // The style is one number: "1 + 2" breaks off at the operator.
            const S::Expr* parent = nullptr;
            while (s->a && (s->kind == S::Expr::Kind::Binary || s->kind == S::Expr::Kind::Compare)) {
                parent = s;
                s = s->a;
            }
            if (parent && isWholeLiteral(s))
                syntaxAt(parent->pos, parent->text);
            else
                unsupportedAt(e.styleExpr->pos, "a CONVERT style that is not a whole number");
        }
    }
};

// The grammar's tree of a client text into the binder's, for a text with
// nothing refused in it.
class Lowering {
public:
    Lowering(Ast& ast, Refusals& refusals) : ast_(ast), refusals_(refusals) {}

    void run(const S::Statement& st)
    {
        Statement& out = ast_.statement;
        switch (st.kind) {
        case S::Statement::Kind::Other:
            break;
        case S::Statement::Kind::Select:
            out.kind = Statement::Kind::Select;
            for (const S::Core& c : st.select->cores)
                core(c, out.cores.emplace_back());
            for (const auto& [key, desc] : st.select->orderBy)
                out.orderBy.push_back({expr(key), desc});
            break;
        case S::Statement::Kind::Use:
            out.kind = Statement::Kind::Use;
            out.target.pos = st.targetPos;
            out.target.parts.push_back(st.target[0]);
            break;
        case S::Statement::Kind::Call:
        case S::Statement::Kind::ObjectAlone:
            out.kind = st.kind == S::Statement::Kind::Call ? Statement::Kind::Call : Statement::Kind::ObjectAlone;
            out.target = objectName(st.target, st.targetPos);
            for (const S::CallArgument& a : st.arguments)
                out.arguments.push_back(argument(a));
            break;
        case S::Statement::Kind::Insert:
            out.kind = Statement::Kind::Insert;
            out.target = objectName(st.target, st.targetPos);
            for (const std::string& c : st.columns)
                out.columns.push_back(c);
            for (const std::vector<S::Expr*>& row : st.rows) {
                std::vector<Expr*>& values = out.valueRows.emplace_back();
                for (const S::Expr* v : row)
                    values.push_back(expr(v));
            }
            break;
        case S::Statement::Kind::Update:
            update(st, out);
            break;
        case S::Statement::Kind::Delete:
            out.kind = Statement::Kind::Delete;
            out.target = objectName(st.target, st.targetPos);
            out.where = expr(st.where);
            break;
        }
        if (!st.trailingError.empty())
            refusals_.refuse(st.trailingPos, st.trailingError);
    }

private:
    Ast& ast_;
    Refusals& refusals_;

    Expr* node(Expr::Kind kind, size_t pos)
    {
        Expr& e = ast_.nodes.emplace_back();
        e.kind = kind;
        e.pos = pos;
        return &e;
    }

    static ObjectName objectName(const std::vector<std::string>& parts, size_t pos)
    {
        ObjectName name;
        name.pos = pos;
        for (const std::string& p : parts)
            name.parts.push_back(p);
        return name;
    }

    static Argument argument(const S::CallArgument& a)
    {
        Argument out;
        switch (a.kind) {
        case S::CallArgument::Kind::Text: out.kind = Argument::Kind::Text; break;
        case S::CallArgument::Kind::Number: out.kind = Argument::Kind::Number; break;
        case S::CallArgument::Kind::Null: out.kind = Argument::Kind::Null; return out;
        default: out.kind = Argument::Kind::Word; break;
        }
        out.text = a.text;
        return out;
    }

    void update(const S::Statement& st, Statement& out)
    {
        out.kind = Statement::Kind::Update;
        out.target = objectName(st.target, st.targetPos);
        std::vector<std::string_view> qualifiers;
        for (size_t i = 0; i < st.setColumns.size(); ++i) {
            const std::vector<std::string>& col = st.setColumns[i];
            out.columns.push_back(col.back());
            if (col.size() == 2)
                qualifiers.push_back(col.front());
            out.setValues.push_back(expr(st.setValues[i]));
        }
        out.where = expr(st.where);
        // SET t.col = ...: the qualifier must be the table itself, which is
        // known once the statement is read whole.
        const size_t end = st.trailingError.empty() ? std::numeric_limits<size_t>::max() : st.trailingPos;
        for (std::string_view q : qualifiers)
            if (!equalsNoCase(q, out.target.parts.back()))
                refusals_.refuse(end - 1, "The multi-part identifier \"" + std::string(q) + "\" could not be bound.");
    }

    void core(const S::Core& c, SelectCore& out)
    {
        if (c.top)
            out.top = parseInt(c.top->text).value_or(-1);
        for (const S::SelectItem& item : c.items) {
            SelectItem& o = out.items.emplace_back();
            if (item.star) {
                if (item.expr->parts.size() > 1) // a.b.*
                    refusals_.syntaxAt(item.expr->pos, "*");
                o.star = true;
                o.starQualifier = item.starQualifier;
                continue;
            }
            o.expr = expr(item.expr);
            o.hasAlias = item.hasAlias;
            o.alias = item.alias;
        }
        for (const S::TableSource& t : c.from) {
            TableRef& ref = out.from.emplace_back();
            ref.leftJoin = t.join == "LEFT JOIN";
            ref.name = objectName(t.name, t.pos);
            ref.alias = t.alias;
            ref.on = expr(t.on);
        }
        out.where = expr(c.where);
    }

    Expr* expr(const S::Expr* e)
    {
        if (!e)
            return nullptr;
        using K = S::Expr::Kind;
        switch (e->kind) {
        case K::String:
            return text(Expr::Kind::String, e);
        case K::Number:
            return text(Expr::Kind::Number, e);
        case K::Column: {
            Expr* out = text(Expr::Kind::Column, e);
            if (e->parts.size() == 1)
                out->qualifier = e->parts[0];
            return out;
        }
        case K::Star: // anywhere but a select list or COUNT(*)
            refusals_.syntaxAt(e->pos, "*");
            return node(Expr::Kind::Null, e->pos);
        case K::Call:
            return call(e);
        case K::Cast:
            return cast(e);
        case K::Unary:
            return joined(Expr::Kind::Negate, e);
        case K::Binary:
            return joined(Expr::Kind::Arith, e);
        case K::Compare:
            return joined(Expr::Kind::Compare, e);
        case K::And:
            return joined(Expr::Kind::And, e);
        case K::Or:
            return joined(Expr::Kind::Or, e);
        case K::Not:
            return joined(Expr::Kind::Not, e);
        case K::Like: {
            Expr* out = joined(Expr::Kind::Like, e);
            out->negated = e->negated;
            return out;
        }
        case K::IsNull: {
            Expr* out = joined(Expr::Kind::IsNull, e);
            out->negated = e->negated;
            return out;
        }
        case K::Case: {
            Expr* out = node(Expr::Kind::Case, e->pos);
            out->a = expr(e->a);
            for (const S::Expr* w : e->args)
                out->args.push_back(expr(w));
            out->elseExpr = expr(e->c);
            return out;
        }
        default: // refused: Null, Variable, Between, In, Exists, Subquery
            return node(Expr::Kind::Null, e->pos);
        }
    }

    Expr* text(Expr::Kind kind, const S::Expr* e)
    {
        Expr* out = node(kind, e->pos);
        out->text = e->text;
        return out;
    }

    Expr* joined(Expr::Kind kind, const S::Expr* e)
    {
        Expr* out = node(kind, e->pos);
        out->text = e->text;
        out->a = expr(e->a);
        out->b = expr(e->b);
        return out;
    }

    Expr* call(const S::Expr* e)
    {
        Expr* out = node(Expr::Kind::Call, e->pos);
        out->text = e->parts.back();
        if (e->parts.size() > 1) {
            for (const std::string& p : e->parts)
                out->nameParts.push_back(p);
        } else if (e->text == "DATEPART") {
            out->kind = Expr::Kind::DatePart;
            if (!e->args.empty() && e->args[0]->unit)
                if (const std::optional<DatePart> p = datePartFromName(e->args[0]->text))
                    out->datePart = static_cast<int>(*p);
            if (e->args.size() == 2)
                out->a = expr(e->args[1]);
            else
                refusals_.syntaxAt(e->args.size() > 2 ? e->args[2]->pos : e->pos, ",");
            return out;
        } else if (e->text == "COUNT" && !e->args.empty() && e->args[0]->kind == S::Expr::Kind::Star) {
            out->star = true;
            if (e->args.size() > 1)
                refusals_.syntaxAt(e->args[1]->pos, ",");
            return out;
        }
        for (const S::Expr* a : e->args) {
            if (a->unit) { // DATEADD(day, ...): the unit reads as a name
                out->args.push_back(text(Expr::Kind::Column, a));
                continue;
            }
            out->args.push_back(expr(a));
        }
        return out;
    }

    Expr* cast(const S::Expr* e)
    {
        if (!e->convert)
            return expr(e->a);
        if (e->tryCast) { // TRY_CONVERT(type, x): a call like any other
            Expr* out = node(Expr::Kind::Call, e->pos);
            out->text = "TRY_CONVERT";
            Expr* type = node(Expr::Kind::Column, e->pos);
            type->text = e->typeName;
            out->args.push_back(type);
            out->args.push_back(expr(e->a));
            if (e->styleExpr)
                out->args.push_back(expr(e->styleExpr));
            return out;
        }
        Expr* out = node(Expr::Kind::Convert, e->pos);
        out->typeName = e->typeName;
        if (equalsNoCase(e->typeLength, "max"))
            out->length = -2;
        else if (!e->typeLength.empty())
            out->length = static_cast<int>(std::min<long long>(parseInt(e->typeLength).value_or(0), 8000));
        if (!e->typeScale.empty())
            out->scale = static_cast<int>(std::min<long long>(parseInt(e->typeScale).value_or(0), 38));
        out->a = expr(e->a);
        if (e->styleExpr)
            out->style = static_cast<int>(std::min<long long>(parseInt(e->styleExpr->text).value_or(-1), 100000));
        return out;
    }
};

} // namespace

std::string ObjectName::written() const
{
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += '.';
        s += parts[i];
    }
    return s;
}

void readClientText(std::string_view source, Ast& ast)
{
    ast.tree = std::make_unique<script::Parser>(tokenize(source, ast.decoded));
    const script::Statement* st = nullptr;
    try {
        st = ast.tree->clientText();
    } catch (const Error&) {
        // A refusal before the place the grammar stopped stands first.
        Refusals before(ast.tree->position());
        before.scan(*ast.tree);
        before.raise();
        throw;
    }
    Refusals refusals;
    refusals.scan(*ast.tree);
    Lowering(ast, refusals).run(*st);
    refusals.raise();
}

} // namespace hospitaldb::tsql::detail
