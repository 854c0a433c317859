/*
 * Compiles T-SQL deployment scripts into SQLite text. batches() splits the script at GO lines, and
 * each batch is tokenized and read by a recursive-descent Parser into Expr and Select nodes that
 * the parser's deques own. The Emitter turns those trees into SQLite SQL with a type attached to
 * every value, and it calls the tsql_ runtime functions and the TSQL collation wherever T-SQL
 * semantics differ. CREATE OR ALTER VIEW becomes a CompiledView. CREATE OR ALTER PROCEDURE is
 * walked by BodyCompiler into a tree of ProgramStep whose SQL refers to the procedure's variables
 * as ?N placeholders. Each emitted statement goes to ctx.check when that hook is set, and errors
 * are thrown as Error with SQL Server's message text, prefixed by compileScript with the script
 * and object name.
 */
#include "hospitaldb/tsql/Script.h"

#include "hospitaldb/tsql/Parser.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace hospitaldb::tsql {

using detail::Token;
using detail::equalsNoCase;

namespace {

// Every compile error leaves through this exception. [[noreturn]] lets helpers such as syntax(),
// variable() and condition() end their paths without a return value.
[[noreturn]] void fail(const std::string& message) { throw Error(message); }

// Built-in functions of SQL Server 2016 that the scripts' compiler lacks: a
// script using one is refused as unsupported here, not as unknown to SQL Server.
bool isSqlServerFunction(const std::string& upperName)
{
    // The set is built once, on the first call. The lookup is exact and case-sensitive, so callers
    // must pass the name already upper-cased; call() passes e->text, which primary() upper-cased.
    static const std::set<std::string> names = {
        "IIF", "CONCAT", "CHOOSE", "FORMAT", "STUFF", "SOUNDEX", "DIFFERENCE", "QUOTENAME", "STR", "UNICODE",
        "NCHAR", "CHAR", "ASCII", "UPPER", "LOWER", "LEFT", "LEN", "DATALENGTH", "LTRIM", "RTRIM", "NULLIF",
        "ISNUMERIC", "ISDATE", "TRY_CONVERT", "TRY_PARSE", "PARSE", "DATENAME", "EOMONTH", "DATEFROMPARTS",
        "DATETIMEFROMPARTS", "SYSDATETIME", "GETUTCDATE", "SYSUTCDATETIME", "SYSDATETIMEOFFSET", "SWITCHOFFSET",
        "TODATETIMEOFFSET", "DATEDIFF_BIG", "POWER", "SQRT", "SQUARE", "EXP", "LOG", "LOG10", "SIGN", "PI", "RAND",
        "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "ATN2", "COT", "DEGREES", "RADIANS", "NEWID", "CHECKSUM",
        "BINARY_CHECKSUM", "HASHBYTES", "COMPRESS", "DECOMPRESS", "ISJSON", "JSON_VALUE", "JSON_QUERY",
        "JSON_MODIFY", "STRING_SPLIT", "STRING_ESCAPE", "OBJECT_ID", "OBJECT_NAME", "DB_ID", "DB_NAME", "USER_NAME",
        "SUSER_SNAME", "SUSER_NAME", "APP_NAME", "SCOPE_IDENTITY", "IDENT_CURRENT", "ERROR_MESSAGE", "ERROR_NUMBER",
        "ERROR_SEVERITY", "ERROR_STATE", "ERROR_LINE", "ERROR_PROCEDURE", "XACT_STATE", "CURSOR_STATUS",
        "COLUMNPROPERTY", "OBJECTPROPERTY", "SERVERPROPERTY", "DATABASEPROPERTYEX", "SESSION_CONTEXT", "STDEV",
        "STDEVP", "VAR", "VARP", "CHECKSUM_AGG", "GROUPING", "GROUPING_ID", "RANK", "DENSE_RANK", "NTILE", "LAG",
        "LEAD", "FIRST_VALUE", "LAST_VALUE", "CUME_DIST", "PERCENT_RANK", "PERCENTILE_CONT", "PERCENTILE_DISC"};
    return names.count(upperName) != 0;
}

// ASCII upper-casing. Each char goes through unsigned char before std::toupper, because passing a
// negative char value to toupper is undefined.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Makes a SQLite identifier by wrapping the name in double quotes and doubling each embedded
// quote, so a"b becomes "a""b". Any written name therefore stays a single identifier in the
// emitted SQL.
std::string quoteName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

// Makes a SQLite string literal by doubling each single quote, so it's becomes 'it''s'. The
// emitter uses it for string literals, date-part names and parameter defaults.
std::string quoteText(std::string_view value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + '\'';
}

// The type of a literal or of an operator's result: no name, no length (0), an empty numeric limit
// and not padded.
ColumnInfo typeOf(SqlType t) { return ColumnInfo{"", t, 0, {}, false}; }

// Derives every part of a ColumnInfo from a declaration text such as "decimal(10,2)" or "char(5)"
// through the catalog's declaration helpers. The name is left empty for the caller to fill in.
ColumnInfo typeFromDecl(const std::string& decl)
{
    ColumnInfo c;
    c.type = typeFromDeclaration(decl);
    c.length = lengthFromDeclaration(decl);
    c.numeric = numericLimitFromDeclaration(decl);
    c.padded = paddedFromDeclaration(decl);
    return c;
}

// The scale a decimal value keeps; -1 for a float or a type without one.
int scaleOf(const ColumnInfo& c)
{
    // Only Decimal-typed values have a scale. For example, decimal(10,2) gives 2, money and
    // smallmoney give 4, and a Decimal with any other numeric kind (float) gives -1. The emitter
    // uses -1 to choose floating arithmetic over the exact tsql_ functions.
    if (c.type != SqlType::Decimal)
        return -1;
    switch (c.numeric.kind) {
    case NumericLimit::Kind::Decimal:
        return c.numeric.scale;
    case NumericLimit::Kind::Money:
    case NumericLimit::Kind::SmallMoney:
        return 4;
    default:
        return -1;
    }
}

// ---- syntax tree ---------------------------------------------------------------

struct Select;

// One node type serves every expression, and which fields matter depends on kind. Nodes are
// created only by Parser::make into a deque, so the Expr* links stay valid while more nodes are
// added.
struct Expr {
    enum class Kind {
        String, Number, Null, Variable, Column, Star, Call, Cast, Unary, Binary, Compare, And, Or, Not, Like,
        Between, In, IsNull, Exists, Subquery, Case
    };
    // A default-constructed node reads as the NULL literal until make() sets its kind.
    Kind kind = Kind::Null;
    std::string text;               // literal, variable, operator, function or column name
    std::vector<std::string> parts; // Column: qualifier parts; Call: the name's parts
    // For a Case node the list alternates condition and result: args[0] is the first WHEN, args[1]
    // its THEN, and so on. caseExpr walks the list in steps of two.
    std::vector<Expr*> args;        // Call arguments; In list; Case: when, then, ...
    // a is the left or only operand (Unary, Not, IsNull, Like value, Between value, Cast source,
    // the operand of a simple CASE). b is the right operand, the LIKE pattern or BETWEEN's lower
    // bound.
    Expr* a = nullptr;
    Expr* b = nullptr;
    Expr* c = nullptr;              // Between upper; Case else; Like escape
    Select* sub = nullptr;
    // Set for NOT LIKE, NOT IN, NOT BETWEEN and IS NOT NULL. The emitter wraps or rewrites the
    // predicate accordingly.
    bool negated = false;
    bool distinct = false;          // COUNT(DISTINCT x)
    // True for TRY_CAST and TRY_CONVERT. convert() then accepts only int and float targets.
    bool tryCast = false;
    std::string typeDecl;           // Cast
    // Stays -1 for CAST and for a CONVERT without a third argument. convert() treats a negative
    // style as 0 when formatting dates.
    int style = -1;                 // CONVERT's style
    // Window: OVER (PARTITION BY ..., ORDER BY ..., frame)
    bool windowed = false;
    // The PARTITION BY keys of an OVER clause. The emitter adds COLLATE TSQL to each key that is
    // text.
    std::vector<Expr*> partitionBy;
    // The ORDER BY keys of an OVER clause; the bool is true for DESC.
    std::vector<std::pair<Expr*, bool>> windowOrder;
    // The frame words, upper-cased and joined by single blanks, e.g. "ROWS BETWEEN UNBOUNDED
    // PRECEDING AND CURRENT ROW". The emitter copies them unchanged after the ORDER BY.
    std::string frame;
};

// One entry of a FROM list. It is either a named object (name) or a derived table (derived, which
// must have an alias). join is the connector to the previous entry, and on is set only for JOIN
// and LEFT JOIN.
struct TableSource {
    // The dotted parts exactly as written. An empty part marks an omitted schema, as in DB..tbX.
    std::vector<std::string> name; // as written
    std::string alias;
    Select* derived = nullptr;
    std::string join;               // "" first, ",", "JOIN", "LEFT JOIN", "CROSS JOIN"
    Expr* on = nullptr;
};

// A select-list entry has one of three forms: a star (star and starQualifier), an assignment
// (assignTo set), or an expression with an optional alias.
struct SelectItem {
    Expr* expr = nullptr;
    std::string alias;
    bool hasAlias = false;
    bool star = false;
    // The last qualifier part of t.* or dbo.t.*. It is empty for a bare *, which expands every
    // source.
    std::string starQualifier;
    std::string assignTo; // "@Var" of SELECT @Var = expr
};

// One SELECT ... FROM ... WHERE ... GROUP BY ... HAVING. A union has several of these; ORDER BY
// belongs to the enclosing Select, not to a core.
struct Core {
    bool distinct = false;
    // The TOP value is either a Number node (TOP 5) or any parenthesized expression (TOP (@n)).
    // The emitter writes it as a LIMIT.
    Expr* top = nullptr;
    std::vector<SelectItem> items;
    std::vector<TableSource> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
};

// A WITH entry. columns is the optional renaming list; when present, its size must equal the
// body's column count.
struct Cte {
    std::string name;
    std::vector<std::string> columns;
    Select* select = nullptr;
};

// A full query: CTEs, one or more cores, and the final ORDER BY. ops always holds one entry fewer
// than cores; ops[i] joins cores[i] and cores[i+1].
struct Select {
    std::vector<Cte> ctes;
    std::vector<Core> cores;
    std::vector<std::string> ops; // between cores: "UNION ALL", "UNION", "EXCEPT", "INTERSECT"
    // The ORDER BY keys of the whole result; the bool is true for DESC.
    std::vector<std::pair<Expr*, bool>> orderBy;
};

// name() refuses these words as bare identifiers. primary() refuses them as columns unless "("
// follows, which lets LEFT(x, 2) and RIGHT(...) parse as calls. They are compared upper-cased; a
// Quoted token is never checked against the list.
const std::set<std::string> kReserved = {
    "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "INNER", "LEFT",
    "RIGHT", "FULL", "CROSS", "OUTER", "ON", "AND", "OR", "NOT", "AS", "INSERT", "UPDATE", "DELETE", "SET", "VALUES",
    "INTO", "BEGIN", "END", "IF", "ELSE", "WHILE", "RETURN", "DECLARE", "EXEC", "EXECUTE", "WITH", "THROW", "RAISERROR",
    "CASE", "WHEN", "THEN", "IS", "NULL", "LIKE", "IN", "BETWEEN", "EXISTS", "DISTINCT", "TOP", "OVER", "COMMIT",
    "ROLLBACK", "PRINT", "GO", "OPTION", "LIMIT", "OFFSET", "BY", "ALL", "USE", "CREATE", "ALTER", "DROP", "GRANT"};

// ---- parser -------------------------------------------------------------------

class Parser {
public:
    // The token list must not be empty and must end in an End token. peek and next clamp to that
    // last token, and atEnd looks for its kind.
    Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // exprs and selects own every node the parser makes. deque::emplace_back does not move
    // existing elements, so the Expr* and Select* handed out stay valid for as long as the Parser
    // lives; the Emitter reads them after parsing.
    std::deque<Expr> exprs;
    std::deque<Select> selects;

    // Looking past the end returns the last token (End), so lookahead such as peekOp("=", 1) near
    // the end of a batch never reads out of range.
    const Token& peek(size_t k = 0) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    bool atEnd() const { return peek().kind == Token::Kind::End; }
    // Returns a copy of the current token and advances, but never past the final token. Repeated
    // next() calls at the end keep returning End.
    Token next() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }

    // Matches only Name tokens, without regard to case. A Quoted token spelling a keyword never
    // matches, so a quoted SELECT can still serve as a name.
    bool isWord(const Token& t, std::string_view w) const
    {
        return t.kind == Token::Kind::Name && equalsNoCase(t.text, w);
    }
    // Operator tokens are compared exactly. A two-character operator such as "<=" must come from
    // the tokenizer as one token to match.
    bool isOp(const Token& t, std::string_view op) const { return t.kind == Token::Kind::Op && t.text == op; }
    bool peekWord(std::string_view w, size_t k = 0) const { return isWord(peek(k), w); }
    bool peekOp(std::string_view op, size_t k = 0) const { return isOp(peek(k), op); }
    // Consumes the token only when it matches. This is how optional keywords (ASC, OUTER, ALL, AS)
    // are skipped without an error.
    bool acceptWord(std::string_view w)
    {
        if (!peekWord(w))
            return false;
        ++i_;
        return true;
    }
    bool acceptOp(std::string_view op)
    {
        if (!peekOp(op))
            return false;
        ++i_;
        return true;
    }
    // Builds SQL Server's "Incorrect syntax near" message from the current token, or the
    // end-of-batch form when nothing is left. It never returns.
    [[noreturn]] void syntax() const
    {
        const Token& t = peek();
        if (t.kind == Token::Kind::End)
            fail("Incorrect syntax near the end of the batch.");
        fail("Incorrect syntax near '" + std::string(t.text) + "'.");
    }
    void expectWord(std::string_view w)
    {
        if (!acceptWord(w))
            syntax();
    }
    void expectOp(std::string_view op)
    {
        if (!acceptOp(op))
            syntax();
    }
    // Accepts a quoted identifier or a bare word outside kReserved and returns the token's text.
    // Anything else is a syntax error, which throws, so control never falls off the end.
    std::string name()
    {
        const Token& t = peek();
        if (t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !kReserved.count(upper(t.text)))) {
            ++i_;
            return std::string(t.text);
        }
        syntax();
    }
    // The same test as name() without consuming anything. Callers use it to decide whether an
    // alias follows an expression or a table.
    bool peekName(size_t k = 0) const
    {
        const Token& t = peek(k);
        return t.kind == Token::Kind::Quoted || (t.kind == Token::Kind::Name && !kReserved.count(upper(t.text)));
    }
    // DB.dbo.name, DB..name, dbo.name, name
    std::vector<std::string> objectName()
    {
        // Reads one to four dotted parts. For example, DB..tbX yields {"DB", "", "tbX"}: a second
        // "." right after a "." adds an empty part for the omitted schema.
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

    // Rebuilds the declaration text from tokens, so varchar ( 20 ) becomes "varchar(20)",
    // decimal(10, 2) becomes "decimal(10,2)" and VARCHAR(MAX) becomes "VARCHAR(max)". The
    // lower-case max is what convert() looks for with find("(max)").
    std::string typeDeclaration()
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
    // Requires a Number token, else throws a syntax error. The caller receives its text, for
    // example a length, a scale or a CONVERT style.
    std::string_view number()
    {
        if (peek().kind != Token::Kind::Number)
            syntax();
        return next().text;
    }

    // Appends a node of kind k to exprs and returns its address. Every other field keeps its
    // default.
    Expr* make(Expr::Kind k)
    {
        Expr& e = exprs.emplace_back();
        e.kind = k;
        return &e;
    }

    // ---- expressions: OR < AND < NOT < comparison < + - < * / % < unary
    Expr* expression() { return orExpr(); }
    // a OR b OR c, a AND b AND c: left to right.
    Expr* chain(std::string_view word, Expr::Kind kind, Expr* (Parser::*operand)())
    {
        // Builds a left-deep tree, so a OR b OR c becomes Or(Or(a, b), c). The operand parser
        // passed in sets the next tighter precedence level.
        Expr* l = (this->*operand)();
        while (acceptWord(word)) {
            Expr* e = make(kind);
            e->a = l;
            e->b = (this->*operand)();
            l = e;
        }
        return l;
    }
    // OR binds looser than AND, which binds looser than NOT.
    Expr* orExpr() { return chain("OR", Expr::Kind::Or, &Parser::andExpr); }
    Expr* andExpr() { return chain("AND", Expr::Kind::And, &Parser::notExpr); }
    Expr* notExpr()
    {
        // NOT sits above the predicates, so NOT a = b parses as NOT (a = b), and NOT NOT x nests
        // two Not nodes.
        if (acceptWord("NOT")) {
            Expr* e = make(Expr::Kind::Not);
            e->a = notExpr();
            return e;
        }
        return predicate();
    }
    Expr* predicate()
    {
        // EXISTS must be followed by a parenthesized SELECT. It is parsed before the left operand
        // because it has none.
        if (acceptWord("EXISTS")) {
            expectOp("(");
            Expr* e = make(Expr::Kind::Exists);
            e->sub = select();
            expectOp(")");
            return e;
        }
        Expr* l = additive();
        // At most one comparison is taken per predicate, and both sides are additive expressions.
        // "!=" is stored as "<>", so the emitter sees one spelling.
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
        // NOT is taken here only when LIKE, IN or BETWEEN is the next word (two-token lookahead).
        // Otherwise it is left alone.
        if (peekWord("NOT") && (peekWord("LIKE", 1) || peekWord("IN", 1) || peekWord("BETWEEN", 1))) {
            ++i_;
            negated = true;
        }
        if (acceptWord("LIKE")) {
            Expr* e = make(Expr::Kind::Like);
            e->negated = negated;
            e->a = l;
            e->b = additive();
            // ESCAPE is refused because tsql_like is emitted with two arguments only.
            if (acceptWord("ESCAPE"))
                unsupported("LIKE ... ESCAPE");
            return e;
        }
        if (acceptWord("BETWEEN")) {
            Expr* e = make(Expr::Kind::Between);
            e->negated = negated;
            e->a = l;
            e->b = additive();
            // BETWEEN consumes its own AND, and its bounds are additive expressions. x BETWEEN 1
            // AND 2 AND y therefore gives Between(x, 1, 2) joined to y by the AND chain.
            expectWord("AND");
            e->c = additive();
            return e;
        }
        if (acceptWord("IN")) {
            Expr* e = make(Expr::Kind::In);
            e->negated = negated;
            e->a = l;
            expectOp("(");
            // IN takes either a subquery (SELECT or WITH right after the parenthesis) or a comma
            // list of full expressions stored in args.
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
        // IS [NOT] NULL is the last predicate form tried. A left operand with none of these forms
        // is returned as a plain expression.
        if (acceptWord("IS")) {
            Expr* e = make(Expr::Kind::IsNull);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->a = l;
            return e;
        }
        return l;
    }
    // + - & | ^ share one precedence level and associate left to right, so 1 - 2 + 3 becomes (1 -
    // 2) + 3 and a + b & c becomes (a + b) & c.
    Expr* additive()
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
            // Two "|" tokens in a row are refused, so SQLite's || concatenation operator never
            // passes through from a script.
            if (op == "|" && peekOp("|"))
                syntax(); // SQLite's concatenation; T-SQL has none
            Expr* e = make(Expr::Kind::Binary);
            e->text = op;
            e->a = l;
            e->b = multiplicative();
            l = e;
        }
    }
    // * / % bind tighter than the additive operators and also associate left to right.
    Expr* multiplicative()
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
    // A minus before a numeric literal is folded into the literal, so -2.5 becomes the Number
    // "-2.5". expr() types the literal as a negative decimal instead of building a Unary node.
    // Unary plus is dropped.
    Expr* unary()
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
        // Bitwise NOT keeps a Unary node; expr() emits it as (~ x) with the operand's type.
        if (acceptOp("~")) {
            Expr* e = make(Expr::Kind::Unary);
            e->text = "~";
            e->a = unary();
            return e;
        }
        return primary();
    }
    Expr* primary()
    {
        // The token is copied, so its kind and text stay readable after ++i_ and after the nested
        // parses below move the index.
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
            // @@TRANCOUNT becomes a one-part call named "@@TRANCOUNT", which call() emits as
            // tsql_trancount().
            if (equalsNoCase(t.text, "@@TRANCOUNT")) {
                Expr* e = make(Expr::Kind::Call);
                e->text = "@@TRANCOUNT";
                e->parts = {e->text};
                return e;
            }
            // Any other @@ name is refused here, before the emitter's variable lookup would report
            // it as undeclared.
            if (t.text.size() > 2 && t.text[1] == '@') {
                // @@ROWCOUNT, @@ERROR, ...: none of this version's objects reads them.
                unsupported(std::string(t.text));
            }
            Expr* e = make(Expr::Kind::Variable);
            e->text = std::string(t.text);
            return e;
        }
        case Token::Kind::Op:
            // After "(" there is either a scalar subquery or a grouped expression. The grouped
            // form returns the inner node itself, so parentheses leave no node of their own.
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
            // A bare * is only meaningful as a select item or inside COUNT(*). expr() fails on a
            // Star anywhere else.
            if (t.text == "*") {
                ++i_;
                return make(Expr::Kind::Star);
            }
            // syntax() never returns, so control does not fall through into the Name case below.
            syntax();
        case Token::Kind::Name:
        case Token::Kind::Quoted:
            break;
        case Token::Kind::End:
            syntax();
        }
        // These keyword-led forms are checked before the generic name path, which would otherwise
        // read CASE, CAST or NULL as a column.
        if (t.kind == Token::Kind::Name) {
            if (acceptWord("NULL"))
                return make(Expr::Kind::Null);
            if (acceptWord("CASE"))
                return caseExpr();
            // CAST is taken as a keyword only when "(" follows at once. Since CAST is not in
            // kReserved, a column named Cast still parses elsewhere.
            if ((peekWord("CAST") || peekWord("TRY_CAST")) && peekOp("(", 1)) {
                Expr* e = make(Expr::Kind::Cast);
                e->tryCast = peekWord("TRY_CAST");
                // Skips both the function word and its "(".
                i_ += 2;
                e->a = expression();
                expectWord("AS");
                e->typeDecl = typeDeclaration();
                expectOp(")");
                return e;
            }
            // CONVERT takes the type first, then the value, then an optional style that must be a
            // numeric literal.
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
            // A reserved word may start a call, as LEFT(x, 2) does, but it cannot be a column.
            if (kReserved.count(upper(t.text)) && !peekOp("(", 1))
                syntax();
        }
        // A column (a.b.c), a function call (name(...), DB.dbo.fn(...)).
        std::vector<std::string> parts;
        // The first part is taken as is. Later parts go through name(), and an empty part records
        // an omitted schema, as in objectName.
        parts.push_back(std::string(next().text));
        while (peekOp(".")) {
            ++i_;
            // t.* yields a Star with the qualifier parts, which selectItem turns into a qualified
            // star item.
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
        // A following "(" makes this a call. text is the upper-cased last part. parts keeps the
        // written parts, and call() treats more than one part as a user function.
        if (peekOp("(")) {
            ++i_;
            Expr* e = make(Expr::Kind::Call);
            e->parts = parts;
            e->text = upper(parts.back());
            // The first argument of DATEPART, DATEADD and DATEDIFF is a bare unit word, stored as
            // a String node holding the word. DATEADD(dd, 1, @d) gets args {"dd", 1, @d}, and
            // datePart() later maps "dd" to day.
            if (parts.size() == 1 && (e->text == "DATEPART" || e->text == "DATEADD" || e->text == "DATEDIFF")) {
                Expr* unit = make(Expr::Kind::String);
                unit->text = name();
                e->args.push_back(unit);
                expectOp(",");
            }
            if (!peekOp(")")) {
                // DISTINCT is recognised only right after the "(", as in COUNT(DISTINCT x).
                if (acceptWord("DISTINCT"))
                    e->distinct = true;
                do
                    e->args.push_back(peekOp("*") ? (++i_, make(Expr::Kind::Star)) : expression());
                while (acceptOp(","));
            }
            expectOp(")");
            // OVER after the closing parenthesis turns the call into a windowed one. call() later
            // refuses it for functions other than aggregates and ROW_NUMBER.
            if (acceptWord("OVER"))
                over(e);
            return e;
        }
        // A column keeps its name in text and its qualifier in parts. a.b.Col gives text "Col" and
        // parts {"a", "b"}, and column() binds by the last qualifier part.
        Expr* e = make(Expr::Kind::Column);
        e->text = parts.back();
        parts.pop_back();
        e->parts = parts;
        return e;
    }
    // Reads PARTITION BY, then ORDER BY, then copies any remaining frame words up to the closing
    // ")".
    void over(Expr* e)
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
        // Only Name and Number tokens may appear in the frame, so an operator, including "(", is a
        // syntax error. A frame such as ROWS BETWEEN 2 PRECEDING AND CURRENT ROW is therefore
        // stored word by word.
        while (!atEnd() && !(depth == 0 && peekOp(")"))) {
            const Token& k = next();
            if (k.kind != Token::Kind::Name && k.kind != Token::Kind::Number)
                syntax();
            e->frame += (e->frame.empty() ? "" : " ") + upper(k.text);
        }
        expectOp(")");
    }
    // A simple CASE has an operand before the first WHEN, kept in a. A searched CASE leaves a
    // null. At least one WHEN is required, and ELSE goes in c.
    Expr* caseExpr()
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

    // ---- SELECT
    Select* select()
    {
        // The node is pushed before its parts are parsed. Nested select() calls add further deque
        // entries without invalidating this reference.
        Select& s = selects.emplace_back();
        if (acceptWord("WITH"))
            ctes(s);
        s.cores.push_back(core());
        for (;;) {
            // Set operators are read left to right with no precedence among them. Each one adds an
            // entry to ops and a core.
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
        // ORDER BY is read once, after the last core, and applies to the whole combined result.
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
        // LIMIT and OFFSET are refused as syntax errors, since T-SQL has neither keyword.
        if (peekWord("LIMIT") || peekWord("OFFSET"))
            syntax();
        return &s;
    }
    // Reads WITH a(x, y) AS (...), b AS (...). Each body is a full Select parsed recursively.
    void ctes(Select& s)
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
    Core core()
    {
        Core c;
        // A parenthesized union member is refused; each core must start with SELECT.
        if (acceptOp("(")) { // (SELECT ...) in a union: not used
            syntax();
        }
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            c.distinct = true;
        else
            acceptWord("ALL");
        // TOP accepts a literal number or a parenthesized expression. TOP ... PERCENT and WITH
        // TIES are refused.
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
        // SELECT ... INTO is refused after the items are read, so the error points past the select
        // list.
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
    SelectItem selectItem()
    {
        SelectItem item;
        // @v = expr is an assignment item. Assignments are later turned into variable targets by
        // withOrSelect.
        if (peek().kind == Token::Kind::Variable && peekOp("=", 1)) {
            item.assignTo = std::string(next().text);
            ++i_;
            item.expr = expression();
            return item;
        }
        // alias = expression
        if (peekName() && peekOp("=", 1) && !peekOp(".", 1)) {
            // name = expr is SQL Server's alias-first form. It is tested before the expression,
            // since a comparison would not be valid as a select item anyway.
            item.alias = name();
            item.hasAlias = true;
            ++i_;
            item.expr = expression();
            return item;
        }
        item.expr = expression();
        // A star item keeps only its qualifier. core() expands it from the bound sources.
        if (item.expr->kind == Expr::Kind::Star) {
            item.star = true;
            item.starQualifier = item.expr->parts.empty() ? "" : item.expr->parts.back();
            return item;
        }
        // After AS the alias may also be a string literal, as in SELECT x AS 'Total'.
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
    void fromList(std::vector<TableSource>& out)
    {
        // The first source has an empty join; every later one records its connector.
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
            // Only JOIN and LEFT JOIN take an ON condition; a comma or CROSS JOIN takes none.
            if (join == "JOIN" || join == "LEFT JOIN") {
                expectWord("ON");
                s.on = expression();
            }
            out.push_back(std::move(s));
        }
    }
    TableSource tableSource(std::string join)
    {
        TableSource s;
        s.join = std::move(join);
        // A parenthesized source is a derived table, parsed as a full Select.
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
        // A derived table must have an alias, as SQL Server requires.
        if (s.derived && s.alias.empty())
            syntax();
        // Table hints are skipped token by token up to the next ")" and emitted nowhere.
        if (peekWord("WITH") && peekOp("(", 1)) { // table hints: locks are the server's own affair here
            i_ += 2;
            while (!atEnd() && !peekOp(")"))
                ++i_;
            expectOp(")");
        }
        return s;
    }

private:
    // The tokens of one batch. i_ indexes the current token.
    std::vector<Token> t_;
    size_t i_ = 0;
};

// ---- emitter --------------------------------------------------------------------

struct SourceColumns {
    // A source bound in a select's scope. Columns are matched against exposed, and the emitted SQL
    // qualifies them with it.
    std::string exposed;          // the name a column is qualified with
    std::string sqlite;           // how the emitted SQL names the source
    // The source's columns in declared order. They serve both for binding names and for expanding
    // *.
    std::vector<ColumnInfo> cols;
    std::string written;          // the table as the FROM names it, or the derived table's alias
};

// The sources of one select core, linked to the scope of the enclosing query. column() walks that
// chain outward to resolve correlated references.
struct Scope {
    std::vector<SourceColumns> sources;
    const Scope* outer = nullptr;
    // The select list as emitted (ORDER BY under DISTINCT must repeat an item).
    std::vector<std::string> itemSql;
};

struct CteInfo {
    std::string name;
    std::vector<ColumnInfo> cols;
};

// An emitted SQL fragment with its T-SQL type. The type drives later choices such as collation,
// exact arithmetic and conversions on store.
struct Typed {
    std::string sql;
    ColumnInfo type;
};

// Exact upper-case names only; callers upper-case first.
bool isAggregateName(const std::string& n)
{
    return n == "SUM" || n == "COUNT" || n == "MIN" || n == "MAX" || n == "AVG" || n == "COUNT_BIG";
}

// Turns parsed trees into SQLite SQL. One instance serves one statement or one view. It keeps a
// stack of visible CTEs and the variables a SELECT assigns, and reads variables, the catalog and
// the views compiled so far.
class Emitter {
public:
    // The Emitter holds references to the context and the views, so both must outlive it. vars_ is
    // the procedure's variable list, and index k is emitted as ?k+1.
    Emitter(const ScriptContext& ctx, std::string database, std::vector<ScriptVariable>* variables,
            const std::vector<CompiledView>& views)
        : ctx_(ctx), db_(std::move(database)), vars_(variables), views_(views)
    {
    }

    // ---- objects
    struct Resolved {
        // The object's name as the emitted SQL must write it.
        std::string sqlite;
        std::vector<ColumnInfo> cols;
        // True only for a catalog table. CTEs, views compiled by this script and catalog views
        // give false.
        bool table = false;
        // The last written part, used as the source name when the FROM gives no alias.
        std::string exposed;
    };

    // Resolution order: CTEs (one-part names only), then views compiled earlier in this script,
    // then the catalog. It returns nullopt when nothing matches or the object is neither table nor
    // view, leaving the error message to the caller.
    std::optional<Resolved> resolveObject(const std::vector<std::string>& parts, bool mustBeTable = false)
    {
        if (parts.size() == 1) {
            // Searching from the back means the innermost CTE with a given name hides outer ones.
            for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it)
                if (equalsNoCase(it->name, parts[0]))
                    return Resolved{quoteName(it->name), it->cols, false, parts[0]};
        }
        std::string database = db_;
        std::string schema;
        // DB.schema.name maps its database through the catalog. DB..name arrives with an empty
        // schema, which the check below accepts.
        if (parts.size() == 3) {
            database = ctx_.catalog->database(parts[0]);
            if (database.empty())
                fail("Database '" + parts[0] + "' does not exist. Make sure that the name is entered correctly.");
            schema = parts[1];
        } else if (parts.size() == 2) {
            schema = parts[0];
        } else if (parts.size() != 1) {
            fail("Invalid object name '" + join(parts) + "'.");
        }
        // Only the dbo schema, or no schema, is accepted.
        if (!schema.empty() && !equalsNoCase(schema, "dbo"))
            fail("Invalid object name '" + join(parts) + "'.");
        const std::string& nm = parts.back();
        // A view from this script shadows a catalog object with the same name. It is emitted from
        // SQLite's temp schema under database$name; for example, view vwA of database D is read as
        // temp."D$vwA".
        for (const CompiledView& v : views_)
            if (v.database == database && equalsNoCase(v.name, nm)) {
                if (mustBeTable)
                    unsupported("an update or insert of the view '" + nm + "'");
                return Resolved{"temp." + quoteName(v.database + "$" + v.name), v.columns, false, nm};
            }
        const ObjectInfo* o = ctx_.catalog->find(database, nm);
        if (!o || (o->kind != ObjectInfo::Kind::Table && o->kind != ObjectInfo::Kind::View))
            return std::nullopt;
        // INSERT, UPDATE and DELETE pass mustBeTable, which refuses catalog views as well as
        // script views.
        if (mustBeTable && o->kind != ObjectInfo::Kind::Table)
            unsupported("an update or insert of the view '" + nm + "'");
        return Resolved{o->sqliteName, o->columns, o->kind == ObjectInfo::Kind::Table, nm};
    }
    // Rebuilds the dotted name for messages; an empty part prints as "..".
    static std::string join(const std::vector<std::string>& parts)
    {
        std::string s;
        for (size_t i = 0; i < parts.size(); ++i)
            s += (i ? "." : "") + parts[i];
        return s;
    }

    // ---- variables
    int variable(const std::string& name)
    {
        // Case-insensitive linear search. The returned index is 0-based, and callers add 1 for
        // SQLite's ?N placeholders.
        for (size_t i = 0; i < vars_->size(); ++i)
            if (equalsNoCase((*vars_)[i].name, name))
                return int(i);
        fail("Must declare the scalar variable \"" + name + "\".");
    }

    // ---- expressions
    Typed expr(const Expr* e, const Scope& scope)
    {
        switch (e->kind) {
        case Expr::Kind::String:
            return {quoteText(e->text), typeOf(SqlType::Text)};
        // A literal without ".", "e" or "E" is Int. Otherwise it is Decimal with precision 38 and
        // a scale equal to the digits after the dot, so "12.50" gets scale 2 and "1e3" gets scale
        // 0.
        case Expr::Kind::Number: {
            const bool whole = e->text.find_first_of(".eE") == std::string::npos;
            ColumnInfo t = typeOf(whole ? SqlType::Int : SqlType::Decimal);
            if (!whole) {
                const size_t dot = e->text.find('.');
                t.numeric = {NumericLimit::Kind::Decimal, 38,
                             dot == std::string::npos ? 0 : int(e->text.size() - dot - 1)};
            }
            // The text is normalised so it always has digits on both sides of the dot: "12."
            // becomes "12.0", ".5" becomes "0.5", and "-.5" becomes "-0.5".
            std::string text = e->text;
            if (!whole && text.find('.') == text.size() - 1)
                text += '0';
            if (!whole && (text[0] == '.' || (text[0] == '-' && text[1] == '.')))
                text.insert(text[0] == '-' ? 1 : 0, "0");
            return {text, t};
        }
        case Expr::Kind::Null:
            return {"NULL", typeOf(SqlType::Null)};
        case Expr::Kind::Variable: {
            // A variable becomes a numbered placeholder whose value the procedure runner binds.
            // Its type comes from the variable's declaration.
            const int k = variable(e->text);
            return {"?" + std::to_string(k + 1), (*vars_)[size_t(k)].type};
        }
        case Expr::Kind::Column:
            return column(e, scope);
        // A Star can only be a select item or COUNT's argument. In any other place it is refused
        // with SQL Server's message.
        case Expr::Kind::Star:
            fail("Incorrect syntax near '*'.");
        case Expr::Kind::Call:
            return call(e, scope);
        case Expr::Kind::Cast:
            return cast(e, scope);
        // Unary minus and bitwise NOT keep their operand's type.
        case Expr::Kind::Unary: {
            Typed a = expr(e->a, scope);
            if (e->text == "-")
                return {"(- " + a.sql + ")", a.type};
            return {"(~ " + a.sql + ")", a.type};
        }
        case Expr::Kind::Binary:
            return binary(e, scope);
        // compare() adds the date and collation handling; the result is typed Bit.
        case Expr::Kind::Compare: {
            Typed a = expr(e->a, scope), b = expr(e->b, scope);
            return {compare(a, e->text, b), typeOf(SqlType::Bit)};
        }
        // The operands of AND, OR and NOT must be conditions. WHERE Flag AND x = 1 therefore fails
        // on Flag even when it is a bit column.
        case Expr::Kind::And:
            return {"(" + condition(e->a, scope) + " AND " + condition(e->b, scope) + ")", typeOf(SqlType::Bit)};
        case Expr::Kind::Or:
            return {"(" + condition(e->a, scope) + " OR " + condition(e->b, scope) + ")", typeOf(SqlType::Bit)};
        case Expr::Kind::Not:
            return {"(NOT " + condition(e->a, scope) + ")", typeOf(SqlType::Bit)};
        // LIKE is handed to the runtime's tsql_like with value and pattern; NOT LIKE wraps the
        // call in NOT.
        case Expr::Kind::Like: {
            Typed a = expr(e->a, scope), b = expr(e->b, scope);
            return {std::string(e->negated ? "(NOT " : "(") + "tsql_like(" + a.sql + ", " + b.sql + "))",
                    typeOf(SqlType::Bit)};
        }
        // BETWEEN expands into two compare() calls, so the date-versus-text and collation rules
        // apply to each bound. The tested expression's SQL appears twice.
        case Expr::Kind::Between: {
            Typed a = expr(e->a, scope), lo = expr(e->b, scope), hi = expr(e->c, scope);
            const std::string s = "(" + compare(a, ">=", lo) + " AND " + compare(a, "<=", hi) + ")";
            return {e->negated ? "(NOT " + s + ")" : s, typeOf(SqlType::Bit)};
        }
        // COLLATE TSQL goes on the left operand when it is text, so every IN comparison uses the
        // collation.
        case Expr::Kind::In: {
            Typed a = expr(e->a, scope);
            std::string s = "(" + a.sql + (a.type.type == SqlType::Text ? " COLLATE TSQL" : "")
                            + (e->negated ? " NOT IN (" : " IN (");
            if (e->sub) {
                std::vector<ColumnInfo> cols;
                // nested() refuses an ORDER BY without TOP; the subquery may see the current scope
                // as its outer scope.
                s += select(nested(*e->sub), &scope, cols);
                if (cols.size() != 1)
                    fail("Only one expression can be specified in the select list when the subquery is not "
                         "introduced with EXISTS.");
            } else {
                for (size_t i = 0; i < e->args.size(); ++i)
                    s += (i ? ", " : "") + expr(e->args[i], scope).sql;
            }
            return {s + "))", typeOf(SqlType::Bit)};
        }
        case Expr::Kind::IsNull: {
            Typed a = expr(e->a, scope);
            return {"(" + a.sql + (e->negated ? " IS NOT NULL)" : " IS NULL)"), typeOf(SqlType::Bit)};
        }
        // EXISTS accepts any number of columns, so cols is not checked here.
        case Expr::Kind::Exists: {
            std::vector<ColumnInfo> cols;
            return {"(EXISTS (" + select(nested(*e->sub), &scope, cols) + "))", typeOf(SqlType::Bit)};
        }
        case Expr::Kind::Subquery: {
            std::vector<ColumnInfo> cols;
            std::string s = select(nested(*e->sub), &scope, cols);
            if (cols.size() != 1)
                fail("Only one expression can be specified in the select list when the subquery is not introduced "
                     "with EXISTS.");
            // A scalar subquery takes its single column's type.
            return {"(" + s + ")", cols[0]};
        }
        case Expr::Kind::Case:
            return caseExpr(e, scope);
        }
        // Reached only when a kind has no case above.
        unsupported("this expression");
    }

    // Accepts only predicate kinds and emits them through expr(). A column, CASE or function call
    // in a WHERE, ON, HAVING, IF or WHILE is refused with SQL Server's non-boolean message.
    std::string condition(const Expr* e, const Scope& scope)
    {
        switch (e->kind) {
        case Expr::Kind::Compare:
        case Expr::Kind::And:
        case Expr::Kind::Or:
        case Expr::Kind::Not:
        case Expr::Kind::Like:
        case Expr::Kind::Between:
        case Expr::Kind::In:
        case Expr::Kind::IsNull:
        case Expr::Kind::Exists:
            return expr(e, scope).sql;
        default:
            fail("An expression of non-boolean type specified in a context where a condition is expected.");
        }
    }

    static bool isText(const ColumnInfo& t) { return t.type == SqlType::Text; }

    // When one side is datetime and the other text, the text goes through tsql_datetime, so d >=
    // '1/2/2020' compares canonical date strings. COLLATE TSQL is added only when both sides are
    // text.
    std::string compare(const Typed& a, const std::string& op, const Typed& b)
    {
        std::string l = a.sql, r = b.sql;
        // A date compared with a text compares as a date.
        if (a.type.type == SqlType::DateTime && isText(b.type))
            r = "tsql_datetime(" + r + ")";
        if (b.type.type == SqlType::DateTime && isText(a.type))
            l = "tsql_datetime(" + l + ")";
        const bool text = isText(a.type) && isText(b.type);
        return "(" + l + " " + op + " " + r + (text ? " COLLATE TSQL)" : ")");
    }

    // Resolution walks from the innermost scope outward, and the first scope that has the column
    // wins, so an inner source hides an outer one. An unqualified name found in two sources of the
    // same scope is ambiguous.
    Typed column(const Expr* e, const Scope& scope)
    {
        // dbo.tbX.Col and DB.dbo.tbX.Col name the source by its last part.
        const std::string qualifier = e->parts.empty() ? "" : e->parts.back();
        for (const Scope* s = &scope; s; s = s->outer) {
            const ColumnInfo* found = nullptr;
            const SourceColumns* from = nullptr;
            for (const SourceColumns& src : s->sources) {
                if (!qualifier.empty() && !equalsNoCase(src.exposed, qualifier))
                    continue;
                for (const ColumnInfo& c : src.cols)
                    if (equalsNoCase(c.name, e->text)) {
                        if (found && qualifier.empty())
                            fail("Ambiguous column name '" + e->text + "'.");
                        found = &c;
                        from = &src;
                    }
                // A qualified name whose source lacks the column fails at once, without looking at
                // outer scopes.
                if (!qualifier.empty() && !found)
                    fail("Invalid column name '" + e->text + "'.");
            }
            // The column is emitted through the source's exposed name, which core() declared with
            // AS. The type's name is cleared; core() names items itself.
            if (found) {
                ColumnInfo t = *found;
                t.name.clear();
                return {quoteName(from->exposed) + "." + quoteName(found->name), t};
            }
            // A qualifier this scope knows, with no matching column, is an invalid column. An
            // unknown qualifier lets the search continue outward.
            if (!qualifier.empty()) {
                bool known = false;
                for (const SourceColumns& src : s->sources)
                    known = known || equalsNoCase(src.exposed, qualifier);
                if (known)
                    fail("Invalid column name '" + e->text + "'.");
            }
        }
        // No scope knows the qualifier.
        if (!qualifier.empty())
            fail("The multi-part identifier \"" + join(e->parts) + "." + e->text + "\" could not be bound.");
        // An ORDER BY may name an alias of the select list only as a whole key
        // (select() takes it there), never inside an expression.
        fail("Invalid column name '" + e->text + "'.");
    }

    // Emits both operands first, then picks the result type, and finally chooses between an exact
    // tsql_ function and a plain SQLite operator.
    Typed binary(const Expr* e, const Scope& scope)
    {
        Typed a = expr(e->a, scope), b = expr(e->b, scope);
        const std::string& op = e->text;
        const SqlType ta = a.type.type, tb = b.type.type;
        // + with a text operand is concatenation only when both sides are text or NULL. Lengths
        // add when both are known, so varchar(10) + varchar(5) gives length 15, and an unknown
        // length gives 0.
        if (op == "+" && (ta == SqlType::Text || tb == SqlType::Text)) {
            if ((ta == SqlType::Text || ta == SqlType::Null) && (tb == SqlType::Text || tb == SqlType::Null)) {
                ColumnInfo t = typeOf(SqlType::Text);
                t.length = (a.type.length > 0 && b.type.length > 0) ? a.type.length + b.type.length : 0;
                return {"(" + a.sql + " || " + b.sql + ")", t};
            }
            // A text beside a number converts to the number, as SQL Server does.
            if (ta == SqlType::Text)
                a = {"tsql_decimal(" + a.sql + ")", typeOf(SqlType::Decimal)};
            else
                b = {"tsql_decimal(" + b.sql + ")", typeOf(SqlType::Decimal)};
        }
        // Bitwise operators are emitted as SQLite's own and typed Int.
        if (op == "&" || op == "|" || op == "^")
            return {"(" + a.sql + " " + op + " " + b.sql + ")", typeOf(SqlType::Int)};
        // Arithmetic on datetime is refused; DATEADD is the way to shift a date.
        if (ta == SqlType::DateTime || tb == SqlType::DateTime)
            unsupported("date arithmetic with '" + op + "' (use DATEADD)");
        ColumnInfo t;
        // A Decimal result is money when each side is money, int or NULL and at least one side is
        // money. Otherwise, * adds the two scales, capped at 38, so decimal(10,2) * decimal(8,3)
        // gives decimal(38,5); + - / % keep the larger scale.
        if (ta == SqlType::Decimal || tb == SqlType::Decimal) {
            t = typeOf(SqlType::Decimal);
            const int sa = scaleOf(a.type), sb = scaleOf(b.type);
            const bool money = (a.type.numeric.kind == NumericLimit::Kind::Money || ta == SqlType::Int
                                || ta == SqlType::Null)
                               && (b.type.numeric.kind == NumericLimit::Kind::Money || tb == SqlType::Int
                                   || tb == SqlType::Null)
                               && (a.type.numeric.kind == NumericLimit::Kind::Money
                                   || b.type.numeric.kind == NumericLimit::Kind::Money);
            if (money)
                t.numeric = {NumericLimit::Kind::Money, 19, 4};
            else if (sa >= 0 || sb >= 0 || ta == SqlType::Int || tb == SqlType::Int) {
                const int s = op == "*" ? std::min(38, std::max(sa, 0) + std::max(sb, 0)) : std::max(sa, sb);
                if (s >= 0 && a.type.numeric.kind != NumericLimit::Kind::None
                    && b.type.numeric.kind != NumericLimit::Kind::None)
                    t.numeric = {NumericLimit::Kind::Decimal, 38, s};
                else if (s >= 0 && (ta == SqlType::Int || tb == SqlType::Int))
                    t.numeric = {NumericLimit::Kind::Decimal, 38, s};
            }
        } else if (ta == SqlType::Int || tb == SqlType::Int) {
            t = typeOf(SqlType::Int);
        } else {
            t = typeOf(ta == SqlType::Unknown ? tb : ta);
        }
        // Decimal and int + - * go through tsql_add, tsql_subtract or tsql_multiply, with the
        // result's scale when it has one. decimal(38,2) + int emits tsql_add(a, b, 2); int + int
        // passes no scale.
        if (op == "+" || op == "-" || op == "*") {
            if (t.type == SqlType::Decimal || t.type == SqlType::Int) {
                // Exactly, as SQL Server works decimals; whole numbers stay whole.
                const char* fn = op == "+" ? "tsql_add(" : op == "-" ? "tsql_subtract(" : "tsql_multiply(";
                const int s = scaleOf(t);
                return {std::string(fn) + a.sql + ", " + b.sql + (s >= 0 ? ", " + std::to_string(s) : "") + ")", t};
            }
            return {"(" + a.sql + " " + op + " " + b.sql + ")", t};
        }
        // Integer / and % stay SQLite's integer operators, so 7 / 2 gives 3, as in T-SQL.
        if (t.type == SqlType::Int)
            return {"(" + a.sql + " " + op + " " + b.sql + ")", t};
        // A decimal stored whole is still a decimal: divide as numbers with places.
        t.numeric = {};
        return {"(CAST(" + a.sql + " AS REAL) " + op + " " + b.sql + ")", t};
    }

    // A simple CASE compares the operand with each WHEN through compare(), so dates and collation
    // behave as in predicates; the operand's SQL is repeated in each WHEN. The result type is
    // merged over every THEN and the ELSE.
    Typed caseExpr(const Expr* e, const Scope& scope)
    {
        std::string s = "(CASE";
        std::optional<Typed> operand;
        if (e->a)
            operand = expr(e->a, scope);
        ColumnInfo t = typeOf(SqlType::Null);
        for (size_t i = 0; i < e->args.size(); i += 2) {
            s += " WHEN ";
            if (operand)
                s += compare(*operand, "=", expr(e->args[i], scope));
            else
                s += condition(e->args[i], scope);
            Typed v = expr(e->args[i + 1], scope);
            s += " THEN " + v.sql;
            t = mergeType(t, v.type);
        }
        if (e->c) {
            Typed v = expr(e->c, scope);
            s += " ELSE " + v.sql;
            t = mergeType(t, v.type);
        }
        return {s + " END)", t};
    }

    // NULL and Unknown give way to the other type, money wins among decimals, and then the larger
    // scale wins. A decimal beats a non-decimal. Two texts take the longer length, or 0 when
    // either is unknown. For example, THEN 1 ELSE 2.50 gives a decimal of scale 2.
    static ColumnInfo mergeType(const ColumnInfo& a, const ColumnInfo& b)
    {
        if (a.type == SqlType::Null || a.type == SqlType::Unknown)
            return b;
        if (b.type == SqlType::Null || b.type == SqlType::Unknown)
            return a;
        if (a.type == SqlType::Decimal && b.type == SqlType::Decimal) {
            if (a.numeric.kind == NumericLimit::Kind::Money || b.numeric.kind == NumericLimit::Kind::Money)
                return a.numeric.kind == NumericLimit::Kind::Money ? a : b;
            return scaleOf(a) >= scaleOf(b) ? a : b;
        }
        if (a.type == SqlType::Decimal || b.type == SqlType::Decimal)
            return a.type == SqlType::Decimal ? a : b;
        if (a.type == SqlType::Text && b.type == SqlType::Text) {
            ColumnInfo t = a;
            t.length = (a.length > 0 && b.length > 0) ? std::max(a.length, b.length) : 0;
            return t;
        }
        return a;
    }

    // A value converted to a declared type, as CAST and CONVERT do.
    Typed convert(const Typed& a, const std::string& decl, int style, bool tryCast)
    {
        // The type word before any "(", upper-cased, e.g. "VARCHAR" from "varchar(20)".
        const std::string base = upper(decl.substr(0, decl.find('(')));
        if (base == "TEXT" || base == "NTEXT" || base == "IMAGE")
            fail("The text, ntext, and image data types are invalid in this version's objects: they cannot be "
                 "compared or sorted. Use varchar(max).");
        ColumnInfo t = typeFromDecl(decl);
        if (t.type == SqlType::Unknown)
            fail("Type " + decl + " is not a defined system type.");
        // TRY_CAST to float becomes tsql_try_float, and TRY_CAST to int becomes tsql_try_int
        // below. Any other TRY target is refused.
        if (tryCast && t.type == SqlType::Decimal && scaleOf(t) < 0)
            return {"tsql_try_float(" + a.sql + ")", t};
        if (tryCast && t.type != SqlType::Int)
            unsupported("TRY_CAST to " + decl);
        // DATE keeps the canonical datetime text and replaces the time with midnight, so
        // "2020-03-04 10:11:12.000" becomes "2020-03-04 00:00:00.000". The result is still typed
        // DateTime.
        if (base == "DATE") {
            std::string v = a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")";
            return {"(substr(" + v + ", 1, 10) || ' 00:00:00.000')", typeOf(SqlType::DateTime)};
        }
        switch (t.type) {
        case SqlType::Text: {
            // The target length is -1 for (max), otherwise the declared length, or 30 when the
            // CAST gives none.
            const int length = decl.find("(max)") != std::string::npos ? -1 : (t.length > 0 ? t.length : 30);
            std::string v;
            // Dates are formatted by the runtime with the CONVERT style (0 when none) and the
            // target length.
            if (a.type.type == SqlType::DateTime)
                v = "tsql_format_datetime(" + a.sql + ", " + std::to_string(style < 0 ? 0 : style) + ", "
                    + std::to_string(length) + ")";
            else if (a.type.type == SqlType::Decimal && scaleOf(a.type) >= 0)
                v = "tsql_number_text(" + a.sql + ", "
                    + (a.type.numeric.kind == NumericLimit::Kind::Money
                           ? (style == 2 ? "4, 0" : style == 1 ? "2, 1" : "2, 0")
                           : std::to_string(scaleOf(a.type)) + ", 0")
                    + ")";
            else if (a.type.type == SqlType::Text)
                v = a.sql;
            else
                v = "CAST(" + a.sql + " AS TEXT)";
            // The text is cut to the target length, and a char target is then padded to it by
            // tsql_pad.
            if (length >= 0)
                v = "substr(" + v + ", 1, " + std::to_string(length) + ")";
            if (t.padded && length >= 0)
                v = "tsql_pad(" + v + ", " + std::to_string(length) + ")";
            return {v, t};
        }
        // A float target goes through tsql_float. An exact target goes through tsql_round with the
        // scale, the numeric kind as an integer, the precision and a tag naming the source as text
        // or number. A text source is first parsed by tsql_decimal.
        case SqlType::Decimal: {
            const int scale = scaleOf(t);
            if (scale < 0) // float
                return {"tsql_float(" + a.sql + ")", t};
            const std::string source = a.type.type == SqlType::Text ? "tsql_decimal(" + a.sql + ")" : a.sql;
            return {"tsql_round(" + source + ", " + std::to_string(scale) + ", " + std::to_string(int(t.numeric.kind))
                        + ", " + std::to_string(t.numeric.precision) + ", '"
                        + (a.type.type == SqlType::Text ? "varchar" : "numeric") + "')",
                    t};
        }
        // An int or bit source is passed through unchanged. Text goes through tsql_int, and
        // anything else through SQLite's CAST AS INTEGER.
        case SqlType::Int:
            if (tryCast)
                return {"tsql_try_int(" + a.sql + ")", t};
            if (a.type.type == SqlType::Text)
                return {"tsql_int(" + a.sql + ")", t};
            if (a.type.type == SqlType::Int || a.type.type == SqlType::Bit)
                return {a.sql, t};
            return {"CAST(" + a.sql + " AS INTEGER)", t};
        case SqlType::DateTime:
            return {a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")", t};
        case SqlType::Bit:
            return {"tsql_bit(" + a.sql + ")", t};
        default:
            return {a.sql, t};
        }
    }

    // CAST and CONVERT share convert(); CAST always passes style -1.
    Typed cast(const Expr* e, const Scope& scope) { return convert(expr(e->a, scope), e->typeDecl, e->style, e->tryCast); }

    // Throws SQL Server's argument-count message, e.g. "The left function requires 2 argument(s)."
    // or "... requires 0 to 1 argument(s)." for a range.
    void arity(const Expr* e, size_t lo, size_t hi)
    {
        if (e->args.size() < lo || e->args.size() > hi)
            fail("The " + lower(e->text) + " function requires " + std::to_string(lo)
                 + (hi != lo ? " to " + std::to_string(hi) : "") + " argument(s).");
    }
    static std::string lower(std::string s)
    {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // A call with more than one part is a user function. Otherwise the upper-cased name picks a
    // built-in, which is emitted as SQLite text around its converted arguments with a fixed or
    // derived result type.
    Typed call(const Expr* e, const Scope& scope)
    {
        if (e->parts.size() > 1)
            return userFunction(e, scope);
        const std::string& f = e->text;
        if (f == "@@TRANCOUNT")
            return {"tsql_trancount()", typeOf(SqlType::Int)};
        // Arguments are emitted only when a branch asks for them, and each call emits that
        // argument again.
        auto arg = [&](size_t i) { return expr(e->args[i], scope); };
        // Appends the OVER clause for a windowed call. Text partition and order keys get COLLATE
        // TSQL, and the frame words follow as stored.
        auto windowed = [&](std::string s) -> std::string {
            if (!e->windowed)
                return s;
            s += " OVER (";
            if (!e->partitionBy.empty()) {
                s += "PARTITION BY ";
                for (size_t i = 0; i < e->partitionBy.size(); ++i) {
                    Typed k = expr(e->partitionBy[i], scope);
                    s += (i ? ", " : "") + k.sql + (isText(k.type) ? " COLLATE TSQL" : "");
                }
            }
            if (!e->windowOrder.empty()) {
                s += " ORDER BY ";
                for (size_t i = 0; i < e->windowOrder.size(); ++i) {
                    Typed k = expr(e->windowOrder[i].first, scope);
                    s += (i ? ", " : "") + k.sql + (isText(k.type) ? " COLLATE TSQL" : "")
                         + (e->windowOrder[i].second ? " DESC" : "");
                }
            }
            if (!e->frame.empty())
                s += " " + e->frame;
            return s + ")";
        };
        // OVER is accepted only on aggregates and ROW_NUMBER.
        if (e->windowed && !isAggregateName(f) && f != "ROW_NUMBER")
            fail("The function '" + lower(f) + "' is not a valid windowing function.");
        // COUNT and COUNT_BIG are both typed Int; COUNT(*) keeps the star, and COUNT(DISTINCT x)
        // keeps the DISTINCT.
        if (f == "COUNT" || f == "COUNT_BIG") {
            arity(e, 1, 1);
            if (e->args[0]->kind == Expr::Kind::Star)
                return {windowed("count(*)"), typeOf(SqlType::Int)};
            Typed a = arg(0);
            return {windowed(std::string("count(") + (e->distinct ? "DISTINCT " : "") + a.sql + ")"),
                    typeOf(SqlType::Int)};
        }
        // SUM of an exact decimal goes through tsql_sum with its scale, and a decimal's precision
        // widens to 38 while money keeps its own. Int uses tsql_sum_int, text is refused, and
        // anything else uses SQLite's sum.
        if (f == "SUM") {
            arity(e, 1, 1);
            Typed a = arg(0);
            const std::string d = e->distinct ? "DISTINCT " : "";
            if (a.type.type == SqlType::Decimal && scaleOf(a.type) >= 0) {
                ColumnInfo t = a.type;
                if (t.numeric.kind == NumericLimit::Kind::Decimal)
                    t.numeric.precision = 38;
                return {windowed("tsql_sum(" + d + a.sql + ", " + std::to_string(scaleOf(a.type)) + ")"), t};
            }
            if (a.type.type == SqlType::Int)
                return {windowed("tsql_sum_int(" + d + a.sql + ")"), a.type};
            if (a.type.type == SqlType::Text)
                fail("Operand data type varchar is invalid for sum operator.");
            return {windowed("sum(" + d + a.sql + ")"), a.type};
        }
        // MIN and MAX of text compare under the TSQL collation, so 'abc' and 'ABC' rank alike.
        if (f == "MIN" || f == "MAX") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {windowed(lower(f) + "(" + a.sql + (isText(a.type) ? " COLLATE TSQL" : "") + ")"), a.type};
        }
        // AVG is typed Decimal with no numeric limit, so later arithmetic treats it as float.
        if (f == "AVG") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {windowed("avg(" + a.sql + ")"), typeOf(SqlType::Decimal)};
        }
        // ROW_NUMBER takes no arguments and requires an OVER clause.
        if (f == "ROW_NUMBER") {
            arity(e, 0, 0);
            if (!e->windowed)
                fail("The function 'row_number' must have an OVER clause.");
            return {windowed("row_number()"), typeOf(SqlType::Int)};
        }
        // ISNULL keeps the first argument's type unless that argument is the NULL literal.
        if (f == "ISNULL") {
            arity(e, 2, 2);
            Typed a = arg(0), b = arg(1);
            ColumnInfo t = a.type.type == SqlType::Null ? b.type : a.type;
            return {"ifnull(" + a.sql + ", " + b.sql + ")", t};
        }
        // COALESCE needs at least two arguments; its type is merged across all of them.
        if (f == "COALESCE") {
            if (e->args.size() < 2)
                fail("The coalesce function requires 2 to n arguments.");
            std::string s = "coalesce(";
            ColumnInfo t = typeOf(SqlType::Null);
            for (size_t i = 0; i < e->args.size(); ++i) {
                Typed a = arg(i);
                s += (i ? ", " : "") + a.sql;
                t = mergeType(t, a.type);
            }
            return {s + ")", t};
        }
        // NULLIF compares through compare() and emits the first argument's SQL twice.
        if (f == "NULLIF") {
            arity(e, 2, 2);
            Typed a = arg(0), b = arg(1);
            return {"(CASE WHEN " + compare(a, "=", b) + " THEN NULL ELSE " + a.sql + " END)", a.type};
        }
        // Only blanks are trimmed, by passing ' ' to SQLite's ltrim and rtrim; tabs and newlines
        // stay.
        if (f == "LTRIM" || f == "RTRIM") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {lower(f) + "(" + a.sql + ", ' ')", a.type.type == SqlType::Text ? a.type : typeOf(SqlType::Text)};
        }
        if (f == "UPPER" || f == "LOWER") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {lower(f) + "(" + a.sql + ")", a.type};
        }
        // Trailing blanks are not counted: LEN('ab  ') gives length(rtrim('ab  ', ' ')) = 2.
        if (f == "LEN") {
            arity(e, 1, 1);
            return {"length(rtrim(" + arg(0).sql + ", ' '))", typeOf(SqlType::Int)};
        }
        if (f == "SUBSTRING") {
            arity(e, 3, 3);
            Typed a = arg(0);
            return {"tsql_substring(" + a.sql + ", " + arg(1).sql + ", " + arg(2).sql + ")", a.type};
        }
        // LEFT(x, n) reuses tsql_substring with start 1.
        if (f == "LEFT") {
            arity(e, 2, 2);
            Typed a = arg(0);
            return {"tsql_substring(" + a.sql + ", 1, " + arg(1).sql + ")", a.type};
        }
        if (f == "RIGHT") {
            arity(e, 2, 2);
            Typed a = arg(0);
            return {"tsql_right(" + a.sql + ", " + arg(1).sql + ")", a.type};
        }
        if (f == "REVERSE") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {"tsql_reverse(" + a.sql + ")", a.type};
        }
        // A start position is refused before the arity check, so the error reports it as
        // unsupported rather than as a wrong argument count.
        if (f == "CHARINDEX") {
            if (e->args.size() == 3)
                unsupported("CHARINDEX with a start position");
            arity(e, 2, 2);
            return {"tsql_charindex(" + arg(0).sql + ", " + arg(1).sql + ")", typeOf(SqlType::Int)};
        }
        if (f == "PATINDEX") {
            arity(e, 2, 2);
            return {"tsql_patindex(" + arg(0).sql + ", " + arg(1).sql + ")", typeOf(SqlType::Int)};
        }
        if (f == "REPLACE") {
            arity(e, 3, 3);
            Typed a = arg(0);
            return {"tsql_replace(" + a.sql + ", " + arg(1).sql + ", " + arg(2).sql + ")", typeOf(SqlType::Text)};
        }
        if (f == "REPLICATE") {
            arity(e, 2, 2);
            return {"tsql_replicate(" + arg(0).sql + ", " + arg(1).sql + ")", typeOf(SqlType::Text)};
        }
        if (f == "SPACE") {
            arity(e, 1, 1);
            return {"tsql_replicate(' ', " + arg(0).sql + ")", typeOf(SqlType::Text)};
        }
        if (f == "ABS") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {"abs(" + a.sql + ")", a.type};
        }
        // ROUND takes exactly two arguments and keeps the value's type.
        if (f == "ROUND") {
            arity(e, 2, 2);
            Typed a = arg(0);
            return {"tsql_round(" + a.sql + ", " + arg(1).sql + ")", a.type};
        }
        if (f == "FLOOR" || f == "CEILING") {
            arity(e, 1, 1);
            Typed a = arg(0);
            return {"tsql_" + lower(f) + "(" + a.sql + ")", a.type};
        }
        // GETDATE and CURRENT_TIMESTAMP both read the server time through tsql_now().
        if (f == "GETDATE" || f == "CURRENT_TIMESTAMP") {
            arity(e, 0, 0);
            return {"tsql_now()", typeOf(SqlType::DateTime)};
        }
        // HOST_NAME is typed as text of length 128.
        if (f == "HOST_NAME") {
            arity(e, 0, 0);
            ColumnInfo t = typeOf(SqlType::Text);
            t.length = 128;
            return {"tsql_host_name()", t};
        }
        // YEAR, MONTH and DAY use the lower-case part name. A non-date argument is first parsed by
        // tsql_datetime.
        if (f == "YEAR" || f == "MONTH" || f == "DAY") {
            arity(e, 1, 1);
            Typed a = arg(0);
            std::string v = a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")";
            return {"tsql_script_datepart('" + lower(f) + "', " + v + ")", typeOf(SqlType::Int)};
        }
        // args[0] is the unit word that primary() stored; datePart() maps it before it is quoted.
        if (f == "DATEPART") {
            arity(e, 2, 2);
            Typed a = arg(1);
            std::string v = a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")";
            return {"tsql_script_datepart(" + quoteText(datePart(e->args[0]->text)) + ", " + v + ")",
                    typeOf(SqlType::Int)};
        }
        // DATEADD(unit, n, d): the count is passed as emitted and the date is parsed when it is
        // not already datetime.
        if (f == "DATEADD") {
            arity(e, 3, 3);
            Typed n = arg(1), a = arg(2);
            std::string v = a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")";
            return {"tsql_dateadd(" + quoteText(datePart(e->args[0]->text)) + ", " + n.sql + ", " + v + ")",
                    typeOf(SqlType::DateTime)};
        }
        // DATEDIFF parses both dates when they are not already datetime; the result is Int.
        if (f == "DATEDIFF") {
            arity(e, 3, 3);
            Typed a = arg(1), b = arg(2);
            std::string va = a.type.type == SqlType::DateTime ? a.sql : "tsql_datetime(" + a.sql + ")";
            std::string vb = b.type.type == SqlType::DateTime ? b.sql : "tsql_datetime(" + b.sql + ")";
            return {"tsql_datediff(" + quoteText(datePart(e->args[0]->text)) + ", " + va + ", " + vb + ")",
                    typeOf(SqlType::Int)};
        }
        // A SQL Server function this compiler lacks is refused as unsupported; any other name is
        // unknown.
        if (isSqlServerFunction(f))
            unsupported("the function " + f);
        fail("'" + lower(f) + "' is not a recognized built-in function name.");
    }

    // Maps the written unit, in any case, to the runtime's name: dd to day, mi or n to minute, dw
    // to weekday. Recognised units with no mapping (quarter, week, ...) are refused as
    // unsupported, and anything else is an error.
    static std::string datePart(const std::string& written)
    {
        static const std::map<std::string, std::string> parts = {
            {"YEAR", "year"},     {"YY", "year"},     {"YYYY", "year"},    {"MONTH", "month"},   {"MM", "month"},
            {"M", "month"},       {"DAY", "day"},     {"DD", "day"},       {"D", "day"},         {"HOUR", "hour"},
            {"HH", "hour"},       {"MINUTE", "minute"}, {"MI", "minute"},  {"N", "minute"},      {"SECOND", "second"},
            {"SS", "second"},     {"S", "second"},    {"WEEKDAY", "weekday"}, {"DW", "weekday"}, {"DAYOFYEAR", "dayofyear"},
            {"DY", "dayofyear"}, {"MILLISECOND", "millisecond"}, {"MS", "millisecond"}};
        const auto it = parts.find(upper(written));
        if (it == parts.end()) {
            static const std::set<std::string> others = {"QUARTER", "QQ",     "Q",       "WEEK",        "WK",
                                                         "WW",      "ISO_WEEK", "ISOWK", "ISOWW",       "MICROSECOND",
                                                         "MCS",     "NANOSECOND", "NS",  "TZOFFSET",    "TZ"};
            if (others.count(upper(written)))
                unsupported("the datepart " + written);
            fail("'" + written + "' is not a recognized datepart option.");
        }
        return it->second;
    }

    // Inlines a catalog function. Its template holds ?N markers, and each is replaced by argument
    // N's SQL in parentheses. A template ?1 + ?2 with arguments a and b gives ((a) + (b)). The
    // argument count must equal parameterCount exactly.
    Typed userFunction(const Expr* e, const Scope& scope)
    {
        std::string database = db_;
        if (e->parts.size() == 3) {
            database = ctx_.catalog->database(e->parts[0]);
        }
        const ObjectInfo* o = ctx_.catalog->find(database, e->parts.back());
        if (!o || o->kind != ObjectInfo::Kind::Function)
            fail("Cannot find either column \"" + e->parts[0] + "\" or the user-defined function or aggregate \""
                 + join(e->parts) + "\", or the name is ambiguous.");
        if (int(e->args.size()) != o->parameterCount)
            fail("An insufficient number of arguments were supplied for the procedure or function " + join(e->parts)
                 + ".");
        std::string out;
        const std::string& tpl = o->functionTemplate;
        for (size_t i = 0; i < tpl.size(); ++i) {
            // The marker's number may have several digits, so ?12 names argument 12. A ? not
            // followed by a digit is copied unchanged.
            if (tpl[i] == '?' && i + 1 < tpl.size() && std::isdigit(static_cast<unsigned char>(tpl[i + 1]))) {
                size_t j = i + 1;
                int n = 0;
                while (j < tpl.size() && std::isdigit(static_cast<unsigned char>(tpl[j])))
                    n = n * 10 + (tpl[j++] - '0');
                out += "(" + expr(e->args[size_t(n - 1)], scope).sql + ")";
                i = j - 1;
            } else {
                out += tpl[i];
            }
        }
        return {"(" + out + ")", typeOf(o->returnType)};
    }

    // ---- SELECT
    // Emits `s`; `cols` receives its result columns. `stored`: the columns an
    // INSERT writes, each value converted to its column's type.
    std::string select(const Select& s, const Scope* outer, std::vector<ColumnInfo>& cols,
                       const std::vector<ColumnInfo>* stored = nullptr)
    {
        // CTEs are pushed onto ctes_ while this select is emitted and truncated back to ctesBefore
        // at the end. They are visible only inside this select and the queries nested in it.
        const size_t ctesBefore = ctes_.size();
        std::string out;
        if (!s.ctes.empty()) {
            out += "WITH ";
            for (size_t i = 0; i < s.ctes.size(); ++i) {
                const Cte& c = s.ctes[i];
                std::vector<ColumnInfo> ccols;
                // Each CTE body is emitted before its name is pushed, so a CTE sees the CTEs
                // before it but not itself.
                std::string body = select(nested(*c.select), outer, ccols);
                // A column list renames the body's columns by position.
                if (!c.columns.empty()) {
                    if (c.columns.size() != ccols.size())
                        fail("'" + c.name + "' has fewer columns than were specified in the column list.");
                    for (size_t k = 0; k < ccols.size(); ++k)
                        ccols[k].name = c.columns[k];
                }
                // Every CTE column must end up named, by an alias, a plain column reference or the
                // column list.
                for (const ColumnInfo& cc : ccols)
                    if (cc.name.empty())
                        fail("No column name was specified for a column of '" + c.name + "'.");
                out += (i ? ", " : "") + quoteName(c.name) + " AS (" + body + ")";
                ctes_.push_back({c.name, ccols});
            }
            out += " ";
        }
        // Each core gets its own Scope, kept in scopes so that a single core's ORDER BY can bind
        // names against it.
        std::vector<std::vector<ColumnInfo>> coreCols(s.cores.size());
        std::vector<std::string> coreSql(s.cores.size());
        std::vector<Scope> scopes(s.cores.size());
        for (size_t i = 0; i < s.cores.size(); ++i) {
            coreSql[i] = core(s.cores[i], outer, coreCols[i], scopes[i], stored);
            if (i && coreCols[i].size() != coreCols[0].size())
                fail("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of "
                     "expressions in their target lists.");
        }
        // Result names come from the first core; types are merged across all cores with those
        // names kept.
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
            // A union member with TOP is wrapped as SELECT * FROM (... LIMIT n), so its limit
            // applies to that member alone.
            if (!single && s.cores[i].top)
                out += "SELECT * FROM (" + coreSql[i] + " LIMIT " + expr(s.cores[i].top, Scope{}).sql + ")";
            else
                out += coreSql[i];
        }
        // Each ORDER BY key takes one of three forms. A number is a column position. A bare name
        // that is not a source column, or any bare name in a union, is a select-list alias emitted
        // as its quoted name. Anything else is an expression bound in the single core's scope.
        if (!s.orderBy.empty()) {
            out += " ORDER BY ";
            Scope byScope = single ? scopes[0] : Scope{};
            if (!single)
                byScope.outer = outer;
            // Under DISTINCT, an expression key must emit exactly the SQL of some select item
            // unless it is an alias.
            const bool distinct = single && s.cores[0].distinct;
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                const Expr* k = s.orderBy[i].first;
                Typed t;
                const bool alias = k->kind == Expr::Kind::Column && k->parts.empty()
                                   && std::any_of(cols.begin(), cols.end(),
                                                  [&](const ColumnInfo& c) { return equalsNoCase(c.name, k->text); });
                if (k->kind == Expr::Kind::Number) {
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
                    if (distinct && !alias
                        && std::find(byScope.itemSql.begin(), byScope.itemSql.end(), t.sql) == byScope.itemSql.end())
                        fail("ORDER BY items must appear in the select list if SELECT DISTINCT is specified.");
                }
                // Text keys sort under the TSQL collation.
                out += (i ? ", " : "") + t.sql + (isText(t.type) ? " COLLATE TSQL" : "")
                       + (s.orderBy[i].second ? " DESC" : "");
            }
        }
        // The TOP of a single core becomes the final LIMIT, after the ORDER BY, so the rows kept
        // are the first in that order.
        if (single && s.cores[0].top)
            out += " LIMIT " + expr(s.cores[0].top, outer ? *outer : Scope{}).sql;
        // Drops the CTEs this select pushed.
        ctes_.resize(ctesBefore);
        return out;
    }

    // A view, derived table, subquery or common table expression has no order
    // of its own: its ORDER BY only picks the rows of a TOP.
    static const Select& nested(const Select& s)
    {
        // A nested query's ORDER BY is accepted only with TOP on a single core.
        if (!s.orderBy.empty() && !(s.cores.size() == 1 && s.cores[0].top))
            fail("The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and common "
                 "table expressions, unless TOP, OFFSET or FOR XML is also specified.");
        return s;
    }

    // True when an aggregate call appears outside any subquery. Windowed calls and multi-part
    // (user) calls do not count.
    static bool hasAggregate(const Expr* e)
    {
        if (!e || e->kind == Expr::Kind::Subquery || e->kind == Expr::Kind::Exists)
            return false;
        if (e->kind == Expr::Kind::Call && !e->windowed && e->parts.size() <= 1 && isAggregateName(upper(e->text)))
            return true;
        if (hasAggregate(e->a) || hasAggregate(e->b) || hasAggregate(e->c))
            return true;
        return std::any_of(e->args.begin(), e->args.end(), [](const Expr* x) { return hasAggregate(x); });
    }

    // In a grouped select, the first column of `e` that is neither inside an
    // aggregate nor part of an expression the GROUP BY lists.
    const Expr* ungrouped(const Expr* e, const Scope& scope, const std::vector<std::string>& keys)
    {
        // Keys are compared as emitted SQL text, so GROUP BY YEAR(d) covers YEAR(d) in the select
        // list but not DATEPART(year, d). Columns that bind only in an outer scope (sourceOf
        // returns null) are not reported.
        if (!e || e->kind == Expr::Kind::Subquery || e->kind == Expr::Kind::Exists)
            return nullptr;
        if (e->kind == Expr::Kind::Call && !e->windowed && e->parts.size() <= 1 && isAggregateName(upper(e->text)))
            return nullptr;
        if (e->kind != Expr::Kind::String && e->kind != Expr::Kind::Number && e->kind != Expr::Kind::Null
            && e->kind != Expr::Kind::Variable && !keys.empty()
            && std::find(keys.begin(), keys.end(), expr(e, scope).sql) != keys.end())
            return nullptr;
        if (e->kind == Expr::Kind::Column)
            return sourceOf(e, scope) ? e : nullptr;
        for (const Expr* x : {e->a, e->b, e->c})
            if (const Expr* found = ungrouped(x, scope, keys))
                return found;
        for (const std::vector<Expr*>* list : {&e->args, &e->partitionBy})
            for (const Expr* x : *list)
                if (const Expr* found = ungrouped(x, scope, keys))
                    return found;
        for (const auto& [x, desc] : e->windowOrder)
            if (const Expr* found = ungrouped(x, scope, keys))
                return found;
        return nullptr;
    }

    // The source of this select (not of an outer one) that a column names.
    static const SourceColumns* sourceOf(const Expr* e, const Scope& scope)
    {
        // Looks only at this scope and returns the first source with the column, with no ambiguity
        // check.
        const std::string qualifier = e->parts.empty() ? "" : e->parts.back();
        for (const SourceColumns& src : scope.sources) {
            if (!qualifier.empty() && !equalsNoCase(src.exposed, qualifier))
                continue;
            for (const ColumnInfo& c : src.cols)
                if (equalsNoCase(c.name, e->text))
                    return &src;
        }
        return nullptr;
    }

    // A core counts as grouped when it has GROUP BY, HAVING or any aggregate item. Each select
    // item is then checked, and the first ungrouped column aborts with SQL Server's message.
    void refuseUngrouped(const Core& c, const Scope& scope)
    {
        const bool grouped = !c.groupBy.empty() || c.having
                             || std::any_of(c.items.begin(), c.items.end(),
                                            [](const SelectItem& i) { return !i.star && hasAggregate(i.expr); });
        if (!grouped)
            return;
        std::vector<std::string> keys;
        for (const Expr* k : c.groupBy)
            keys.push_back(expr(k, scope).sql);
        for (const SelectItem& item : c.items) {
            std::string column;
            if (item.star) {
                // A star is checked through the first column of each source it covers. In SELECT
                // *, COUNT(*) FROM tbX the error names tbX and its first column.
                for (const SourceColumns& src : scope.sources)
                    if (column.empty() && !src.cols.empty()
                        && (item.starQualifier.empty() || equalsNoCase(src.exposed, item.starQualifier))
                        && std::find(keys.begin(), keys.end(), quoteName(src.exposed) + "." + quoteName(src.cols[0].name))
                               == keys.end())
                        column = src.written + "." + src.cols[0].name;
            } else if (const Expr* e = ungrouped(item.expr, scope, keys)) {
                const SourceColumns* src = sourceOf(e, scope);
                // The error names the column as the source was written in the FROM, with the
                // column in its declared spelling.
                column = src->written + ".";
                for (const ColumnInfo& col : src->cols)
                    if (equalsNoCase(col.name, e->text))
                        column += col.name;
            }
            if (!column.empty())
                fail("Column '" + column + "' is invalid in the select list because it is not contained in either an "
                     "aggregate function or the GROUP BY clause.");
        }
    }

    // True when any source of this scope has the name, whatever the qualifier. In ORDER BY, a
    // source column therefore wins over a select-list alias of the same name.
    bool resolvesIn(const Expr* k, const Scope& scope)
    {
        for (const SourceColumns& src : scope.sources)
            for (const ColumnInfo& c : src.cols)
                if (equalsNoCase(c.name, k->text))
                    return true;
        return false;
    }

    // Sources are added to the scope one by one, so an ON condition sees only the sources to its
    // left. Derived tables are emitted against the outer scope, not this core's. Items are emitted
    // after FROM is bound, and WHERE, GROUP BY and HAVING after them.
    std::string core(const Core& c, const Scope* outer, std::vector<ColumnInfo>& cols, Scope& scope,
                     const std::vector<ColumnInfo>* stored)
    {
        scope.outer = outer;
        std::string from;
        for (const TableSource& t : c.from) {
            std::string piece;
            SourceColumns src;
            if (t.derived) {
                std::vector<ColumnInfo> dcols;
                piece = "(" + select(nested(*t.derived), outer, dcols) + ")";
                for (const ColumnInfo& d : dcols)
                    if (d.name.empty())
                        fail("No column name was specified for column of '" + t.alias + "'.");
                // A derived table is exposed and written under its alias, and every one of its
                // columns must have a name.
                src = {t.alias, piece, dcols, t.alias};
            } else {
                std::optional<Resolved> r = resolveObject(t.name);
                if (!r)
                    fail("Invalid object name '" + join(t.name) + "'.");
                // A table is exposed under its alias, or else under its last written part. written
                // keeps the full dotted name for error messages.
                src = {t.alias.empty() ? r->exposed : t.alias, r->sqlite, r->cols, join(t.name)};
                piece = r->sqlite;
            }
            // Two sources with the same exposed name are refused, case-insensitively.
            for (const SourceColumns& other : scope.sources)
                if (equalsNoCase(other.exposed, src.exposed))
                    fail("The correlation name '" + src.exposed + "' is specified multiple times in a FROM clause.");
            // Every source gets AS "exposed", which is why column() can qualify columns with the
            // exposed name.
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
        // For INSERT ... SELECT, item n is converted for stored column n by storedValue and takes
        // that column's type. itemSql records the unconverted SQL, which the DISTINCT ORDER BY
        // check compares against.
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
            // The variable name is queued for withOrSelect, and the item gets an empty name.
            if (!item.assignTo.empty()) {
                assignments_.push_back(item.assignTo);
                addItem(expr(item.expr, scope), "");
                continue;
            }
            Typed v = expr(item.expr, scope);
            // An unaliased expression that is not a plain column gets an empty name. Views, CTEs
            // and derived tables refuse such columns.
            std::string nm = item.hasAlias ? item.alias
                                           : (item.expr->kind == Expr::Kind::Column ? item.expr->text : std::string());
            addItem(v, nm);
        }
        // Fewer items than insert columns is refused; more items fail inside addItem.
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
        // Runs last, so errors in WHERE, GROUP BY or HAVING are reported before the grouping rule
        // is checked.
        refuseUngrouped(c, scope);
        return out;
    }

    // A value written to a column: converted to the column's type as SQL
    // Server converts it (a decimal rounded to the column's places, a text
    // cut of the blanks past its length).
    std::string storedValue(const Typed& v, const ColumnInfo& column)
    {
        // A NULL literal is stored as is. Otherwise the value is converted the way the column's
        // type requires.
        if (v.type.type == SqlType::Null)
            return v.sql;
        switch (column.type) {
        case SqlType::Text:
            // A text column of known length goes through tsql_fit with that length. A non-text
            // value is first turned into varchar(max) text.
            if (column.length > 0)
                return "tsql_fit(" + (isText(v.type) || v.type.type == SqlType::Unknown ? v.sql
                                                                                         : convert(v, "varchar(max)", -1, false).sql)
                       + ", " + std::to_string(column.length) + ")";
            return isText(v.type) ? v.sql : convert(v, "varchar(max)", -1, false).sql;
        case SqlType::Decimal:
            // An exact decimal column converts through its own declared type, e.g. decimal(10,2),
            // and so through tsql_round. A float column parses text with tsql_float.
            if (scaleOf(column) >= 0)
                return convert(v, declaredTypeOf(column), -1, false).sql;
            return v.type.type == SqlType::Text ? "tsql_float(" + v.sql + ")" : v.sql;
        case SqlType::Int:
            return v.type.type == SqlType::Int ? v.sql : convert(v, "int", -1, false).sql;
        case SqlType::DateTime:
            return v.type.type == SqlType::DateTime ? v.sql : "tsql_datetime(" + v.sql + ")";
        case SqlType::Bit:
            // int and bit values go into a bit column unchanged; anything else goes through
            // tsql_bit.
            return v.type.type == SqlType::Bit || v.type.type == SqlType::Int ? v.sql : "tsql_bit(" + v.sql + ")";
        default:
            return v.sql;
        }
    }

    // Variables named by SELECT @v = ... items, in item order; withOrSelect reads them after
    // select().
    std::vector<std::string> assignments_;
    // The stack of CTEs visible at this point of emission, innermost last.
    std::vector<CteInfo> ctes_;

    const ScriptContext& ctx_;
    std::string db_;
    std::vector<ScriptVariable>* vars_;
    const std::vector<CompiledView>& views_;
};

