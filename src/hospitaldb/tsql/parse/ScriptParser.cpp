#include "hospitaldb/tsql/parse/ScriptParser.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>

namespace hospitaldb::tsql::script {

bool Parser::isWord(const Token& t, std::string_view w) const
{
    return t.kind == Token::Kind::Name && equalsNoCase(t.text, w);
}

bool Parser::acceptWord(std::string_view w)
{
    if (!peekWord(w))
        return false;
    ++i_;
    return true;
}

bool Parser::acceptOp(std::string_view op)
{
    if (!peekOp(op))
        return false;
    ++i_;
    return true;
}

[[noreturn]] void Parser::syntax() const
{
    const Token& t = peek();
    if (t.kind == Token::Kind::End)
        fail("Incorrect syntax near the end of the batch.");
    fail("Incorrect syntax near '" + std::string(t.text) + "'.");
}

void Parser::expectWord(std::string_view w)
{
    if (!acceptWord(w))
        syntax();
}

void Parser::expectOp(std::string_view op)
{
    if (!acceptOp(op))
        syntax();
}

std::string Parser::name()
{
    const Token& t = peek();
    if (t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !kReserved.count(upper(t.text)))) {
        ++i_;
        return std::string(t.text);
    }
    syntax();
}

bool Parser::peekName(size_t k) const
{
    const Token& t = peek(k);
    return t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !kReserved.count(upper(t.text)));
}

std::vector<std::string> Parser::objectName()
{
    std::vector<std::string> parts;
    parts.push_back(name());
    while (peekOp(".")) {
        ++i_;
        if (peekOp(".")) {
            parts.emplace_back();
            continue;
        }
        parts.push_back(name());
    }
    return parts;
}

std::string Parser::typeDeclaration()
{
    std::string decl = name();
    if (acceptOp("(")) {
        decl += '(';
        if (acceptWord("max"))
            decl += "max";
        else {
            decl += std::string(number());
            if (acceptOp(","))
                decl += "," + std::string(number());
        }
        expectOp(")");
        decl += ')';
    }
    return decl;
}

std::string_view Parser::number()
{
    if (peek().kind != Token::Kind::Number)
        syntax();
    return next().text;
}

Expr* Parser::make(Expr::Kind k)
{
    Expr& e = exprs.emplace_back();
    e.kind = k;
    return &e;
}

Expr* Parser::chain(std::string_view word, Expr::Kind kind, Expr* (Parser::*operand)())
{
    Expr* l = (this->*operand)();
    while (acceptWord(word)) {
        Expr* e = make(kind);
        e->a = l;
        e->b = (this->*operand)();
        l = e;
    }
    return l;
}

Expr* Parser::notExpr()
{
    if (acceptWord("NOT")) {
        Expr* e = make(Expr::Kind::Not);
        e->a = notExpr();
        return e;
    }
    return predicate();
}

Expr* Parser::predicate()
{
    if (acceptWord("EXISTS")) {
        expectOp("(");
        Expr* e = make(Expr::Kind::Exists);
        e->sub = select();
        expectOp(")");
        return e;
    }
    Expr* l = additive();
    for (const char* op : {"=", "<>", "!=", "<=", ">=", "<", ">"}) {
        if (peekOp(op)) {
            ++i_;
            Expr* e = make(Expr::Kind::Compare);
            e->text = std::string_view(op) == "!=" ? "<>" : op;
            e->a = l;
            e->b = additive();
            return e;
        }
    }
    bool negated = false;
    if (peekWord("NOT") && (peekWord("LIKE", 1) || peekWord("IN", 1) || peekWord("BETWEEN", 1))) {
        ++i_;
        negated = true;
    }
    if (acceptWord("LIKE")) {
        Expr* e = make(Expr::Kind::Like);
        e->negated = negated;
        e->a = l;
        e->b = additive();
        if (acceptWord("ESCAPE"))
            unsupported("LIKE ... ESCAPE");
        return e;
    }
    if (acceptWord("BETWEEN")) {
        Expr* e = make(Expr::Kind::Between);
        e->negated = negated;
        e->a = l;
        e->b = additive();
        expectWord("AND");
        e->c = additive();
        return e;
    }
    if (acceptWord("IN")) {
        Expr* e = make(Expr::Kind::In);
        e->negated = negated;
        e->a = l;
        expectOp("(");
        if (peekWord("SELECT") || peekWord("WITH"))
            e->sub = select();
        else
            do
                e->args.push_back(expression());
            while (acceptOp(","));
        expectOp(")");
        return e;
    }
    if (negated)
        syntax();
    if (acceptWord("IS")) {
        Expr* e = make(Expr::Kind::IsNull);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->a = l;
        return e;
    }
    return l;
}

