/*
 * Parses the text of exactly one T-SQL statement into an Ast. The constructor tokenizes the
 * source, passing ast.decoded to tokenize. run then picks a statement parser from the first token;
 * the statement parsers fill ast.statement, and expressions are built by recursive descent into
 * nodes appended to ast.nodes. The accepted subset is narrow: SELECT with UNION ALL, inner and
 * left joins, WHERE and ORDER BY; INSERT ... VALUES with a column list; single-table UPDATE and
 * DELETE; USE; and a bare object name or a procedure call. Constructs outside it are named through
 * unsupported(), and anything after the statement and one optional semicolon is rejected.
 */
#include "hospitaldb/tsql/parse/StatementParser.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace hospitaldb::tsql::detail {

namespace {

// A number token without a point or an exponent.
bool isWhole(std::string_view number) { return number.find_first_of(".eE") == std::string_view::npos; }

// Bound for the depth counter that expression, notExpr and unary each raise by one. A
// parenthesised operand costs three levels (expression, notExpr, unary), and the top level starts
// at three. So 65 parentheses around a literal parse, while at 66 the innermost unary reaches 201
// and throws.
constexpr int kMaxDepth = 200;

// Words that end an implicit alias and cannot name a column without brackets.
bool isReserved(std::string_view w)
{
    static constexpr std::string_view words[] = {
        "add", "all", "alter", "and", "any", "as", "asc", "begin", "between", "break", "by", "cascade",
        "case", "check", "close", "collate", "column", "commit", "compute", "constraint", "continue",
        "convert", "create", "cross", "cursor", "declare", "default", "delete", "desc",
        "distinct", "drop", "else", "end", "escape", "except", "exec", "execute", "exists", "fetch", "for",
        "foreign", "from", "full", "function", "goto", "grant", "group", "having", "if", "in", "inner",
        "insert", "intersect", "into", "is", "join", "left", "like", "merge", "not", "null", "on",
        "option", "or", "order", "outer", "over", "percent", "pivot", "primary", "print", "proc",
        "procedure", "return", "right", "rollback", "select", "set", "then", "top", "tran",
        "transaction", "union", "update", "use", "values", "when", "where", "while", "with"};
    // Every listed word has between 2 ("as") and 11 ("transaction") letters, so a length outside
    // that range cannot match and skips the scan.
    if (w.size() < 2 || w.size() > 11)
        return false;
    for (std::string_view k : words)
        if (equalsNoCase(w, k))
            return true;
    return false;
}

} // namespace

// Joins the parts with dots; an empty part left by a ".." name keeps its place, so ["a", "", "b"]
// gives "a..b".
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

namespace {

// Single-use recursive-descent parser: pos_ moves forward over toks_ only, and every node and name
// it produces goes into the Ast passed to the constructor.
class Parser {
public:
    // ast.decoded is handed to tokenize, and unary later appends its own texts there, so token and
    // node texts may refer into that storage.
    Parser(std::string_view src, Ast& ast) : src_(src), ast_(ast), toks_(tokenize(src, ast.decoded)) {}