// ---- procedure bodies ------------------------------------------------------------

class BodyCompiler {
public:
    // Shares the Parser with compileScript and reads the procedure body from its current position.
    // proc_ collects variables (parameters first) and the writes flag. out_ lets EXEC check calls
    // to procedures compiled earlier in the script.
    BodyCompiler(Parser& p, const ScriptContext& ctx, CompiledProcedure& proc, const std::vector<CompiledView>& views,
                 const ScriptObjects& out)
        : p_(p), ctx_(ctx), proc_(proc), views_(views), out_(out)
    {
    }

    // With untilEnd, stops before an END (for BEGIN ... END); otherwise runs to the batch's end.
    // Empty statements are skipped, and statements that yield no step are dropped.
    std::vector<ProgramStep> statements(bool untilEnd)
    {
        std::vector<ProgramStep> steps;
        for (;;) {
            while (p_.acceptOp(";")) {
            }
            if (p_.atEnd() || (untilEnd && p_.peekWord("END")))
                return steps;
            if (std::optional<ProgramStep> s = statement())
                steps.push_back(std::move(*s));
        }
    }

    std::optional<ProgramStep> statement()
    {
        Parser& p = p_;
        // BEGIN starts TRY/CATCH (refused), a transaction (no step), or a block whose statements
        // run to its END.
        if (p.acceptWord("BEGIN")) {
            if (p.peekWord("TRY") || p.peekWord("CATCH"))
                unsupported("TRY...CATCH");
            if (p.acceptWord("TRAN") || p.acceptWord("TRANSACTION")) {
                // The call is one transaction already: an error that ends it
                // undoes it all, one that ends only its statement lets the
                // rest commit, as the procedure's COMMIT would.
                return std::nullopt;
            }
            ProgramStep s;
            s.kind = ProgramStep::Kind::Block;
            s.body = statements(true);
            p.expectWord("END");
            return s;
        }
        // COMMIT yields no step.
        if (p.acceptWord("COMMIT")) {
            if (!p.acceptWord("TRAN"))
                p.acceptWord("TRANSACTION");
            return std::nullopt;
        }
        // ROLLBACK is refused.
        if (p.peekWord("ROLLBACK"))
            unsupported("ROLLBACK inside a procedure (THROW instead, which undoes the call)");
        if (p.acceptWord("SET"))
            return setStatement();
        if (p.acceptWord("DECLARE"))
            return declare();
        // The condition is emitted as SELECT CASE WHEN ... THEN 1 ELSE 0 END in an empty scope, so
        // only variables and subqueries can be read. The body is one statement, or one BEGIN ...
        // END block.
        if (p.acceptWord("IF")) {
            ProgramStep s;
            s.kind = ProgramStep::Kind::If;
            s.sql = "SELECT CASE WHEN " + emitter().condition(p.expression(), Scope{}) + " THEN 1 ELSE 0 END";
            check(s.sql);
            s.body = single();
            // Semicolons between the IF body and ELSE are skipped, so ELSE is still found.
            while (p.acceptOp(";")) {
            }
            if (p.acceptWord("ELSE"))
                s.elseBody = single();
            return s;
        }
        // WHILE uses the same condition form and one-statement body as IF.
        if (p.acceptWord("WHILE")) {
            ProgramStep s;
            s.kind = ProgramStep::Kind::While;
            s.sql = "SELECT CASE WHEN " + emitter().condition(p.expression(), Scope{}) + " THEN 1 ELSE 0 END";
            check(s.sql);
            s.body = single();
            return s;
        }
        if (p.acceptWord("RETURN")) {
            ProgramStep s;
            s.kind = ProgramStep::Kind::Return;
            // RETURN has a value only when the next token neither ends the statement nor starts
            // another, since T-SQL statements need no semicolon.
            if (!p.atEnd() && !p.peekOp(";") && !p.peekWord("END") && !isStatementStart())
                s.sql = "SELECT " + emitter().expr(p.expression(), Scope{}).sql;
            return s;
        }
        // THROW takes number, message and state. All three are emitted so their errors surface,
        // but only the message is kept in the step's SQL.
        if (p.acceptWord("THROW")) {
            ProgramStep s;
            s.kind = ProgramStep::Kind::Raise;
            Emitter em = emitter();
            Typed number = em.expr(p.expression(), Scope{});
            p.expectOp(",");
            Typed message = em.expr(p.expression(), Scope{});
            p.expectOp(",");
            em.expr(p.expression(), Scope{});
            (void)number;
            s.sql = "SELECT " + message.sql;
            check(s.sql);
            return s;
        }
        // The step selects message, severity and any substitution arguments in that order. The
        // state is emitted but dropped, and WITH options are read as names and ignored.
        if (p.acceptWord("RAISERROR")) {
            ProgramStep s;
            s.kind = ProgramStep::Kind::Raise;
            s.raiseError = true;
            Emitter em = emitter();
            p.expectOp("(");
            std::vector<std::string> values;
            values.push_back(em.expr(p.expression(), Scope{}).sql);
            p.expectOp(",");
            values.push_back(em.expr(p.expression(), Scope{}).sql);
            p.expectOp(",");
            em.expr(p.expression(), Scope{}); // state
            while (p.acceptOp(","))
                values.push_back(em.expr(p.expression(), Scope{}).sql);
            p.expectOp(")");
            if (p.acceptWord("WITH"))
                do
                    p.name();
                while (p.acceptOp(","));
            s.sql = "SELECT ";
            for (size_t i = 0; i < values.size(); ++i)
                s.sql += (i ? ", " : "") + values[i];
            check(s.sql);
            return s;
        }
        // PRINT is emitted only to report errors in its expression; it yields no step.
        if (p.acceptWord("PRINT")) {
            emitter().expr(p.expression(), Scope{});
            return std::nullopt;
        }
        if (p.acceptWord("EXEC") || p.acceptWord("EXECUTE"))
            return exec();
        if (p.peekWord("SELECT") || p.peekWord("WITH"))
            return withOrSelect();
        if (p.acceptWord("INSERT"))
            return insert();
        if (p.acceptWord("UPDATE"))
            return update();
        if (p.acceptWord("DELETE"))
            return remove();
        p.syntax();
    }