Expr* Parser::additive()
{
    Expr* l = multiplicative();
    for (;;) {
        std::string op;
        for (const char* o : {"+", "-", "&", "|", "^"})
            if (peekOp(o))
                op = o;
        if (op.empty())
            return l;
        ++i_;
        if (op == "|" && peekOp("|"))
            syntax(); // SQLite's concatenation; T-SQL has none
        Expr* e = make(Expr::Kind::Binary);
        e->text = op;
        e->a = l;
        e->b = multiplicative();
        l = e;
    }
}

Expr* Parser::multiplicative()
{
    Expr* l = unary();
    for (;;) {
        std::string op;
        for (const char* o : {"*", "/", "%"})
            if (peekOp(o))
                op = o;
        if (op.empty())
            return l;
        ++i_;
        Expr* e = make(Expr::Kind::Binary);
        e->text = op;
        e->a = l;
        e->b = unary();
        l = e;
    }
}

Expr* Parser::unary()
{
    if (acceptOp("-")) {
        Expr* inner = unary();
        if (inner->kind == Expr::Kind::Number) {
            inner->text = "-" + inner->text;
            return inner;
        }
        Expr* e = make(Expr::Kind::Unary);
        e->text = "-";
        e->a = inner;
        return e;
    }
    if (acceptOp("+"))
        return unary();
    if (acceptOp("~")) {
        Expr* e = make(Expr::Kind::Unary);
        e->text = "~";
        e->a = unary();
        return e;
    }
    return primary();
}

Expr* Parser::primary()
{
    const Token t = peek();
    switch (t.kind) {
    case Token::Kind::String: {
        ++i_;
        Expr* e = make(Expr::Kind::String);
        e->text = std::string(t.text);
        return e;
    }
    case Token::Kind::Number: {
        ++i_;
        Expr* e = make(Expr::Kind::Number);
        e->text = std::string(t.text);
        return e;
    }
    case Token::Kind::Variable: {
        ++i_;
        if (equalsNoCase(t.text, "@@TRANCOUNT")) {
            Expr* e = make(Expr::Kind::Call);
            e->text = "@@TRANCOUNT";
            e->parts = {e->text};
            return e;
        }
        if (t.text.size() > 2 && t.text[1] == '@') {
            // @@ROWCOUNT, @@ERROR, ...: none of this version's objects reads them.
            unsupported(std::string(t.text));
        }
        Expr* e = make(Expr::Kind::Variable);
        e->text = std::string(t.text);
        return e;
    }
    case Token::Kind::Op:
        if (t.text == "(") {
            ++i_;
            if (peekWord("SELECT") || peekWord("WITH")) {
                Expr* e = make(Expr::Kind::Subquery);
                e->sub = select();
                expectOp(")");
                return e;
            }
            Expr* e = expression();
            expectOp(")");
            return e;
        }
        if (t.text == "*") {
            ++i_;
            return make(Expr::Kind::Star);
        }
        syntax();
    case Token::Kind::Name:
    case Token::Kind::Quoted:
        break;
    case Token::Kind::End:
        syntax();
    }
    if (t.kind == Token::Kind::Name) {
        if (acceptWord("NULL"))
            return make(Expr::Kind::Null);
        if (acceptWord("CASE"))
            return caseExpr();
        if ((peekWord("CAST") || peekWord("TRY_CAST")) && peekOp("(", 1)) {
            Expr* e = make(Expr::Kind::Cast);
            e->tryCast = peekWord("TRY_CAST");
            i_ += 2;
            e->a = expression();
            expectWord("AS");
            e->typeDecl = typeDeclaration();
            expectOp(")");
            return e;
        }
        if ((peekWord("CONVERT") || peekWord("TRY_CONVERT")) && peekOp("(", 1)) {
            Expr* e = make(Expr::Kind::Cast);
            e->tryCast = peekWord("TRY_CONVERT");
            i_ += 2;
            e->typeDecl = typeDeclaration();
            expectOp(",");
            e->a = expression();
            if (acceptOp(","))
                e->style = std::stoi(std::string(number()));
            expectOp(")");
            return e;
        }
        if (kReserved.count(upper(t.text)) && !peekOp("(", 1))
            syntax();
    }
    // A column (a.b.c), a function call (name(...), DB.dbo.fn(...)).
    std::vector<std::string> parts;
    parts.push_back(std::string(next().text));
    while (peekOp(".")) {
        ++i_;
        if (peekOp("*")) { // t.*
            ++i_;
            Expr* e = make(Expr::Kind::Star);
            e->parts = parts;
            return e;
        }
        if (peekOp(".")) {
            parts.emplace_back();
            continue;
        }
        parts.push_back(name());
    }
    if (peekOp("(")) {
        ++i_;
        Expr* e = make(Expr::Kind::Call);
        e->parts = parts;
        e->text = upper(parts.back());
        if (parts.size() == 1 && (e->text == "DATEPART" || e->text == "DATEADD" || e->text == "DATEDIFF")) {
            Expr* unit = make(Expr::Kind::String);
            unit->text = name();
            e->args.push_back(unit);
            expectOp(",");
        }
        if (!peekOp(")")) {
            if (acceptWord("DISTINCT"))
                e->distinct = true;
            do
                e->args.push_back(peekOp("*") ? (++i_, make(Expr::Kind::Star)) : expression());
            while (acceptOp(","));
        }
        expectOp(")");
        if (acceptWord("OVER"))
            over(e);
        return e;
    }
    Expr* e = make(Expr::Kind::Column);
    e->text = parts.back();
    parts.pop_back();
    e->parts = parts;
    return e;
}

