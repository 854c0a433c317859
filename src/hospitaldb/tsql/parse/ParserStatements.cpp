// The statements of the grammar that a caller takes whole: SELECT, INSERT,
// UPDATE, DELETE, USE and a procedure's call, and the client's text of one
// statement around them.
#include "hospitaldb/tsql/parse/Parser.h"

namespace hospitaldb::tsql::script {

namespace {

// Words that begin a statement: after one statement, they show a second one.
bool beginsStatement(const Token& t)
{
    if (t.kind != Token::Kind::Name)
        return false;
    for (std::string_view w : {"select", "insert", "update", "delete", "use", "exec", "execute", "set", "begin",
                               "declare", "if", "print"})
        if (equalsNoCase(t.text, w))
            return true;
    return false;
}

} // namespace

Statement* Parser::clientText()
{
    nameLastTokenAtEnd = true;
    if (atEnd())
        fail("The statement is empty.");
    Statement* st = statement();
    if (st->kind == Statement::Kind::Other)
        return st; // refused by its word: what follows is not read
    const bool semicolon = acceptOp(";");
    const Token& rest = peek();
    if (rest.kind != Token::Kind::End) {
        st->trailingPos = rest.pos;
        st->trailingError = beginsStatement(rest) || semicolon
                                ? std::string("A text may hold only one statement.")
                                : "Incorrect syntax near '" + std::string(rest.text) + "'.";
    }
    return st;
}

Statement* Parser::statement()
{
    Statement& st = statements.emplace_back();
    const Token& t = peek();
    st.pos = t.pos;
    if (t.kind == Token::Kind::Name && isReservedWord(t.text)) {
        if (peekWord("SELECT") || peekWord("WITH")) {
            st.kind = Statement::Kind::Select;
            st.word = upper(t.text);
            st.select = select();
        } else if (acceptWord("INSERT")) {
            insert(st);
        } else if (acceptWord("UPDATE")) {
            update(st);
        } else if (acceptWord("DELETE")) {
            remove(st);
        } else if (acceptWord("USE")) {
            st.kind = Statement::Kind::Use;
            st.targetPos = peek().pos;
            st.target = {name()};
        } else if (acceptWord("EXEC") || acceptWord("EXECUTE")) {
            st.kind = Statement::Kind::Call;
            st.exec = true;
            if (peek().kind == Token::Kind::Variable && peekOp("=", 1)) {
                st.returnVariable = std::string(next().text);
                ++i_;
            }
            st.targetPos = peek().pos;
            st.target = objectName();
            if (!atEnd() && !peekOp(";"))
                callArguments(st);
        } else {
            st.kind = Statement::Kind::Other;
            st.word = upper(t.text);
        }
        return &st;
    }
    if (t.kind == Token::Kind::Name || t.kind == Token::Kind::Quoted) {
        st.targetPos = t.pos;
        st.target = objectName();
        if (atEnd() || peekOp(";")) {
            st.kind = Statement::Kind::ObjectAlone;
            return &st;
        }
        st.kind = Statement::Kind::Call;
        callArguments(st);
        return &st;
    }
    if (isOp(t, "(") || t.kind == Token::Kind::Variable) {
        st.kind = Statement::Kind::Other;
        st.word = std::string(t.text.substr(0, 1));
        return &st;
    }
    syntax();
}

void Parser::callArguments(Statement& st)
{
    do
        st.arguments.push_back(callArgument());
    while (acceptOp(","));
}

CallArgument Parser::callArgument()
{
    const Token& t = peek();
    CallArgument a;
    a.pos = t.pos;
    if (t.kind == Token::Kind::Variable && peekOp("=", 1)) {
        a.name = std::string(t.text);
        i_ += 2;
        CallArgument value = callArgument();
        value.name = a.name;
        value.pos = a.pos;
        return value;
    }
    switch (t.kind) {
    case Token::Kind::String:
        a.kind = CallArgument::Kind::Text;
        break;
    case Token::Kind::Number:
        a.kind = CallArgument::Kind::Number;
        break;
    case Token::Kind::Op:
        if ((t.text == "-" || t.text == "+") && peek(1).kind == Token::Kind::Number) {
            a.kind = CallArgument::Kind::Number;
            a.text = (t.text == "-" ? "-" : "") + std::string(peek(1).text);
            i_ += 2;
            return a;
        }
        syntax();
    case Token::Kind::Variable:
        a.kind = CallArgument::Kind::Variable;
        break;
    case Token::Kind::Name:
    case Token::Kind::Quoted:
        if (t.kind == Token::Kind::Name && equalsNoCase(t.text, "null"))
            a.kind = CallArgument::Kind::Null;
        else if (t.kind == Token::Kind::Name && equalsNoCase(t.text, "default"))
            a.kind = CallArgument::Kind::Default;
        else if ((t.kind == Token::Kind::Name && isReservedWord(t.text)) || peekOp("=", 1))
            syntax();
        else
            a.kind = CallArgument::Kind::Word; // True, False, T12: the word's text
        break;
    default:
        syntax();
    }
    a.text = std::string(t.text);
    ++i_;
    return a;
}

Statement* Parser::insert()
{
    Statement& st = statements.emplace_back();
    st.pos = t_[i_ - 1].pos;
    insert(st);
    return &st;
}

Statement* Parser::update()
{
    Statement& st = statements.emplace_back();
    st.pos = t_[i_ - 1].pos;
    update(st);
    return &st;
}

Statement* Parser::remove()
{
    Statement& st = statements.emplace_back();
    st.pos = t_[i_ - 1].pos;
    remove(st);
    return &st;
}

void Parser::insert(Statement& st)
{
    st.kind = Statement::Kind::Insert;
    acceptWord("INTO");
    st.targetPos = peek().pos;
    st.target = objectName();
    if (acceptOp("(")) {
        st.columnList = true;
        do {
            st.columnPos.push_back(peek().pos);
            st.columns.push_back(name());
        } while (acceptOp(","));
        expectOp(")");
    }
    st.valuesPos = peek().pos;
    if (peekWord("VALUES") || peekWord("SELECT") || peekWord("WITH") || peekWord("DEFAULT"))
        st.source = upper(peek().text);
    if (acceptWord("VALUES")) {
        do {
            expectOp("(");
            std::vector<Expr*>& row = st.rows.emplace_back();
            do
                row.push_back(expression());
            while (acceptOp(","));
            expectOp(")");
        } while (acceptOp(","));
    } else if (peekWord("SELECT") || peekWord("WITH")) {
        st.select = select();
    } else if (acceptWord("DEFAULT")) {
        expectWord("VALUES");
        st.defaultValues = true;
    } else {
        syntax();
    }
}

void Parser::top(Statement& st)
{
    st.topPos = next().pos;
    expectOp("(");
    st.top = expression();
    expectOp(")");
}

void Parser::update(Statement& st)
{
    st.kind = Statement::Kind::Update;
    if (peekWord("TOP"))
        top(st);
    st.targetPos = peek().pos;
    st.target = objectName();
    st.hinted = tableHints(st.hintPos, st.readPastHints, true);
    expectWord("SET");
    do {
        st.setColumns.push_back(objectName());
        std::string op;
        for (const char* o : {"+", "-", "*", "/", "%", "&", "|", "^"})
            if (peekOp(o) && peekOp("=", 1))
                op = o;
        if (!op.empty())
            i_ += 2;
        else
            expectOp("=");
        st.setOperators.push_back(op);
        st.setValues.push_back(expression());
    } while (acceptOp(","));
    if (peekWord("FROM")) {
        st.fromPos = next().pos;
        fromList(st.from);
    }
    if (acceptWord("WHERE"))
        st.where = expression();
}

void Parser::remove(Statement& st)
{
    st.kind = Statement::Kind::Delete;
    if (peekWord("TOP"))
        top(st);
    acceptWord("FROM");
    st.targetPos = peek().pos;
    st.target = objectName();
    st.hinted = tableHints(st.hintPos, st.readPastHints, true);
    if (peekWord("FROM")) {
        st.fromPos = next().pos;
        fromList(st.from);
    }
    if (acceptWord("WHERE"))
        st.where = expression();
}

} // namespace hospitaldb::tsql::script