    void run()
    {
        Statement& st = ast_.statement;
        const Token& t = peek();
        if (t.kind == Token::Kind::End)
            throw Error("The statement is empty.");
        // Statement words are all in the reserved list, so only a reserved bare word can start a
        // SELECT, INSERT, UPDATE, DELETE or USE; any other reserved word is named as an
        // unsupported statement.
        if (t.kind == Token::Kind::Name && isReserved(t.text)) {
            if (keyword("select"))
                parseSelect(st);
            else if (keyword("insert"))
                parseInsert(st);
            else if (keyword("update"))
                parseUpdate(st);
            else if (keyword("delete"))
                parseDelete(st);
            else if (keyword("use"))
                parseUse(st);
            else if (isKeyword(t, "exec") || isKeyword(t, "execute"))
                unsupported("EXEC (procedures are called by name alone)");
            else
                unsupported("the " + upper(t.text) + " statement");
        } else if (t.kind == Token::Kind::Name || t.kind == Token::Kind::Quoted) {
            // A non-reserved or quoted name opens either a bare object name or a procedure call
            // with arguments.
            parseCallOrObject(st);
        } else if (isOp(t, "(")) {
            unsupported("a parenthesised query");
        } else if (t.kind == Token::Kind::Variable) {
            unsupported("variables");
        } else {
            syntaxError(near(t));
        }
        // At most one trailing semicolon is consumed; a second one is left as a stray token for
        // the checks below.
        if (isOp(peek(), ";"))
            ++pos_;
        const Token& rest = peek();
        if (rest.kind != Token::Kind::End) {
            // A statement keyword after the first statement means a second statement was written,
            // which gets the one-statement message instead of a syntax error.
            if (rest.kind == Token::Kind::Name
                && (isKeyword(rest, "select") || isKeyword(rest, "insert") || isKeyword(rest, "update")
                    || isKeyword(rest, "delete") || isKeyword(rest, "use") || isKeyword(rest, "exec")
                    || isKeyword(rest, "execute") || isKeyword(rest, "set") || isKeyword(rest, "begin")
                    || isKeyword(rest, "declare") || isKeyword(rest, "if") || isKeyword(rest, "print")))
                throw Error("A text may hold only one statement.");
            // Anything after a consumed semicolon is also a second statement, e.g. "SELECT 1;
            // foo". Without a semicolon, a stray token is a syntax error quoting it: "SELECT 1 2"
            // fails near "2".
            if (pos_ > 0 && isOp(toks_[pos_ - 1], ";"))
                throw Error("A text may hold only one statement.");
            syntaxError(near(rest));
        }
    }

private:
    std::string_view src_;
    Ast& ast_;
    std::vector<Token> toks_;
    // Index of the next token. next() may push it past the last token, which is harmless because
    // peek and next clamp their reads.
    size_t pos_ = 0;

    // ASCII-only upper-casing, used only to build error messages from keywords.
    static std::string upper(std::string_view s)
    {
        std::string u(s);
        for (char& c : u)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return u;
    }

    // Reads clamp to the last token, so looking ahead past the end keeps returning that token,
    // which run treats as the End token.
    const Token& peek(size_t ahead = 0) const
    {
        size_t i = std::min(pos_ + ahead, toks_.size() - 1);
        return toks_[i];
    }
    const Token& next() { return toks_[std::min(pos_++, toks_.size() - 1)]; }

    // Only bare Name tokens can be keywords, compared without case; a quoted name such as [select]
    // never matches.
    static bool isKeyword(const Token& t, std::string_view k)
    {
        return t.kind == Token::Kind::Name && equalsNoCase(t.text, k);
    }
    static bool isOp(const Token& t, std::string_view op) { return t.kind == Token::Kind::Op && t.text == op; }

    // Consumes the current token only when it is the keyword k; callers use the result both as a
    // test and as an optional-word skip.
    bool keyword(std::string_view k)
    {
        if (isKeyword(peek(), k)) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Same as keyword, for an operator token compared exactly.
    bool op(std::string_view o)
    {
        if (isOp(peek(), o)) {
            ++pos_;
            return true;
        }
        return false;
    }

    // What "Incorrect syntax near" quotes: the token, or the last one at the end.
    std::string_view near(const Token& t) const
    {
        // When t is the End token, the loop runs at most once and returns the token just before
        // End: for tokens [a, b, End] it returns b. A text holding only End gives an empty quote.
        if (t.kind != Token::Kind::End)
            return t.text;
        for (size_t i = toks_.size() - 1; i-- > 0;)
            return toks_[i].text;
        return {};
    }
    // Reports a syntax error at the current token; used wherever the grammar has no valid
    // continuation.
    [[noreturn]] void fail() const { syntaxError(near(peek())); }
    void expectOp(std::string_view o)
    {
        if (!op(o))
            fail();
    }
    void expectKeyword(std::string_view k)
    {
        if (!keyword(k))
            fail();
    }

    // Appends a fresh node to ast_.nodes and records the kind and the source position of the token
    // that started it.
    Expr* node(Expr::Kind kind, size_t pos)
    {
        Expr& e = ast_.nodes.emplace_back();
        e.kind = kind;
        e.pos = pos;
        return &e;
    }

    // A node of the operator at `pos` joining `left` to the operand that
    // `right` parses next.
    Expr* joined(Expr::Kind kind, size_t pos, Expr* left, Expr* (Parser::*right)())
    {
        // The node is created before its right operand is parsed, so in ast_.nodes an operator
        // precedes the nodes of its right side.
        Expr* e = node(kind, pos);
        e->a = left;
        e->b = (this->*right)();
        return e;
    }

    // Quoted names are always identifiers; a bare word is one only if it is not reserved, so FROM
    // t WHERE cannot take WHERE as an alias.
    bool isIdentifier(const Token& t) const
    {
        return t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !isReserved(t.text));
    }

