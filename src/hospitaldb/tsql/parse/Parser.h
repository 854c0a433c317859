#pragma once
// The parser of T-SQL: tokens into the syntax tree of Syntax.h. The
// client's statements are read whole (clientText); the batch reader and the
// compiler of procedure bodies read a SELECT, an INSERT, UPDATE or DELETE or
// an expression at a time, and the control of flow around them token by token.
#include "hospitaldb/tsql/parse/Syntax.h"
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::script {

class Parser {
public:
    Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    NodeList<Expr> exprs;
    NodeList<Select> selects;
    NodeList<Statement> statements;

    // A syntax error at the end names the last token ("near 'FROM'") rather
    // than the batch's end: a client's text is one statement, not a batch.
    bool nameLastTokenAtEnd = false;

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
    // Where the parser stands: after an error, the token it could not take.
    size_t position() const { return peek().pos; }

    std::string typeDeclaration();
    std::string_view number();

    Expr* make(Expr::Kind k);
    Expr* make(Expr::Kind k, size_t pos);

    // ---- expressions: OR < AND < NOT < comparison < + - < * / % < unary
    Expr* expression();
    // a OR b OR c, a AND b AND c: left to right.
    Expr* chain(std::string_view word, Expr::Kind kind, Expr* (Parser::*operand)());
    Expr* orExpr() { return chain("OR", Expr::Kind::Or, &Parser::andExpr); }
    Expr* andExpr() { return chain("AND", Expr::Kind::And, &Parser::notExpr); }
    Expr* notExpr();
    Expr* predicate();
    Expr* operatorLevel(std::initializer_list<std::string_view> ops, Expr* (Parser::*operand)());
    Expr* additive();
    Expr* multiplicative();
    Expr* unary();
    Expr* primary();
    void over(Expr* e);
    Expr* caseExpr();

    // ---- SELECT
    Select* select();
    void ctes(Select& s);
    void core(Core& c);
    SelectItem selectItem();
    void fromList(std::vector<TableSource>& out);
    TableSource tableSource(std::string join);
    // A table's hints (ParserHints.cpp): WITH (...), or the old form without
    // WITH; `target` for the table an UPDATE or DELETE writes. Raises Error
    // for a list SQL Server refuses. `readPastHints`: READPAST, alone or
    // with READCOMMITTEDLOCK.
    bool tableHints(size_t& at, bool& readPastHints, bool target = false);
    bool hintsWithoutWith(size_t& at, bool& readPastHints, bool afterAlias);

    // ---- statements (ParserStatements.cpp)
    // One client text: one statement, a ';' after it allowed. Raises Error.
    Statement* clientText();
    Statement* statement();
    Statement* insert();   // after INSERT
    Statement* update();   // after UPDATE
    Statement* remove();   // after DELETE
    void callArguments(Statement& st);
    CallArgument callArgument();

private:
    void insert(Statement& st);
    void update(Statement& st);
    void remove(Statement& st);
    void top(Statement& st); // TOP (n) of UPDATE and DELETE

    // Parentheses, NOT and signs recurse; a hostile text must not exhaust the stack.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d);
        ~DepthGuard() { --depth; }
    };

    std::vector<Token> t_;
    size_t i_ = 0;
    int depth_ = 0;
};

} // namespace hospitaldb::tsql::script