    // Lets RETURN and EXEC tell an optional value or argument list from the start of the next
    // statement.
    bool isStatementStart() const
    {
        for (const char* w : {"SELECT", "INSERT", "UPDATE", "DELETE", "IF", "SET", "DECLARE", "EXEC", "BEGIN", "WITH",
                              "THROW", "RAISERROR", "WHILE", "RETURN"})
            if (p_.peekWord(w))
                return true;
        return false;
    }

    // One statement after IF, ELSE or WHILE, after skipping semicolons; a BEGIN ... END counts as
    // one.
    std::vector<ProgramStep> single()
    {
        while (p_.acceptOp(";")) {
        }
        std::vector<ProgramStep> out;
        if (std::optional<ProgramStep> s = statement())
            out.push_back(std::move(*s));
        return out;
    }

    // A fresh Emitter for each statement, so CTEs and assignment lists never carry over between
    // statements.
    Emitter emitter() { return Emitter(ctx_, proc_.database, &proc_.variables, views_); }

    // SET @n += 1: SQL Server's compound assignment.
    void refuseCompoundAssignment()
    {
        // Compound assignment arrives as an operator token followed by an "=" token, e.g. "+" then
        // "=".
        for (const char* op : {"+", "-", "*", "/", "%", "&", "|", "^"})
            if (p_.peekOp(op) && p_.peekOp("=", 1))
                unsupported(std::string("the compound assignment ") + op + "=");
    }