    std::string_view identifier()
    {
        const Token& t = peek();
        if (!isIdentifier(t)) {
            // A variable where a name is expected is reported as an unsupported feature rather
            // than a syntax error.
            if (t.kind == Token::Kind::Variable)
                unsupported("variables");
            fail();
        }
        ++pos_;
        return t.text;
    }

    // name, a.b, a..c, a.b.c
    ObjectName objectName()
    {
        // Collects one to three parts. A name cannot end in a dot, because each consumed dot must
        // be followed by an identifier or another dot.
        ObjectName name;
        name.pos = peek().pos;
        name.parts.push_back(identifier());
        while (isOp(peek(), ".")) {
            ++pos_;
            // The second dot is not consumed here; the next loop turn consumes it. Tracing "a..b":
            // parts become [a, ""], then the loop takes the dot and reads b, giving [a, "", b].
            // "a...b" yields four parts and is rejected below.
            if (isOp(peek(), ".")) { // "..": the schema left out
                name.parts.push_back({});
                continue;
            }
            name.parts.push_back(identifier());
        }
        if (name.parts.size() > 3)
            unsupported("a four-part (linked server) name");
        return name;
    }

    // ---- statements ------------------------------------------------------

    void parseCallOrObject(Statement& st)
    {
        // A name followed by End or ";" is a bare object name. Otherwise it is a call taking at
        // least one comma-separated argument, e.g. "dbo.GetPatient 12, 'x'" gives two.
        st.target = objectName();
        if (peek().kind == Token::Kind::End || isOp(peek(), ";")) {
            st.kind = Statement::Kind::ObjectAlone;
            return;
        }
        st.kind = Statement::Kind::Call;
        for (;;) {
            st.arguments.push_back(argument());
            if (op(","))
                continue;
            break;
        }
    }

    // Accepts only literal-like arguments: a string, a number with an optional sign, NULL, or a
    // non-reserved word; everything else is rejected.
    Argument argument()
    {
        const Token& t = peek();
        Argument a;
        switch (t.kind) {
        case Token::Kind::String:
            a.kind = Argument::Kind::Text;
            a.text = std::string(t.text);
            ++pos_;
            return a;
        case Token::Kind::Number:
            a.kind = Argument::Kind::Number;
            a.text = std::string(t.text);
            ++pos_;
            return a;
        case Token::Kind::Op:
            // A sign directly before a number is folded into the argument text: "-5" becomes "-5",
            // "+5" becomes "5".
            if ((t.text == "-" || t.text == "+") && peek(1).kind == Token::Kind::Number) {
                a.kind = Argument::Kind::Number;
                a.text = (t.text == "-" ? "-" : "") + std::string(peek(1).text);
                pos_ += 2;
                return a;
            }
            fail();
        case Token::Kind::Variable:
            unsupported("variables as procedure arguments");
        case Token::Kind::Name:
        case Token::Kind::Quoted:
            if (t.kind == Token::Kind::Name && equalsNoCase(t.text, "null")) {
                a.kind = Argument::Kind::Null;
                ++pos_;
                return a;
            }
            if (t.kind == Token::Kind::Name && equalsNoCase(t.text, "default"))
                unsupported("DEFAULT as a procedure argument");
            // Reserved words cannot be passed as words, so "proc SELECT" is a syntax error.
            if (t.kind == Token::Kind::Name && isReserved(t.text))
                fail();
            // A word followed by "=" looks like a named parameter and is rejected, e.g. "proc Foo
            // = 1".
            if (isOp(peek(1), "=")) // @name = value: never a bare word
                fail();
            // An identifier-like word passes its text: True, False, T12.
            a.kind = Argument::Kind::Word;
            a.text = std::string(t.text);
            ++pos_;
            return a;
        default:
            fail();
        }
    }

    // USE takes a single identifier, so "USE a.b" leaves ".b" for run, which reports a syntax
    // error near ".".
    void parseUse(Statement& st)
    {
        st.kind = Statement::Kind::Use;
        st.target.pos = peek().pos;
        st.target.parts.push_back(identifier());
    }