void Parser::over(Expr* e)
{
    e->windowed = true;
    expectOp("(");
    if (acceptWord("PARTITION")) {
        expectWord("BY");
        do
            e->partitionBy.push_back(expression());
        while (acceptOp(","));
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        do {
            Expr* k = expression();
            bool desc = acceptWord("DESC");
            if (!desc)
                acceptWord("ASC");
            e->windowOrder.emplace_back(k, desc);
        } while (acceptOp(","));
    }
    // The frame as written: ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW
    int depth = 0;
    while (!atEnd() && !(depth == 0 && peekOp(")"))) {
        const Token& k = next();
        if (k.kind != Token::Kind::Name && k.kind != Token::Kind::Number)
            syntax();
        e->frame += (e->frame.empty() ? "" : " ") + upper(k.text);
    }
    expectOp(")");
}

Expr* Parser::caseExpr()
{
    Expr* e = make(Expr::Kind::Case);
    if (!peekWord("WHEN"))
        e->a = expression();
    while (acceptWord("WHEN")) {
        e->args.push_back(expression());
        expectWord("THEN");
        e->args.push_back(expression());
    }
    if (e->args.empty())
        syntax();
    if (acceptWord("ELSE"))
        e->c = expression();
    expectWord("END");
    return e;
}

Select* Parser::select()
{
    Select& s = selects.emplace_back();
    if (acceptWord("WITH"))
        ctes(s);
    s.cores.push_back(core());
    for (;;) {
        if (acceptWord("UNION"))
            s.ops.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
        else if (acceptWord("EXCEPT"))
            s.ops.push_back("EXCEPT");
        else if (acceptWord("INTERSECT"))
            s.ops.push_back("INTERSECT");
        else
            break;
        s.cores.push_back(core());
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        do {
            Expr* k = expression();
            bool desc = acceptWord("DESC");
            if (!desc)
                acceptWord("ASC");
            s.orderBy.emplace_back(k, desc);
        } while (acceptOp(","));
    }
    if (peekWord("LIMIT") || peekWord("OFFSET"))
        syntax();
    return &s;
}

