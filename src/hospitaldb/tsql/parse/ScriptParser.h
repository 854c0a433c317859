#pragma once
// The scripts' parser: tokens into the syntax tree of ScriptSyntax.h, one
// SELECT or expression at a time, for the batch reader and the compiler of
// procedure bodies, which read the statements around them token by token.
#include "hospitaldb/tsql/parse/ScriptSyntax.h"
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::script {

class Parser {
public:
    Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    std::deque<Expr> exprs;
    std::deque<Select> selects;

    const Token& peek(size_t k = 0) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    bool atEnd() const { return peek().kind == Token::Kind::End; }
    Token next() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }

    bool isWord(const Token& t, std::string_view w) const;
    bool isOp(const Token& t, std::string_view op) const { return t.kind == Token::Kind::Op && t.text == op; }
    bool peekWord(std::string_view w, size_t k = 0) const { return isWord(peek(k), w); }
    bool peekOp(std::string_view op, size_t k = 0) const { return isOp(peek(k), op); }
    bool acceptWord(std::string_view w);
    bool acceptOp(std::string_view op);
    [[noreturn]] void syntax() const;
    void expectWord(std::string_view w);
    void expectOp(std::string_view op);
    std::string name();
    bool peekName(size_t k = 0) const;
    // DB.dbo.name, DB..name, dbo.name, name
    std::vector<std::string> objectName();

    std::string typeDeclaration();
    std::string_view number();

    Expr* make(Expr::Kind k);

    // ---- expressions: OR < AND < NOT < comparison < + - < * / % < unary
    Expr* expression() { return orExpr(); }
    // a OR b OR c, a AND b AND c: left to right.
    Expr* chain(std::string_view word, Expr::Kind kind, Expr* (Parser::*operand)());
    Expr* orExpr() { return chain("OR", Expr::Kind::Or, &Parser::andExpr); }
    Expr* andExpr() { return chain("AND", Expr::Kind::And, &Parser::notExpr); }
    Expr* notExpr();
    Expr* predicate();
    Expr* additive();
    Expr* multiplicative();
    Expr* unary();
    Expr* primary();
    void over(Expr* e);
    Expr* caseExpr();

    // ---- SELECT
    Select* select();
    void ctes(Select& s);
    Core core();
    SelectItem selectItem();
    void fromList(std::vector<TableSource>& out);
    TableSource tableSource(std::string join);

private:
    std::vector<Token> t_;
    size_t i_ = 0;
};

} // namespace hospitaldb::tsql::script