    void parseInsert(Statement& st)
    {
        st.kind = Statement::Kind::Insert;
        // INTO is optional; INSERT t (...) and INSERT INTO t (...) parse the same way.
        keyword("into");
        st.target = objectName();
        // Without a column list, the common other INSERT forms get specific unsupported messages
        // before the generic syntax error.
        if (!isOp(peek(), "(")) {
            if (keyword("values"))
                unsupported("INSERT without a column list");
            if (isKeyword(peek(), "select"))
                unsupported("INSERT ... SELECT");
            if (isKeyword(peek(), "default"))
                unsupported("INSERT ... DEFAULT VALUES");
            fail();
        }
        ++pos_;
        for (;;) {
            st.columns.push_back(identifier());
            if (!op(","))
                break;
        }
        expectOp(")");
        if (isKeyword(peek(), "select"))
            unsupported("INSERT ... SELECT");
        // One or more parenthesised rows follow VALUES, each a comma-separated list of
        // expressions. Row lengths are not compared with the column count here.
        expectKeyword("values");
        for (;;) {
            expectOp("(");
            std::vector<Expr*> row;
            for (;;) {
                row.push_back(expression());
                if (!op(","))
                    break;
            }
            expectOp(")");
            st.valueRows.push_back(std::move(row));
            if (!op(","))
                break;
        }
    }

    void parseUpdate(Statement& st)
    {
        st.kind = Statement::Kind::Update;
        if (isKeyword(peek(), "top"))
            unsupported("UPDATE TOP");
        st.target = objectName();
        expectKeyword("set");
        for (;;) {
            // A SET column may carry a qualifier. More than two parts is a syntax error, and only
            // the last part is stored as the column.
            ObjectName col = objectName(); // t.col allowed
            if (col.parts.size() > 2)
                fail();
            st.columns.push_back(col.parts.back());
            if (col.parts.size() == 2)
                qualifiers_.push_back(col.parts.front());
            expectOp("=");
            st.setValues.push_back(expression());
            if (!op(","))
                break;
        }
        // UPDATE ... FROM is rejected before WHERE is read, so the target is the only table in
        // scope.
        if (keyword("from"))
            unsupported("UPDATE ... FROM");
        if (keyword("where"))
            st.where = expression();
        // SET t.col = ...: the qualifier must be the table itself.
        for (std::string_view q : qualifiers_)
            if (!equalsNoCase(q, st.target.parts.back()))
                throw Error("The multi-part identifier \"" + std::string(q) + "\" could not be bound.");
    }

    // FROM is optional, so "DELETE t" and "DELETE FROM t" both target t; a second FROM naming
    // other tables is rejected.
    void parseDelete(Statement& st)
    {
        st.kind = Statement::Kind::Delete;
        if (isKeyword(peek(), "top"))
            unsupported("DELETE TOP");
        keyword("from");
        st.target = objectName();
        if (keyword("from"))
            unsupported("DELETE ... FROM");
        if (keyword("where"))
            st.where = expression();
    }

    // The opening SELECT word was already consumed by run. Each further core needs "UNION ALL
    // SELECT"; plain UNION, EXCEPT and INTERSECT are rejected.
    void parseSelect(Statement& st)
    {
        st.kind = Statement::Kind::Select;
        for (;;) {
            SelectCore& core = st.cores.emplace_back();
            selectCore(core);
            if (keyword("union")) {
                if (!keyword("all"))
                    unsupported("UNION without ALL");
                expectKeyword("select");
                continue;
            }
            if (isKeyword(peek(), "except") || isKeyword(peek(), "intersect"))
                unsupported(upper(peek().text));
            break;
        }
        // ORDER BY belongs to the whole statement, after the last core. Each key is ascending
        // unless DESC follows, and an explicit ASC is skipped.
        if (keyword("order")) {
            expectKeyword("by");
            for (;;) {
                OrderKey k;
                k.expr = expression();
                if (keyword("desc"))
                    k.desc = true;
                else
                    keyword("asc");
                st.orderBy.push_back(k);
                if (!op(","))
                    break;
            }
        }
        // These trailing clauses are named so the message says what was seen rather than quoting a
        // stray token.
        if (isKeyword(peek(), "option") || isKeyword(peek(), "for") || isKeyword(peek(), "compute"))
            unsupported(upper(peek().text) + " clause");
    }

