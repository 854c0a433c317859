#include "hospitaldb/tsql/compile/ProcedureBody.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <algorithm>
#include <set>

namespace hospitaldb::tsql::script {

std::vector<ProgramStep> BodyCompiler::statements(bool untilEnd)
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

std::optional<ProgramStep> BodyCompiler::statement()
{
    Parser& p = p_;
    if (p.acceptWord("BEGIN")) {
        if (p.peekWord("TRY") || p.peekWord("CATCH"))
            unsupported("TRY...CATCH");
        if (p.peekWord("DISTRIBUTED"))
            unsupported("distributed transactions");
        if (p.acceptWord("TRAN") || p.acceptWord("TRANSACTION")) {
            refuseTransactionName();
            // The call is one unit already: what the count adds is SQL
            // Server's check of it at the procedure's end (see the runner).
            proc_.writes = true;
            ProgramStep s;
            s.kind = ProgramStep::Kind::Begin;
            return s;
        }
        ProgramStep s;
        s.kind = ProgramStep::Kind::Block;
        s.body = statements(true);
        p.expectWord("END");
        return s;
    }
    if (p.acceptWord("COMMIT")) {
        if (!p.acceptWord("TRAN") && !p.acceptWord("TRANSACTION"))
            p.acceptWord("WORK");
        refuseTransactionName();
        ProgramStep s;
        s.kind = ProgramStep::Kind::Commit;
        return s;
    }
    // On SQL Server neither THROW nor RAISERROR undoes the transaction: the
    // caller that began it rolls it back.
    if (p.peekWord("ROLLBACK"))
        unsupported("ROLLBACK inside a procedure (raise the error with THROW or RAISERROR and let the caller "
                    "that began the transaction roll it back)");
    if (p.peekWord("SAVE"))
        unsupported("saved transactions (SAVE TRANSACTION)");
    for (const char* word : {"BREAK", "CONTINUE", "GOTO"})
        if (p.peekWord(word))
            unsupported(word);
    if (p.peek().kind == Token::Kind::Name && p.peekOp(":", 1))
        unsupported("GOTO labels");
    for (const char* word : {"OPEN", "FETCH", "CLOSE", "DEALLOCATE"})
        if (p.peekWord(word))
            unsupported("cursors");
    if (p.acceptWord("SET"))
        return setStatement();
    if (p.acceptWord("DECLARE"))
        return declare();
    if (p.acceptWord("IF")) {
        ProgramStep s;
        s.kind = ProgramStep::Kind::If;
        s.sql = "SELECT CASE WHEN " + emitter().condition(p.expression(), Scope{}) + " THEN 1 ELSE 0 END";
        check(s.sql);
        s.body = single();
        while (p.acceptOp(";")) {
        }
        if (p.acceptWord("ELSE"))
            s.elseBody = single();
        return s;
    }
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
        if (!p.atEnd() && !p.peekOp(";") && !p.peekWord("END") && !isStatementStart())
            s.sql = "SELECT " + emitter().expr(p.expression(), Scope{}).sql;
        return s;
    }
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

void BodyCompiler::refuseTransactionName()
{
    if (!p_.atEnd() && !p_.peekOp(";") && !p_.peekWord("END") && !isStatementStart())
        unsupported("named transactions");
}

bool BodyCompiler::isStatementStart() const
{
    for (const char* w : {"SELECT", "INSERT", "UPDATE", "DELETE", "IF", "SET", "DECLARE", "EXEC", "BEGIN", "WITH",
                          "THROW", "RAISERROR", "WHILE", "RETURN", "COMMIT", "ROLLBACK", "SAVE", "PRINT", "EXECUTE",
                          "BREAK", "CONTINUE", "GOTO",
                          // a reserved word that ends the statement before it: IF ... COMMIT ELSE ...
                          "ELSE"})
        if (p_.peekWord(w))
            return true;
    return false;
}

std::vector<ProgramStep> BodyCompiler::single()
{
    while (p_.acceptOp(";")) {
    }
    std::vector<ProgramStep> out;
    if (std::optional<ProgramStep> s = statement())
        out.push_back(std::move(*s));
    return out;
}

void BodyCompiler::refuseCompoundAssignment()
{
    for (const char* op : {"+", "-", "*", "/", "%", "&", "|", "^"})
        if (p_.peekOp(op) && p_.peekOp("=", 1))
            unsupported(std::string("the compound assignment ") + op + "=");
}

void BodyCompiler::check(const std::string& sql)
{
    if (ctx_.check)
        ctx_.check(sql);
}

std::optional<ProgramStep> BodyCompiler::setStatement()
{
    Parser& p = p_;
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

std::optional<ProgramStep> BodyCompiler::declare()
{
    Parser& p = p_;
    ProgramStep block;
    block.kind = ProgramStep::Kind::Block;
    do {
        if (p.peek().kind != Token::Kind::Variable) {
            // DECLARE name [INSENSITIVE | SCROLL] CURSOR
            for (size_t k = 1; k <= 2; ++k)
                if (p.peekWord("CURSOR", k))
                    unsupported("cursors");
            p.syntax();
        }
        const std::string var(p.next().text);
        for (const ScriptVariable& v : proc_.variables)
            if (equalsNoCase(v.name, var))
                fail("The variable name '" + var + "' has already been declared. Variable names must be unique "
                     "within a query batch or stored procedure.");
        p.acceptWord("AS");
        if (p.peekWord("TABLE"))
            unsupported("table variables");
        if (p.peekWord("CURSOR"))
            unsupported("cursors");
        const std::string decl = p.typeDeclaration();
        checkDeclaredType(decl);
        // The initial value may not read the variable itself.
        std::optional<std::string> init;
        if (p.acceptOp("=")) {
            Emitter em = emitter();
            init = "SELECT " + em.expr(p.expression(), Scope{}).sql;
            check(*init);
        }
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

std::optional<ProgramStep> BodyCompiler::exec()
{
    Parser& p = p_;
    ProgramStep s;
    s.kind = ProgramStep::Kind::Exec;
    Emitter em = emitter();
    if (p.peek().kind == Token::Kind::Variable && p.peekOp("=", 1)) {
        s.targets = {em.variable(std::string(p.next().text))};
        p.next();
    }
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
    if (equalsNoCase(s.procedure, "sp_getapplock")) {
        s.appLock = true;
        static const std::vector<std::string> names = {"@Resource", "@LockMode", "@LockOwner", "@LockTimeout",
                                                       "@DbPrincipal"};
        checkArguments(s, ProcedureSignature{names, {false, false, true, true, true}});
    } else if (equalsNoCase(s.procedure, "sp_releaseapplock")) {
        s.appLock = true;
        s.appLockRelease = true;
        static const std::vector<std::string> names = {"@Resource", "@LockOwner", "@DbPrincipal"};
        checkArguments(s, ProcedureSignature{names, {false, true, true}});
    } else {
        std::optional<ProcedureSignature> sig;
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
    if (values.empty())
        s.sql += "NULL WHERE 0";
    check(s.sql);
    proc_.writes = true;
    return s;
}

void BodyCompiler::checkArguments(ProgramStep& s, const ProcedureSignature& sig)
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

std::optional<ProgramStep> BodyCompiler::withOrSelect()
{
    Parser& p = p_;
    // WITH ... INSERT/UPDATE/DELETE is not used; WITH ... SELECT is.
    Select* sel = p.select();
    Emitter em = emitter();
    std::vector<ColumnInfo> cols;
    ProgramStep s;
    s.sql = em.select(*sel, nullptr, cols);
    if (!em.assignments_.empty()) {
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

std::optional<ProgramStep> BodyCompiler::insert()
{
    const Statement& st = *p_.insert();
    Emitter em = emitter();
    std::optional<Emitter::Resolved> r = em.resolveObject(st.target, true);
    if (!r)
        fail("Invalid object name '" + Emitter::join(st.target) + "'.");
    if (st.defaultValues)
        unsupported("INSERT ... DEFAULT VALUES");
    std::vector<ColumnInfo> cols;
    std::string list;
    if (st.columnList) {
        for (const std::string& c : st.columns) {
            bool found = false;
            for (const ColumnInfo& ci : r->cols)
                if (equalsNoCase(ci.name, c)) {
                    cols.push_back(ci);
                    found = true;
                }
            if (!found)
                fail("Invalid column name '" + c + "'.");
            list += (list.empty() ? "" : ", ") + quoteName(cols.back().name);
        }
    } else {
        cols = r->cols;
        for (const ColumnInfo& ci : cols)
            list += (list.empty() ? "" : ", ") + quoteName(ci.name);
    }
    ProgramStep s;
    s.kind = ProgramStep::Kind::Modify;
    s.sql = "INSERT INTO " + r->sqlite + " (" + list + ") ";
    if (st.select) {
        std::vector<ColumnInfo> out;
        s.sql += em.select(*st.select, nullptr, out, &cols);
    } else {
        s.sql += "VALUES ";
        for (size_t row = 0; row < st.rows.size(); ++row) {
            s.sql += row ? ", (" : "(";
            const std::vector<Expr*>& values = st.rows[row];
            for (size_t n = 0; n < values.size(); ++n) {
                if (n >= cols.size())
                    fail("There are fewer columns in the INSERT statement than values specified in the VALUES "
                         "clause. The number of values in the VALUES clause must match the number of columns "
                         "specified in the INSERT statement.");
                s.sql += (n ? ", " : "") + em.storedValue(em.expr(values[n], Scope{}), cols[n]);
            }
            if (values.size() != cols.size())
                fail("There are more columns in the INSERT statement than values specified in the VALUES clause. "
                     "The number of values in the VALUES clause must match the number of columns specified in "
                     "the INSERT statement.");
            s.sql += ")";
        }
    }
    check(s.sql);
    proc_.writes = true;
    return s;
}

std::optional<ProgramStep> BodyCompiler::update()
{
    const Statement& st = *p_.update();
    Emitter em = emitter();
    std::optional<Emitter::Resolved> r = em.resolveObject(st.target, true);
    if (!r)
        fail("Invalid object name '" + Emitter::join(st.target) + "'.");
    if (st.top)
        unsupported("UPDATE TOP");
    for (const std::string& op : st.setOperators)
        if (!op.empty()) // SET @n += 1: SQL Server's compound assignment
            unsupported("the compound assignment " + op + "=");
    if (!st.from.empty())
        unsupported("UPDATE ... FROM (write the join as a subquery)");
    Scope scope;
    scope.sources.push_back({r->exposed, r->sqlite, r->cols});
    ProgramStep s;
    s.kind = ProgramStep::Kind::Modify;
    s.sql = "UPDATE " + r->sqlite + " SET ";
    for (size_t i = 0; i < st.setColumns.size(); ++i) {
        const std::string& name = st.setColumns[i].back();
        const ColumnInfo* col = nullptr;
        for (const ColumnInfo& ci : r->cols)
            if (equalsNoCase(ci.name, name))
                col = &ci;
        if (!col)
            fail("Invalid column name '" + name + "'.");
        s.sql += (i ? ", " : "") + quoteName(col->name) + " = "
                 + em.storedValue(em.expr(st.setValues[i], scope), *col);
    }
    if (st.where)
        s.sql += " WHERE " + em.condition(st.where, scope);
    check(s.sql);
    proc_.writes = true;
    return s;
}

std::optional<ProgramStep> BodyCompiler::remove()
{
    const Statement& st = *p_.remove();
    Emitter em = emitter();
    std::optional<Emitter::Resolved> r = em.resolveObject(st.target, true);
    if (!r)
        fail("Invalid object name '" + Emitter::join(st.target) + "'.");
    if (st.top)
        unsupported("DELETE TOP");
    if (!st.from.empty())
        unsupported("DELETE ... FROM ... JOIN (write the join as a subquery)");
    Scope scope;
    scope.sources.push_back({r->exposed, r->sqlite, r->cols});
    ProgramStep s;
    s.kind = ProgramStep::Kind::Modify;
    s.sql = "DELETE FROM " + r->sqlite;
    if (st.where)
        s.sql += " WHERE " + em.condition(st.where, scope);
    check(s.sql);
    proc_.writes = true;
    return s;
}

void BodyCompiler::checkDeclaredType(const std::string& decl)
{
    const std::string base = upper(decl.substr(0, decl.find('(')));
    if (base == "TEXT" || base == "NTEXT" || base == "IMAGE")
        fail("The text, ntext, and image data types are invalid for local variables.");
    if (typeFromDeclaration(decl) == SqlType::Unknown)
        fail("Column, parameter, or variable: cannot find data type " + decl + ".");
}

} // namespace hospitaldb::tsql::script