    // ctx_.check is optional; when set, it receives every statement the body emits.
    void check(const std::string& sql)
    {
        if (ctx_.check)
            ctx_.check(sql);
    }

    std::optional<ProgramStep> setStatement()
    {
        Parser& p = p_;
        // SET @v = expr becomes an Assign step with the variable's index as its one target; the
        // variable must already be declared.
        if (p.peek().kind == Token::Kind::Variable) {
            const std::string var(p.next().text);
            refuseCompoundAssignment();
            p.expectOp("=");
            Emitter em = emitter();
            const int k = em.variable(var);
            ProgramStep s;
            s.kind = ProgramStep::Kind::Assign;
            s.sql = "SELECT " + em.expr(p.expression(), Scope{}).sql;
            s.targets = {k};
            check(s.sql);
            return s;
        }
        // SET XACT_ABORT decides how far an error reaches; SET NOCOUNT ON and
        // the like are nothing the embedded server needs.
        const bool xactAbort = p.peekWord("XACT_ABORT");
        p.name();
        const bool on = p.acceptWord("ON");
        if (!on && !p.acceptWord("OFF"))
            p.syntax();
        if (!xactAbort)
            return std::nullopt;
        ProgramStep s;
        s.kind = ProgramStep::Kind::XactAbort;
        s.on = on;
        return s;
    }