    // Parses one SELECT core: an optional ALL, TOP n or TOP (n), the select list, FROM with joins,
    // and WHERE.
    void selectCore(SelectCore& core)
    {
        if (isKeyword(peek(), "distinct"))
            unsupported("DISTINCT");
        keyword("all");
        if (keyword("top")) {
            bool paren = op("(");
            const Token& t = peek();
            // TOP must be a literal whole number, so TOP (@n), TOP 1.5 and TOP (1 + 1) are all
            // reported as unsupported.
            if (t.kind != Token::Kind::Number || !isWhole(t.text))
                unsupported("TOP with anything but a whole number");
            ++pos_;
            auto v = parseInt(t.text);
            // A whole-number literal that parseInt cannot turn into a value becomes a syntax
            // error.
            if (!v)
                fail();
            core.top = *v;
            if (paren)
                expectOp(")");
            if (isKeyword(peek(), "percent") || isKeyword(peek(), "with"))
                unsupported("TOP " + upper(peek().text));
        }
        for (;;) {
            core.items.push_back(selectItem());
            if (!op(","))
                break;
        }
        if (isKeyword(peek(), "into"))
            unsupported("SELECT ... INTO");
        if (keyword("from")) {
            core.from.push_back(tableSource());
            for (;;) {
                // Both INNER JOIN and a bare JOIN give an inner join; LEFT [OUTER] JOIN sets
                // leftJoin. Any token that starts no join ends the FROM clause, and every join
                // requires ON.
                bool left = false;
                if (keyword("left")) {
                    keyword("outer");
                    left = true;
                } else if (keyword("inner")) {
                } else if (isKeyword(peek(), "right") || isKeyword(peek(), "full") || isKeyword(peek(), "cross")) {
                    unsupported(upper(peek().text) + " JOIN");
                } else if (isOp(peek(), ",")) {
                    unsupported("a comma-separated FROM list");
                } else if (!isKeyword(peek(), "join")) {
                    break;
                }
                expectKeyword("join");
                TableRef ref = tableSource();
                ref.leftJoin = left;
                expectKeyword("on");
                ref.on = expression();
                core.from.push_back(ref);
            }
        }
        if (keyword("where"))
            core.where = expression();
        // The message names GROUP BY or HAVING by the word that was seen.
        if (isKeyword(peek(), "group") || isKeyword(peek(), "having"))
            unsupported(upper(peek().text) + (isKeyword(peek(), "group") ? " BY" : ""));
    }

    // One named table with an optional alias: AS then an identifier, or a bare identifier. Derived
    // tables, table variables, table-valued functions and hints are each named as unsupported.
    TableRef tableSource()
    {
        TableRef ref;
        if (isOp(peek(), "("))
            unsupported("a derived table");
        if (peek().kind == Token::Kind::Variable)
            unsupported("table variables");
        ref.name = objectName();
        if (isOp(peek(), "("))
            unsupported("table-valued functions");
        if (keyword("as")) {
            ref.alias = identifier();
        } else if (isIdentifier(peek())) {
            ref.alias = identifier();
        }
        // WITH is reserved, so it never becomes an alias; followed by "(" it starts a table hint.
        if (isKeyword(peek(), "with") && isOp(peek(1), "("))
            unsupported("table hints");
        return ref;
    }

    // Parses *, q.*, or an expression with an optional alias. The alias can be AS plus a string or
    // identifier, or a bare identifier or string, so "SELECT a b" and "SELECT a 'x'" both alias
    // the column.
    SelectItem selectItem()
    {
        SelectItem item;
        if (op("*")) {
            item.star = true;
            return item;
        }
        // Only a one-part qualifier is recognised before ".*"; "dbo.t.*" goes to expression
        // parsing and fails at "*".
        if (isIdentifier(peek()) && isOp(peek(1), ".") && isOp(peek(2), "*")) {
            item.star = true;
            item.starQualifier = peek().text;
            pos_ += 3;
            return item;
        }
        // "x = expr" in a select list is T-SQL alias syntax and is rejected before expression()
        // can read it as a comparison.
        if (isIdentifier(peek()) && isOp(peek(1), "="))
            unsupported("alias = expression in a select list");
        item.expr = expression();
        if (keyword("as")) {
            const Token& t = peek();
            if (t.kind == Token::Kind::String) {
                ++pos_;
                item.alias = t.text;
            } else {
                item.alias = identifier();
            }
            item.hasAlias = true;
        } else if (isIdentifier(peek()) || peek().kind == Token::Kind::String) {
            item.alias = next().text;
            item.hasAlias = true;
        }
        return item;
    }

    // ---- expressions -----------------------------------------------------

    // Parentheses, NOT and signs recurse; a hostile text must not exhaust the stack.
    struct DepthGuard {
        // Counts recursion through the shared depth_ member. The destructor lowers it again on
        // every exit, including while an exception unwinds.
        int& depth;
        explicit DepthGuard(int& d) : depth(d)
        {
            if (++depth > kMaxDepth)
                throw Error("The statement is nested too deeply.");
        }
        ~DepthGuard() { --depth; }
    };
    int depth_ = 0;