void Parser::ctes(Select& s)
{
    do {
        Cte c;
        c.name = name();
        if (acceptOp("(")) {
            do
                c.columns.push_back(name());
            while (acceptOp(","));
            expectOp(")");
        }
        expectWord("AS");
        expectOp("(");
        c.select = select();
        expectOp(")");
        s.ctes.push_back(std::move(c));
    } while (acceptOp(","));
}

Core Parser::core()
{
    Core c;
    if (acceptOp("(")) { // (SELECT ...) in a union: not used
        syntax();
    }
    expectWord("SELECT");
    if (acceptWord("DISTINCT"))
        c.distinct = true;
    else
        acceptWord("ALL");
    if (acceptWord("TOP")) {
        if (acceptOp("(")) {
            c.top = expression();
            expectOp(")");
        } else {
            c.top = make(Expr::Kind::Number);
            c.top->text = std::string(number());
        }
        if (peekWord("PERCENT") || peekWord("WITH"))
            syntax();
    }
    do
        c.items.push_back(selectItem());
    while (acceptOp(","));
    if (acceptWord("INTO"))
        unsupported("SELECT ... INTO");
    if (acceptWord("FROM"))
        fromList(c.from);
    if (acceptWord("WHERE"))
        c.where = expression();
    if (acceptWord("GROUP")) {
        expectWord("BY");
        do
            c.groupBy.push_back(expression());
        while (acceptOp(","));
    }
    if (acceptWord("HAVING"))
        c.having = expression();
    return c;
}

SelectItem Parser::selectItem()
{
    SelectItem item;
    if (peek().kind == Token::Kind::Variable && peekOp("=", 1)) {
        item.assignTo = std::string(next().text);
        ++i_;
        item.expr = expression();
        return item;
    }
    // alias = expression
    if (peekName() && peekOp("=", 1) && !peekOp(".", 1)) {
        item.alias = name();
        item.hasAlias = true;
        ++i_;
        item.expr = expression();
        return item;
    }
    item.expr = expression();
    if (item.expr->kind == Expr::Kind::Star) {
        item.star = true;
        item.starQualifier = item.expr->parts.empty() ? "" : item.expr->parts.back();
        return item;
    }
    if (acceptWord("AS")) {
        if (peek().kind == Token::Kind::String)
            item.alias = std::string(next().text);
        else
            item.alias = name();
        item.hasAlias = true;
    } else if (peekName()) {
        item.alias = name();
        item.hasAlias = true;
    }
    return item;
}

void Parser::fromList(std::vector<TableSource>& out)
{
    out.push_back(tableSource(""));
    for (;;) {
        std::string join;
        if (acceptOp(","))
            join = ",";
        else if (acceptWord("JOIN"))
            join = "JOIN";
        else if (peekWord("INNER") && peekWord("JOIN", 1)) {
            i_ += 2;
            join = "JOIN";
        } else if (peekWord("LEFT")) {
            ++i_;
            acceptWord("OUTER");
            expectWord("JOIN");
            join = "LEFT JOIN";
        } else if (peekWord("CROSS") && peekWord("JOIN", 1)) {
            i_ += 2;
            join = "CROSS JOIN";
        } else if (peekWord("RIGHT") || peekWord("FULL") || peekWord("CROSS")) {
            syntax();
        } else
            break;
        TableSource s = tableSource(join);
        if (join == "JOIN" || join == "LEFT JOIN") {
            expectWord("ON");
            s.on = expression();
        }
        out.push_back(std::move(s));
    }
}

TableSource Parser::tableSource(std::string join)
{
    TableSource s;
    s.join = std::move(join);
    if (acceptOp("(")) {
        s.derived = select();
        expectOp(")");
    } else {
        s.name = objectName();
    }
    if (acceptWord("AS"))
        s.alias = name();
    else if (peekName())
        s.alias = name();
    if (s.derived && s.alias.empty())
        syntax();
    if (peekWord("WITH") && peekOp("(", 1)) { // table hints: locks are the server's own affair here
        i_ += 2;
        while (!atEnd() && !peekOp(")"))
            ++i_;
        expectOp(")");
    }
    return s;
}

} // namespace hospitaldb::tsql::script