    // One Block holds an Assign for each initialized variable, so DECLARE @a int = 1, @b int gives
    // a Block with one Assign, targeting @a.
    std::optional<ProgramStep> declare()
    {
        Parser& p = p_;
        ProgramStep block;
        block.kind = ProgramStep::Kind::Block;
        do {
            if (p.peek().kind != Token::Kind::Variable)
                p.syntax();
            const std::string var(p.next().text);
            // Names are unique across the whole procedure, parameters included, whatever block
            // declares them.
            for (const ScriptVariable& v : proc_.variables)
                if (equalsNoCase(v.name, var))
                    fail("The variable name '" + var + "' has already been declared. Variable names must be unique "
                         "within a query batch or stored procedure.");
            p.acceptWord("AS");
            const std::string decl = p.typeDeclaration();
            checkDeclaredType(decl);
            // The initial value may not read the variable itself.
            std::optional<std::string> init;
            if (p.acceptOp("=")) {
                Emitter em = emitter();
                init = "SELECT " + em.expr(p.expression(), Scope{}).sql;
                check(*init);
            }
            // Pushed after the initial value is emitted, so the new variable's index is size - 1
            // and an initializer that names it fails as undeclared.
            proc_.variables.push_back({var, decl, std::nullopt, typeFromDecl(decl)});
            if (init) {
                ProgramStep s;
                s.kind = ProgramStep::Kind::Assign;
                s.sql = *init;
                s.targets = {int(proc_.variables.size() - 1)};
                block.body.push_back(std::move(s));
            }
        } while (p.acceptOp(","));
        return block;
    }