    Expr* expression()
    {
        DepthGuard guard(depth_);
        return orExpr();
    }

    Expr* orExpr()
    {
        Expr* l = andExpr();
        // Left-associative: "a OR b OR c" becomes Or(Or(a, b), c). next() consumes OR and supplies
        // its position before the right side is parsed.
        while (isKeyword(peek(), "or"))
            l = joined(Expr::Kind::Or, next().pos, l, &Parser::andExpr);
        return l;
    }

    Expr* andExpr()
    {
        Expr* l = notExpr();
        while (isKeyword(peek(), "and"))
            l = joined(Expr::Kind::And, next().pos, l, &Parser::notExpr);
        return l;
    }

    Expr* notExpr()
    {
        DepthGuard guard(depth_);
        // NOT recurses into itself, so NOT NOT x nests two nodes. It binds looser than
        // comparisons: "NOT a = b" is Not(Compare(a, b)).
        if (isKeyword(peek(), "not")) {
            if (isKeyword(peek(1), "exists"))
                unsupported("EXISTS");
            Expr* e = node(Expr::Kind::Not, next().pos);
            e->a = notExpr();
            return e;
        }
        return predicate();
    }

    // At most one comparison per operand. For "a = b = c" the leftover "= c" ends the expression,
    // and the caller, or run at the end, reports a syntax error near "=".
    Expr* predicate()
    {
        Expr* l = additive();
        const Token& t = peek();
        if (t.kind == Token::Kind::Op
            && (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == ">"
                || t.text == "<=" || t.text == ">=" || t.text == "!<" || t.text == "!>")) {
            ++pos_;
            Expr* e = joined(Expr::Kind::Compare, t.pos, l, &Parser::additive);
            // The non-standard operators are stored under their usual equivalents: != as <>, !< as
            // >=, !> as <=.
            e->text = t.text == "!=" ? "<>" : t.text == "!<" ? ">=" : t.text == "!>" ? "<=" : t.text;
            return e;
        }
        bool negated = false;
        // NOT is consumed here only when LIKE, IN or BETWEEN follows. Otherwise it stays for the
        // caller to reject.
        if (isKeyword(t, "not")) {
            const Token& n = peek(1);
            if (isKeyword(n, "like") || isKeyword(n, "in") || isKeyword(n, "between")) {
                ++pos_;
                negated = true;
            }
        }
        if (keyword("like")) {
            // t is the token after the left operand, so the node's position is that of NOT in "a
            // NOT LIKE b", or of LIKE when there is no NOT.
            Expr* e = joined(Expr::Kind::Like, t.pos, l, &Parser::additive);
            e->negated = negated;
            if (isKeyword(peek(), "escape"))
                unsupported("LIKE ... ESCAPE");
            return e;
        }
        if (isKeyword(peek(), "in"))
            unsupported("IN");
        if (isKeyword(peek(), "between"))
            unsupported("BETWEEN");
        // IS [NOT] NULL is the only form after IS; "a IS 5" fails at expectKeyword.
        if (keyword("is")) {
            Expr* e = node(Expr::Kind::IsNull, t.pos);
            e->negated = keyword("not");
            expectKeyword("null");
            e->a = l;
            return e;
        }
        return l;
    }

    Expr* additive()
    {
        Expr* l = multiplicative();
        for (;;) {
            const Token& t = peek();
            if (isOp(t, "+") || isOp(t, "-")) {
                ++pos_;
                // Left-associative: "a - b + c" becomes Arith(+, Arith(-, a, b), c), with the
                // operator kept in text.
                l = joined(Expr::Kind::Arith, t.pos, l, &Parser::multiplicative);
                l->text = t.text;
            } else if (isOp(t, "&") || isOp(t, "|") || isOp(t, "^")) {
                unsupported("bitwise operators");
            } else {
                return l;
            }
        }
    }

    Expr* multiplicative()
    {
        Expr* l = unary();
        for (;;) {
            const Token& t = peek();
            if (isOp(t, "*") || isOp(t, "/") || isOp(t, "%")) {
                ++pos_;
                l = joined(Expr::Kind::Arith, t.pos, l, &Parser::unary);
                l->text = t.text;
            } else {
                return l;
            }
        }
    }

