#include "hospitaldb/tsql/parse/Parser.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>

namespace hospitaldb::tsql::script {

namespace {

constexpr int kMaxDepth = 200;

} // namespace

bool isReservedWord(std::string_view w)
{
    // By length, lower case: a name is compared with the few words of its length.
    static constexpr std::string_view byLength[12] = {
        "",
        "",
        " as by go if in is on or",
        " add all and any asc end for not set top use",
        " case desc drop else exec from full goto into join left like null over proc then tran when with",
        " alter begin break check close cross fetch grant group inner merge order outer pivot print right"
        " throw union where while",
        " column commit create cursor delete escape except exists having insert option return select update values",
        " between cascade collate compute convert declare default execute foreign percent primary",
        " continue distinct function rollback",
        " intersect procedure raiserror",
        " constraint",
        " transaction"};
    const size_t n = w.size();
    if (n < 2 || n > 11)
        return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const std::string_view words = byLength[n];
    const char first = lower(w[0]);
    for (size_t at = 1; at < words.size(); at += n + 1) {
        const char* k = words.data() + at;
        if (k[0] != first)
            continue;
        size_t i = 1;
        while (i < n && k[i] == lower(w[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

Parser::DepthGuard::DepthGuard(int& d) : depth(d)
{
    if (++depth > kMaxDepth)
        fail("The statement is nested too deeply.");
}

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
    if (t.kind == Token::Kind::End) {
        if (!nameLastTokenAtEnd)
            fail("Incorrect syntax near the end of the batch.");
        detail::syntaxError(t_.size() >= 2 ? t_[t_.size() - 2].text : std::string_view());
    }
    detail::syntaxError(t.text);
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
    if (t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !isReservedWord(t.text))) {
        ++i_;
        return std::string(t.text);
    }
    if (t.kind == Token::Kind::Variable) // where only a name may stand
        unsupported("variables");
    syntax();
}

bool Parser::peekName(size_t k) const
{
    const Token& t = peek(k);
    return t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !isReservedWord(t.text));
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

Expr* Parser::make(Expr::Kind k) { return make(k, peek().pos); }

Expr* Parser::make(Expr::Kind k, size_t pos)
{
    Expr& e = exprs.emplace_back();
    e.kind = k;
    e.pos = pos;
    return &e;
}

Expr* Parser::expression()
{
    DepthGuard guard(depth_);
    return orExpr();
}

Expr* Parser::chain(std::string_view word, Expr::Kind kind, Expr* (Parser::*operand)())
{
    Expr* l = (this->*operand)();
    while (peekWord(word)) {
        Expr* e = make(kind, next().pos);
        e->a = l;
        e->b = (this->*operand)();
        l = e;
    }
    return l;
}

Expr* Parser::notExpr()
{
    DepthGuard guard(depth_);
    if (peekWord("NOT")) {
        Expr* e = make(Expr::Kind::Not, next().pos);
        e->a = notExpr();
        return e;
    }
    return predicate();
}

Expr* Parser::predicate()
{
    if (peekWord("EXISTS")) {
        Expr* e = make(Expr::Kind::Exists, next().pos);
        expectOp("(");
        e->sub = select();
        expectOp(")");
        return e;
    }
    Expr* l = additive();
    const Token& t = peek();
    for (const char* op : {"=", "<>", "!=", "<=", ">=", "<", ">", "!<", "!>"}) {
        if (isOp(t, op)) {
            ++i_;
            Expr* e = make(Expr::Kind::Compare, t.pos);
            const std::string_view o = op;
            e->text = o == "!=" ? "<>" : o == "!<" ? ">=" : o == "!>" ? "<=" : op;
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
    if (peekWord("LIKE")) {
        Expr* e = make(Expr::Kind::Like, t.pos);
        ++i_;
        e->negated = negated;
        e->a = l;
        e->b = additive();
        if (peekWord("ESCAPE")) {
            e->escapePos = next().pos;
            e->c = additive();
        }
        return e;
    }
    if (peekWord("BETWEEN")) {
        Expr* e = make(Expr::Kind::Between, next().pos);
        e->negated = negated;
        e->a = l;
        e->b = additive();
        expectWord("AND");
        e->c = additive();
        return e;
    }
    if (peekWord("IN")) {
        Expr* e = make(Expr::Kind::In, next().pos);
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
    if (peekWord("IS")) {
        Expr* e = make(Expr::Kind::IsNull, next().pos);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->a = l;
        return e;
    }
    return l;
}

// One level of binary operators, left to right: a - b + c is (a - b) + c.
Expr* Parser::operatorLevel(std::initializer_list<std::string_view> ops, Expr* (Parser::*operand)())
{
    Expr* l = (this->*operand)();
    for (;;) {
        const Token& t = peek();
        if (std::none_of(ops.begin(), ops.end(), [&](std::string_view op) { return isOp(t, op); }))
            return l;
        ++i_;
        Expr* e = make(Expr::Kind::Binary, t.pos);
        e->text = std::string(t.text);
        e->a = l;
        e->b = (this->*operand)();
        l = e;
    }
}

Expr* Parser::additive() { return operatorLevel({"+", "-", "&", "|", "^"}, &Parser::multiplicative); }

Expr* Parser::multiplicative() { return operatorLevel({"*", "/", "%"}, &Parser::unary); }

Expr* Parser::unary()
{
    DepthGuard guard(depth_);
    const Token& t = peek();
    if (isOp(t, "-") || isOp(t, "+")) {
        ++i_;
        if (peek().kind == Token::Kind::Number) { // a signed literal
            Expr* e = make(Expr::Kind::Number, t.pos);
            e->text = (t.text == "-" ? "-" : "") + std::string(next().text);
            e->signedLiteral = true;
            return e;
        }
        Expr* operand = unary();
        if (t.text == "+")
            return operand;
        Expr* e = make(Expr::Kind::Unary, t.pos);
        e->text = "-";
        e->a = operand;
        return e;
    }
    if (isOp(t, "~")) {
        Expr* e = make(Expr::Kind::Unary, next().pos);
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
        Expr* e = make(Expr::Kind::String, t.pos);
        e->text = std::string(t.text);
        return e;
    }
    case Token::Kind::Number: {
        ++i_;
        Expr* e = make(Expr::Kind::Number, t.pos);
        e->text = std::string(t.text);
        return e;
    }
    case Token::Kind::Variable: {
        ++i_;
        if (equalsNoCase(t.text, "@@TRANCOUNT")) {
            Expr* e = make(Expr::Kind::Call, t.pos);
            e->text = "@@TRANCOUNT";
            e->parts = {e->text};
            return e;
        }
        Expr* e = make(Expr::Kind::Variable, t.pos);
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
            return make(Expr::Kind::Star, t.pos);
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
            return make(Expr::Kind::Null, t.pos);
        if (acceptWord("CASE"))
            return caseExpr();
        if ((peekWord("CAST") || peekWord("TRY_CAST")) && peekOp("(", 1)) {
            Expr* e = make(Expr::Kind::Cast, t.pos);
            e->tryCast = peekWord("TRY_CAST");
            i_ += 2;
            e->a = expression();
            e->asPos = peek().pos;
            expectWord("AS");
            e->typeDecl = typeDeclaration();
            expectOp(")");
            return e;
        }
        if (peekWord("CONVERT") || (peekWord("TRY_CONVERT") && peekOp("(", 1))) {
            Expr* e = make(Expr::Kind::Cast, t.pos);
            e->convert = true;
            e->tryCast = peekWord("TRY_CONVERT");
            ++i_;
            expectOp("(");
            e->typeName = name();
            e->typeDecl = e->typeName;
            if (acceptOp("(")) {
                if (peekWord("max"))
                    e->typeLength = std::string(next().text);
                else {
                    e->typeLength = std::string(number());
                    if (acceptOp(","))
                        e->typeScale = std::string(number());
                }
                expectOp(")");
                e->typeDecl += "(" + (equalsNoCase(e->typeLength, "max") ? std::string("max") : e->typeLength)
                               + (e->typeScale.empty() ? "" : "," + e->typeScale) + ")";
            }
            expectOp(",");
            e->a = expression();
            if (acceptOp(",")) {
                e->styleExpr = expression();
                const Expr* s = e->styleExpr;
                if (s->kind == Expr::Kind::Number && !s->signedLiteral
                    && s->text.find_first_of(".eE") == std::string::npos)
                    e->style = int(std::min<long long>(std::stoll(s->text.substr(0, 12)), 100000));
            }
            expectOp(")");
            return e;
        }
        if (isReservedWord(t.text) && !peekOp("(", 1))
            syntax();
    }
    // A column (a.b.c), a function call (name(...), DB.dbo.fn(...)).
    if (!peekOp(".", 1) && !peekOp("(", 1)) { // a column by its name alone: most of them
        Expr* e = make(Expr::Kind::Column, t.pos);
        e->text = std::string(next().text);
        return e;
    }
    std::vector<std::string> parts;
    parts.push_back(std::string(next().text));
    while (peekOp(".")) {
        ++i_;
        if (peekOp("*")) { // t.*
            ++i_;
            Expr* e = make(Expr::Kind::Star, t.pos);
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
        Expr* e = make(Expr::Kind::Call, t.pos);
        e->text = upper(parts.back());
        e->parts = std::move(parts);
        const bool datePart = e->parts.size() == 1 && e->text == "DATEPART";
        if (e->parts.size() == 1 && (datePart || e->text == "DATEADD" || e->text == "DATEDIFF")) {
            const Token& u = peek();
            const bool named = u.kind == Token::Kind::Name || u.kind == Token::Kind::Quoted;
            if (datePart || (named && peekOp(",", 1))) {
                if (!named)
                    syntax();
                Expr* unit = make(Expr::Kind::String, u.pos);
                unit->text = std::string(next().text);
                unit->unit = true;
                e->args.push_back(unit);
                expectOp(",");
            }
        }
        if (!peekOp(")")) {
            if (peekWord("DISTINCT")) {
                e->distinct = true;
                e->distinctPos = next().pos;
            }
            do
                e->args.push_back(peekOp("*") ? make(Expr::Kind::Star, next().pos) : expression());
            while (acceptOp(","));
        }
        expectOp(")");
        if (peekWord("OVER")) {
            e->overPos = next().pos;
            over(e);
        }
        return e;
    }
    Expr* e = make(Expr::Kind::Column, t.pos);
    e->text = std::move(parts.back());
    parts.pop_back();
    e->parts = std::move(parts);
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
    Expr* e = make(Expr::Kind::Case, t_[i_ - 1].pos);
    if (!peekWord("WHEN"))
        e->a = expression();
    if (!peekWord("WHEN"))
        syntax();
    while (acceptWord("WHEN")) {
        e->args.push_back(expression());
        expectWord("THEN");
        e->args.push_back(expression());
    }
    if (acceptWord("ELSE"))
        e->c = expression();
    expectWord("END");
    return e;
}

Select* Parser::select()
{
    Select& s = selects.emplace_back();
    s.pos = peek().pos;
    if (acceptWord("WITH"))
        ctes(s);
    core(s.cores.emplace_back());
    for (;;) {
        const size_t at = peek().pos;
        if (acceptWord("UNION"))
            s.ops.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
        else if (acceptWord("EXCEPT"))
            s.ops.push_back("EXCEPT");
        else if (acceptWord("INTERSECT"))
            s.ops.push_back("INTERSECT");
        else
            break;
        s.opPos.push_back(at);
        core(s.cores.emplace_back());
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
    if (peekWord("LIMIT") || (peekWord("OFFSET") && s.orderBy.empty()))
        syntax();
    // Paging, query hints, FOR XML and COMPUTE: kept by name, read no further.
    if (peekWord("OFFSET") || peekWord("OPTION") || peekWord("FOR") || peekWord("COMPUTE")) {
        s.clause = peekWord("OFFSET") ? "OFFSET ... FETCH" : upper(peek().text);
        s.clausePos = next().pos;
        while (!atEnd() && !peekOp(";"))
            ++i_;
    }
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

// Built in place, so that a text broken further on still shows what its
// query began with.
void Parser::core(Core& c)
{
    c.pos = peek().pos;
    if (peekOp("(")) // (SELECT ...) in a union: not used
        syntax();
    expectWord("SELECT");
    if (peekWord("DISTINCT")) {
        c.distinct = true;
        c.distinctPos = next().pos;
    } else
        acceptWord("ALL");
    if (peekWord("TOP")) {
        c.topPos = next().pos;
        if (acceptOp("(")) {
            c.top = expression();
            expectOp(")");
        } else {
            const std::string_view count = number();
            c.top = make(Expr::Kind::Number);
            c.top->text = std::string(count);
        }
        c.afterTop = std::string(peek().text);
        if (peekWord("PERCENT") || peekWord("WITH")) {
            c.topOption = upper(peek().text);
            c.topOptionPos = next().pos;
            if (c.topOption == "WITH")
                expectWord("TIES");
        }
    }
    do
        c.items.push_back(selectItem());
    while (acceptOp(","));
    if (peekWord("INTO")) {
        c.into = true;
        c.intoPos = next().pos;
        c.intoName = objectName();
    }
    if (acceptWord("FROM"))
        fromList(c.from);
    if (acceptWord("WHERE"))
        c.where = expression();
    if (peekWord("GROUP")) {
        c.groupPos = next().pos;
        expectWord("BY");
        do
            c.groupBy.push_back(expression());
        while (acceptOp(","));
    }
    if (peekWord("HAVING")) {
        c.havingPos = next().pos;
        c.having = expression();
    }
}

SelectItem Parser::selectItem()
{
    SelectItem item;
    item.pos = peek().pos;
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
        item.aliasFirst = true;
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
    } else if (peekName() || peek().kind == Token::Kind::String) {
        item.alias = std::string(next().text);
        item.hasAlias = true;
    }
    return item;
}

void Parser::fromList(std::vector<TableSource>& out)
{
    out.push_back(tableSource(""));
    for (;;) {
        std::string join;
        const size_t at = peek().pos;
        if (acceptOp(","))
            join = ",";
        else if (acceptWord("JOIN"))
            join = "JOIN";
        else if (peekWord("INNER")) {
            ++i_;
            expectWord("JOIN");
            join = "JOIN";
        } else if (peekWord("LEFT") || peekWord("RIGHT") || peekWord("FULL")) {
            join = upper(next().text) + " JOIN";
            acceptWord("OUTER");
            expectWord("JOIN");
        } else if (peekWord("CROSS")) {
            ++i_;
            expectWord("JOIN");
            join = "CROSS JOIN";
        } else
            break;
        TableSource s = tableSource(join);
        s.joinPos = at;
        if (join != "," && join != "CROSS JOIN") {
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
    s.pos = peek().pos;
    if (acceptOp("(")) {
        s.derived = select();
        expectOp(")");
    } else if (peek().kind == Token::Kind::Variable) {
        s.variable = true;
        s.name = {std::string(next().text)};
    } else {
        s.name = objectName();
        if (hintsWithoutWith(s.hintPos, s.readPastHints, false))
            s.hinted = true;
        else if (acceptOp("(")) {
            s.function = true;
            if (!peekOp(")"))
                do
                    s.args.push_back(expression());
                while (acceptOp(","));
            expectOp(")");
        }
    }
    if (acceptWord("AS"))
        s.alias = name();
    else if (peekName())
        s.alias = name();
    if (s.derived && s.alias.empty())
        syntax();
    if (s.hinted)
        return s;
    const bool plainTable = !s.derived && !s.variable && !s.function;
    s.hinted = tableHints(s.hintPos, s.readPastHints)
               || (plainTable && !s.alias.empty() && hintsWithoutWith(s.hintPos, s.readPastHints, true));
    return s;
}

} // namespace hospitaldb::tsql::script