    // Compiles EXEC [@r =] proc args. The arguments become one SELECT whose columns line up with
    // argumentNames, and the target procedure's signature is checked.
    std::optional<ProgramStep> exec()
    {
        Parser& p = p_;
        ProgramStep s;
        s.kind = ProgramStep::Kind::Exec;
        Emitter em = emitter();
        if (p.peek().kind == Token::Kind::Variable && p.peekOp("=", 1)) {
            s.targets = {em.variable(std::string(p.next().text))};
            p.next();
        }
        // EXEC of a parenthesized text is refused.
        if (p.peekOp("("))
            unsupported("dynamic SQL (EXEC of a text)");
        std::vector<std::string> parts = p.objectName();
        std::string database = proc_.database;
        if (parts.size() == 3) {
            database = ctx_.catalog->database(parts[0]);
            if (database.empty())
                fail("Database '" + parts[0] + "' does not exist. Make sure that the name is entered correctly.");
        }
        s.database = database;
        s.procedure = parts.back();
        std::vector<std::string> values;
        // Arguments are optional. Positional ones come first; once an @name = value appears, every
        // later argument must be named.
        if (!p.atEnd() && !p.peekOp(";") && !p.peekWord("END") && !isStatementStart()) {
            do {
                std::string argName;
                if (p.peek().kind == Token::Kind::Variable && p.peekOp("=", 1)) {
                    argName = std::string(p.next().text);
                    p.next();
                } else if (!s.argumentNames.empty() && !s.argumentNames.back().empty()) {
                    fail("Must pass parameter number " + std::to_string(s.argumentNames.size() + 1)
                         + " and subsequent parameters as '@name = value'. After the form '@name = value' has been "
                           "used, all subsequent parameters must be passed in the form '@name = value'.");
                }
                values.push_back(em.expr(p.expression(), Scope{}).sql);
                s.argumentNames.push_back(argName);
            } while (p.acceptOp(","));
        }
        // sp_getapplock is checked against a fixed signature in which @Resource and @LockMode are
        // required.
        if (equalsNoCase(s.procedure, "sp_getapplock")) {
            s.appLock = true;
            static const std::vector<std::string> names = {"@Resource", "@LockMode", "@LockOwner", "@LockTimeout",
                                                           "@DbPrincipal"};
            checkArguments(s, ProcedureSignature{names, {false, false, true, true, true}});
        } else {
            std::optional<ProcedureSignature> sig;
            // Procedures compiled earlier in this script are searched first, then ctx_.signature.
            for (const CompiledProcedure& cp : out_.procedures)
                if (cp.database == database && equalsNoCase(cp.name, s.procedure)) {
                    ProcedureSignature x;
                    for (size_t i = 0; i < cp.parameterCount; ++i) {
                        x.names.push_back(cp.variables[i].name);
                        x.hasDefault.push_back(cp.variables[i].defaultText.has_value());
                    }
                    sig = x;
                }
            if (!sig && ctx_.signature)
                sig = ctx_.signature(database, s.procedure);
            if (!sig)
                fail("Could not find stored procedure '" + Emitter::join(parts) + "'.");
            checkArguments(s, *sig);
        }
        s.sql = "SELECT ";
        for (size_t i = 0; i < values.size(); ++i)
            s.sql += (i ? ", " : "") + values[i];
        // With no arguments the SQL selects no row.
        if (values.empty())
            s.sql += "NULL WHERE 0";
        check(s.sql);
        // A call is counted as a write.
        proc_.writes = true;
        return s;
    }

    // Positional argument i binds parameter i. Named ones match case-insensitively and are
    // rewritten to the declared spelling. Each parameter without a default must be given, so for
    // p(@a, @b = 1) the call EXEC p 5 binds @a and leaves @b to its default.
    void checkArguments(ProgramStep& s, const ProcedureSignature& sig)
    {
        std::vector<bool> given(sig.names.size(), false);
        for (size_t i = 0; i < s.argumentNames.size(); ++i) {
            const std::string& n = s.argumentNames[i];
            if (n.empty()) {
                if (i >= sig.names.size())
                    fail("Procedure or function " + s.procedure + " has too many arguments specified.");
                given[i] = true;
                s.argumentNames[i] = sig.names[i];
                continue;
            }
            bool found = false;
            for (size_t k = 0; k < sig.names.size(); ++k)
                if (equalsNoCase(sig.names[k], n)) {
                    given[k] = true;
                    found = true;
                    s.argumentNames[i] = sig.names[k];
                }
            if (!found)
                fail(n + " is not a parameter for procedure " + s.procedure + ".");
        }
        for (size_t k = 0; k < sig.names.size(); ++k)
            if (!given[k] && !sig.hasDefault[k])
                fail("Procedure or function '" + s.procedure + "' expects parameter '" + sig.names[k]
                     + "', which was not supplied.");
    }

    // A WITH or SELECT statement is either an assignment, when every item assigns a variable, or a
    // Query that returns rows with cols.
    std::optional<ProgramStep> withOrSelect()
    {
        Parser& p = p_;
        // WITH ... INSERT/UPDATE/DELETE is not used; WITH ... SELECT is.
        Select* sel = p.select();
        Emitter em = emitter();
        std::vector<ColumnInfo> cols;
        ProgramStep s;
        s.sql = em.select(*sel, nullptr, cols);
        if (!em.assignments_.empty()) {
            // Mixing assigning and returning items is refused.
            if (em.assignments_.size() != cols.size())
                fail("A SELECT statement that assigns a value to a variable must not be combined with data-retrieval "
                     "operations.");
            s.kind = ProgramStep::Kind::Assign;
            for (const std::string& v : em.assignments_)
                s.targets.push_back(em.variable(v));
        } else {
            s.kind = ProgramStep::Kind::Query;
            s.columns = cols;
        }
        check(s.sql);
        return s;
    }