    Expr* unary()
    {
        DepthGuard guard(depth_);
        const Token& t = peek();
        if (isOp(t, "-") || isOp(t, "+")) {
            ++pos_;
            // A sign directly before a number is folded into one Number literal. The negative text
            // is built in ast_.decoded because no token holds it. "2 * -5" therefore multiplies by
            // the literal -5, while "- -5" becomes Negate(Number "-5").
            if (peek().kind == Token::Kind::Number) { // a signed literal
                const Token& num = next();
                Expr* e = node(Expr::Kind::Number, t.pos);
                if (t.text == "-") {
                    std::string& s = ast_.decoded.emplace_back("-");
                    s += num.text;
                    e->text = s;
                } else {
                    e->text = num.text;
                }
                return e;
            }
            Expr* operand = unary();
            // Unary plus on a non-literal adds no node; unary minus wraps its operand in Negate.
            if (t.text == "+")
                return operand;
            Expr* e = node(Expr::Kind::Negate, t.pos);
            e->a = operand;
            return e;
        }
        if (isOp(t, "~"))
            unsupported("bitwise operators");
        return primary();
    }

    Expr* primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Token::Kind::String: {
            ++pos_;
            Expr* e = node(Expr::Kind::String, t.pos);
            e->text = t.text;
            return e;
        }
        case Token::Kind::Number: {
            ++pos_;
            Expr* e = node(Expr::Kind::Number, t.pos);
            e->text = t.text;
            return e;
        }
        case Token::Kind::Variable:
            // A variable starting with "@@" gets the system-function message, any other variable
            // the plain one.
            if (t.text.size() > 1 && t.text[1] == '@')
                unsupported("system functions (" + std::string(t.text) + ")");
            unsupported("variables");
        case Token::Kind::Op:
            if (t.text == "(") {
                ++pos_;
                // "(SELECT" is a subquery and is rejected; any other parenthesis is a grouped
                // expression, which returns its inner node without a wrapper.
                if (isKeyword(peek(), "select"))
                    unsupported("subqueries");
                Expr* e = expression();
                expectOp(")");
                return e;
            }
            fail();
        case Token::Kind::Name:
            if (equalsNoCase(t.text, "null")) {
                ++pos_;
                return node(Expr::Kind::Null, t.pos);
            }
            if (equalsNoCase(t.text, "case"))
                return caseExpr();
            if (equalsNoCase(t.text, "convert"))
                return convertExpr();
            if (equalsNoCase(t.text, "exists"))
                unsupported("EXISTS");
            // Reserved words that survive the checks above cannot start an expression. Followed by
            // "(" they are builtin functions sharing a keyword name, such as LEFT(...), and get an
            // unsupported message.
            if (isReserved(t.text)) {
                if (isOp(peek(1), "(")) // LEFT(...), RIGHT(...)
                    unsupported("function " + upper(t.text) + "()");
                fail();
            }
            [[fallthrough]];
        case Token::Kind::Quoted:
            return nameOrCall();
        default:
            fail();
        }
    }

    // Names followed by "(" are calls: a one-part name goes to builtinCall, a longer one becomes a
    // Call keeping all its parts. Otherwise the name is a column with at most one qualifier.
    Expr* nameOrCall()
    {
        size_t start = peek().pos;
        ObjectName name = objectName();
        if (op("(")) {
            if (name.parts.size() == 1)
                return builtinCall(name.parts[0], start);
            Expr* e = node(Expr::Kind::Call, start);
            e->nameParts = name.parts;
            e->text = name.parts.back();
            if (!isOp(peek(), ")")) {
                for (;;) {
                    e->args.push_back(expression());
                    if (!op(","))
                        break;
                }
            }
            expectOp(")");
            return e;
        }
        // Columns allow at most two parts, so "a..b" (three parts, one empty) is rejected as
        // unsupported.
        if (name.parts.size() > 2)
            unsupported("a column name with more than two parts");
        Expr* e = node(Expr::Kind::Column, start);
        e->text = name.parts.back();
        if (name.parts.size() == 2) {
            if (name.parts[0].empty())
                fail();
            e->qualifier = name.parts[0];
        }
        return e;
    }

    // Builds a call to a one-part function name. DATEPART and COUNT(*) get special forms; other
    // functions take zero or more comma-separated expressions, and a following OVER is rejected.
    Expr* builtinCall(std::string_view fn, size_t pos)
    {
        Expr* e = node(Expr::Kind::Call, pos);
        e->text = fn;
        if (equalsNoCase(fn, "datepart")) {
            e->kind = Expr::Kind::DatePart;
            const Token& part = peek();
            // DATEPART's first argument must be a bare or quoted name that datePartFromName
            // recognises. An unknown name is unsupported, and any other token is a syntax error.
            auto p = part.kind == Token::Kind::Name || part.kind == Token::Kind::Quoted
                         ? datePartFromName(part.text)
                         : std::nullopt;
            if (!p) {
                if (part.kind == Token::Kind::Name || part.kind == Token::Kind::Quoted)
                    unsupported("DATEPART(" + std::string(part.text) + ", ...)");
                fail();
            }
            ++pos_;
            e->datePart = static_cast<int>(*p);
            expectOp(",");
            e->a = expression();
            expectOp(")");
            return e;
        }
        // COUNT(*) is recorded with star set and no arguments; other functions with * fail in
        // expression parsing.
        if (equalsNoCase(fn, "count") && op("*")) {
            e->star = true;
            expectOp(")");
            return e;
        }
        if (isKeyword(peek(), "distinct"))
            unsupported("DISTINCT in an aggregate");
        if (!isOp(peek(), ")")) {
            for (;;) {
                e->args.push_back(expression());
                if (!op(","))
                    break;
            }
        }
        expectOp(")");
        if (isKeyword(peek(), "over"))
            unsupported("window functions");
        return e;
    }

    // Parses CONVERT(type[(length[, scale]) | (MAX)], expr[, style]), with the CONVERT token
    // consumed by next() for its position.
    Expr* convertExpr()
    {
        Expr* e = node(Expr::Kind::Convert, next().pos);
        expectOp("(");
        e->typeName = identifier();
        if (op("(")) {
            const Token& t = peek();
            if (isKeyword(t, "max")) {
                // MAX is recorded as length -2.
                e->length = -2;
                ++pos_;
            } else if (t.kind == Token::Kind::Number && isWhole(t.text)) {
                // Lengths are capped at 8000, so varchar(10000) records 8000. A whole number
                // parseInt cannot read becomes 0.
                e->length = static_cast<int>(std::min<long long>(parseInt(t.text).value_or(0), 8000));
                ++pos_;
                if (op(",")) {
                    const Token& s = peek();
                    if (s.kind != Token::Kind::Number || !isWhole(s.text))
                        fail();
                    // Scale is capped at 38, or becomes 0 when parseInt cannot read it.
                    e->scale = static_cast<int>(std::min<long long>(parseInt(s.text).value_or(0), 38));
                    ++pos_;
                }
            } else {
                fail();
            }
            expectOp(")");
        }
        expectOp(",");
        e->a = expression();
        if (op(",")) {
            const Token& s = peek();
            if (s.kind != Token::Kind::Number || !isWhole(s.text))
                unsupported("a CONVERT style that is not a whole number");
            // Style is capped at 100000, or becomes -1 when parseInt cannot read it;
            // "CONVERT(date, x, 120)" records 120.
            e->style = static_cast<int>(std::min<long long>(parseInt(s.text).value_or(-1), 100000));
            ++pos_;
        }
        expectOp(")");
        return e;
    }

    Expr* caseExpr()
    {
        // A simple CASE keeps its operand in a; a searched CASE starts directly with WHEN. At
        // least one WHEN is required.
        Expr* e = node(Expr::Kind::Case, next().pos);
        if (!isKeyword(peek(), "when"))
            e->a = expression();
        if (!isKeyword(peek(), "when"))
            fail();
        // args alternate condition and result. "CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c'
        // END" gives a = x, args [1, 'a', 2, 'b'] and elseExpr 'c'.
        while (keyword("when")) {
            e->args.push_back(expression());
            expectKeyword("then");
            e->args.push_back(expression());
        }
        if (keyword("else"))
            e->elseExpr = expression();
        expectKeyword("end");
        return e;
    }

    // Qualifiers written in UPDATE's SET list, checked against the target's last part once the
    // statement is read. "SET Patients.Name" on dbo.Patients passes; "SET p.Name" fails because
    // UPDATE takes no alias.
    std::vector<std::string_view> qualifiers_;
};

} // namespace

// Runs a fresh Parser once over the source. Tokens, the statement, expression nodes and decoded
// texts all land in ast.
void parse(std::string_view source, Ast& ast)
{
    Parser(source, ast).run();
}

} // namespace hospitaldb::tsql::detail