    std::optional<ProgramStep> insert()
    {
        Parser& p = p_;
        p.acceptWord("INTO");
        Emitter em = emitter();
        const std::vector<std::string> target = p.objectName();
        // The target must be a table; the optional column list picks columns by name.
        std::optional<Emitter::Resolved> r = em.resolveObject(target, true);
        if (!r)
            fail("Invalid object name '" + Emitter::join(target) + "'.");
        std::vector<ColumnInfo> cols;
        std::string list;
        if (p.acceptOp("(")) {
            do {
                const std::string c = p.name();
                bool found = false;
                for (const ColumnInfo& ci : r->cols)
                    if (equalsNoCase(ci.name, c)) {
                        cols.push_back(ci);
                        found = true;
                    }
                if (!found)
                    fail("Invalid column name '" + c + "'.");
                // The column is written with its declared spelling, not as the script wrote it.
                list += (list.empty() ? "" : ", ") + quoteName(cols.back().name);
            } while (p.acceptOp(","));
            p.expectOp(")");
        } else {
            cols = r->cols;
            for (const ColumnInfo& ci : cols)
                list += (list.empty() ? "" : ", ") + quoteName(ci.name);
        }
        ProgramStep s;
        s.kind = ProgramStep::Kind::Modify;
        s.sql = "INSERT INTO " + r->sqlite + " (" + list + ") ";
        // Each VALUES row must match the column list exactly, and each value goes through
        // storedValue for its column.
        if (p.acceptWord("VALUES")) {
            s.sql += "VALUES ";
            bool firstRow = true;
            do {
                p.expectOp("(");
                s.sql += firstRow ? "(" : ", (";
                firstRow = false;
                size_t n = 0;
                do {
                    if (n >= cols.size())
                        fail("There are fewer columns in the INSERT statement than values specified in the VALUES "
                             "clause. The number of values in the VALUES clause must match the number of columns "
                             "specified in the INSERT statement.");
                    s.sql += (n ? ", " : "") + em.storedValue(em.expr(p.expression(), Scope{}), cols[n]);
                    ++n;
                } while (p.acceptOp(","));
                if (n != cols.size())
                    fail("There are more columns in the INSERT statement than values specified in the VALUES clause. "
                         "The number of values in the VALUES clause must match the number of columns specified in "
                         "the INSERT statement.");
                p.expectOp(")");
                s.sql += ")";
            } while (p.acceptOp(","));
        } else if (p.peekWord("SELECT") || p.peekWord("WITH")) {
            std::vector<ColumnInfo> out;
            // For INSERT ... SELECT the columns are passed as stored, so core() converts each item
            // for its column.
            s.sql += em.select(*p.select(), nullptr, out, &cols);
        } else {
            p.syntax();
        }
        check(s.sql);
        proc_.writes = true;
        return s;
    }

    // UPDATE binds a single source, exposed under the target's last written part, so SET values
    // and WHERE may use its columns. Table hints are skipped, and FROM is refused.
    std::optional<ProgramStep> update()
    {
        Parser& p = p_;
        Emitter em = emitter();
        const std::vector<std::string> target = p.objectName();
        std::optional<Emitter::Resolved> r = em.resolveObject(target, true);
        if (!r)
            fail("Invalid object name '" + Emitter::join(target) + "'.");
        if (p.peekWord("WITH") && p.peekOp("(", 1)) {
            while (!p.atEnd() && !p.peekOp(")"))
                p.next();
            p.expectOp(")");
        }
        p.expectWord("SET");
        Scope scope;
        scope.sources.push_back({r->exposed, r->sqlite, r->cols});
        std::vector<std::pair<std::string, const Expr*>> sets;
        do {
            const std::string c = p.name();
            refuseCompoundAssignment();
            p.expectOp("=");
            sets.emplace_back(c, p.expression());
        } while (p.acceptOp(","));
        if (p.peekWord("FROM"))
            unsupported("UPDATE ... FROM (write the join as a subquery)");
        const Expr* where = p.acceptWord("WHERE") ? p.expression() : nullptr;
        ProgramStep s;
        s.kind = ProgramStep::Kind::Modify;
        s.sql = "UPDATE " + r->sqlite + " SET ";
        for (size_t i = 0; i < sets.size(); ++i) {
            const ColumnInfo* col = nullptr;
            for (const ColumnInfo& ci : r->cols)
                if (equalsNoCase(ci.name, sets[i].first))
                    col = &ci;
            if (!col)
                fail("Invalid column name '" + sets[i].first + "'.");
            // Each assigned value is converted for its column as on INSERT.
            s.sql += (i ? ", " : "") + quoteName(col->name) + " = " + em.storedValue(em.expr(sets[i].second, scope), *col);
        }
        if (where)
            s.sql += " WHERE " + em.condition(where, scope);
        check(s.sql);
        proc_.writes = true;
        return s;
    }

    // DELETE binds the target's columns for the WHERE condition; a second FROM is refused.
    std::optional<ProgramStep> remove()
    {
        Parser& p = p_;
        p.acceptWord("FROM");
        Emitter em = emitter();
        const std::vector<std::string> target = p.objectName();
        std::optional<Emitter::Resolved> r = em.resolveObject(target, true);
        if (!r)
            fail("Invalid object name '" + Emitter::join(target) + "'.");
        Scope scope;
        scope.sources.push_back({r->exposed, r->sqlite, r->cols});
        if (p.peekWord("FROM"))
            unsupported("DELETE ... FROM ... JOIN (write the join as a subquery)");
        ProgramStep s;
        s.kind = ProgramStep::Kind::Modify;
        s.sql = "DELETE FROM " + r->sqlite;
        if (p.acceptWord("WHERE"))
            s.sql += " WHERE " + em.condition(p.expression(), scope);
        check(s.sql);
        proc_.writes = true;
        return s;
    }

    // Refuses text, ntext and image, and any type the catalog's declaration helper does not know.
    static void checkDeclaredType(const std::string& decl)
    {
        const std::string base = upper(decl.substr(0, decl.find('(')));
        if (base == "TEXT" || base == "NTEXT" || base == "IMAGE")
            fail("The text, ntext, and image data types are invalid for local variables.");
        if (typeFromDeclaration(decl) == SqlType::Unknown)
            fail("Column, parameter, or variable: cannot find data type " + decl + ".");
    }

private:
    // The BodyCompiler holds references, so the parser, context, procedure, views and script
    // objects must outlive it.
    Parser& p_;
    const ScriptContext& ctx_;
    CompiledProcedure& proc_;
    const std::vector<CompiledView>& views_;
    const ScriptObjects& out_;
};

// ---- batches ------------------------------------------------------------------------

std::vector<std::string> batches(std::string_view text)
{
    // Splits the script at lines holding only GO (any case, blanks around). Lines starting with
    // ":" are dropped, and other lines are kept with a newline. "a\nGO\n" gives {"a\n", "\n"}: the
    // last batch is always pushed, even when empty.
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    // Using <= reads the final line even when the text has no trailing newline.
    while (i <= text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(i, end - i);
        size_t a = 0, b = line.size();
        while (a < b && std::isspace(static_cast<unsigned char>(line[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(line[b - 1])))
            --b;
        if (a < b && line[a] == ':') {
            // sqlcmd's own commands (:on error exit): not T-SQL.
        } else if (equalsNoCase(line.substr(a, b - a), "GO")) {
            out.push_back(std::move(current));
            current.clear();
        } else {
            current.append(line);
            current += '\n';
        }
        i = end + 1;
    }
    out.push_back(std::move(current));
    return out;
}

} // namespace

// Writes a ColumnInfo back as declaration text for convert(). Text without a length becomes
// varchar(max), padded text becomes char(n), a Decimal with no numeric kind becomes float, and
// other types give "".
std::string declaredTypeOf(const ColumnInfo& c)
{
    switch (c.type) {
    case SqlType::Text:
        return c.length > 0 ? (c.padded ? "char(" : "varchar(") + std::to_string(c.length) + ")" : "varchar(max)";
    case SqlType::Int:
        return "int";
    case SqlType::Bit:
        return "bit";
    case SqlType::DateTime:
        return "datetime";
    case SqlType::Decimal:
        switch (c.numeric.kind) {
        case NumericLimit::Kind::Money:
            return "money";
        case NumericLimit::Kind::SmallMoney:
            return "smallmoney";
        case NumericLimit::Kind::Decimal:
            return "decimal(" + std::to_string(c.numeric.precision) + "," + std::to_string(c.numeric.scale) + ")";
        default:
            return "float";
        }
    default:
        return "";
    }
}

// Compiles every batch in order and adds views and procedures to out. USE switches the database
// later objects belong to; compilation starts in MASTER. The first error stops the whole script.
void compileScript(std::string_view text, const std::string& scriptName, const ScriptContext& ctx, ScriptObjects& out)
{
    std::string database = "MASTER";
    for (const std::string& batch : batches(text)) {
        std::string objectName;
        try {
            // decoded is passed to the tokenizer and kept alive for the whole batch, together with
            // the parser using its tokens.
            std::deque<std::string> decoded;
            Parser p(detail::tokenize(batch, decoded));
            while (!p.atEnd()) {
                while (p.acceptOp(";")) {
                }
                if (p.atEnd())
                    break;
                // USE accepts only databases the catalog knows and affects the batches that
                // follow.
                if (p.acceptWord("USE")) {
                    const std::string db = ctx.catalog->database(p.name());
                    if (db.empty())
                        fail("Database does not exist.");
                    database = db;
                    continue;
                }
                // SET and PRINT at the top level are skipped up to a ";", or up to the next SET or
                // USE word.
                if (p.peekWord("SET") || p.peekWord("PRINT")) {
                    // Session settings and progress lines: SQL Server's business.
                    p.next();
                    while (!p.atEnd() && !p.peekOp(";") && !p.peekWord("SET") && !p.peekWord("USE"))
                        p.next();
                    continue;
                }
                // Only CREATE OR ALTER objects are compiled. Other statements are skipped token by
                // token to the batch's end.
                if (p.peekWord("CREATE") && p.peekWord("OR", 1) && p.peekWord("ALTER", 2)) {
                    p.next(), p.next(), p.next();
                    if (p.acceptWord("VIEW")) {
                        std::vector<std::string> parts = p.objectName();
                        // A view must have a one-part name or be in dbo; it always belongs to the
                        // current database.
                        if (parts.size() > 2 || (parts.size() == 2 && !equalsNoCase(parts[0], "dbo")))
                            fail("'CREATE VIEW' must name a view of dbo in the current database.");
                        objectName = database + "." + parts.back();
                        p.expectWord("AS");
                        Select* sel = p.select();
                        while (p.acceptOp(";")) {
                        }
                        if (!p.atEnd())
                            p.syntax();
                        CompiledView v;
                        v.database = database;
                        v.name = parts.back();
                        std::vector<ScriptVariable> none;
                        // A view sees no variables, and it sees only the views compiled earlier in
                        // this script.
                        Emitter em(ctx, database, &none, out.views);
                        v.select = em.select(Emitter::nested(*sel), nullptr, v.columns);
                        std::set<std::string> seen;
                        // Every view column must have a name, and the names must be unique
                        // regardless of case.
                        for (const ColumnInfo& c : v.columns) {
                            if (c.name.empty())
                                fail("Create View or Function failed because no column name was specified for a "
                                     "column.");
                            if (!seen.insert(upper(c.name)).second)
                                fail("Column names in each view or function must be unique. Column name '" + c.name
                                     + "' in view or function '" + v.name + "' is specified more than once.");
                        }
                        if (ctx.check)
                            ctx.check(v.select);
                        // A view compiled again replaces the earlier one, and viewCreated receives
                        // the stored copy.
                        std::erase_if(out.views, [&](const CompiledView& o) {
                            return o.database == v.database && equalsNoCase(o.name, v.name);
                        });
                        out.views.push_back(v);
                        if (ctx.viewCreated)
                            ctx.viewCreated(out.views.back());
                        continue;
                    }
                    if (p.acceptWord("PROCEDURE") || p.acceptWord("PROC")) {
                        std::vector<std::string> parts = p.objectName();
                        if (parts.size() > 2 || (parts.size() == 2 && !equalsNoCase(parts[0], "dbo")))
                            fail("'CREATE PROCEDURE' must name a procedure of dbo in the current database.");
                        objectName = database + "." + parts.back();
                        CompiledProcedure proc;
                        proc.database = database;
                        proc.name = parts.back();
                        const bool paren = p.acceptOp("(");
                        while (p.peek().kind == Token::Kind::Variable) {
                            ScriptVariable v;
                            v.name = std::string(p.next().text);
                            p.acceptWord("AS");
                            v.declaredType = p.typeDeclaration();
                            BodyCompiler::checkDeclaredType(v.declaredType);
                            v.type = typeFromDecl(v.declaredType);
                            if (p.acceptOp("=")) {
                                // A default may be a string (stored as a quoted literal), a
                                // number, NULL or a negative number.
                                const Token& d = p.next();
                                if (d.kind == Token::Kind::String)
                                    v.defaultText = quoteText(d.text);
                                else if (d.kind == Token::Kind::Number || (d.kind == Token::Kind::Name && equalsNoCase(d.text, "NULL")))
                                    v.defaultText = std::string(d.text);
                                else if (d.kind == Token::Kind::Op && d.text == "-" && p.peek().kind == Token::Kind::Number)
                                    v.defaultText = "-" + std::string(p.next().text);
                                else
                                    p.syntax();
                            }
                            // OUTPUT parameters are refused.
                            if (p.acceptWord("OUTPUT") || p.acceptWord("OUT"))
                                unsupported("OUTPUT parameters");
                            for (const ScriptVariable& o : proc.variables)
                                if (equalsNoCase(o.name, v.name))
                                    fail("The variable name '" + v.name + "' has already been declared.");
                            proc.variables.push_back(v);
                            if (!p.acceptOp(","))
                                break;
                        }
                        if (paren)
                            p.expectOp(")");
                        // Parameters are the first parameterCount variables; DECLAREs in the body
                        // are added after them.
                        proc.parameterCount = proc.variables.size();
                        p.expectWord("AS");
                        BodyCompiler body(p, ctx, proc, out.views, out);
                        // The body runs to the batch's end, so a procedure ends at the next GO.
                        proc.steps = body.statements(false);
                        // A procedure compiled again replaces the earlier one with the same
                        // database and name.
                        std::erase_if(out.procedures, [&](const CompiledProcedure& o) {
                            return o.database == proc.database && equalsNoCase(o.name, proc.name);
                        });
                        out.procedures.push_back(std::move(proc));
                        continue;
                    }
                    p.syntax();
                }
                // Table changes, drops, grants and the like: the embedded
                // server's schema carries its tables itself.
                while (!p.atEnd())
                    p.next();
            }
        } catch (const Error& e) {
            // Prefixes the message with the script name and, when an object was being compiled,
            // the database and object name, as in "name (DB.obj): message".
            throw Error(scriptName + (objectName.empty() ? "" : " (" + objectName + ")") + ": " + e.what());
        }
    }
}

} // namespace hospitaldb::tsql
