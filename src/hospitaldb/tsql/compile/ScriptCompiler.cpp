// The script reader: a script's batches, USE, and each CREATE OR ALTER VIEW
// and PROCEDURE parsed, bound and emitted into what the server installs.
#include "hospitaldb/tsql/Script.h"
#include "hospitaldb/tsql/Unsupported.h"
#include "hospitaldb/tsql/compile/ProcedureBody.h"
#include "hospitaldb/tsql/lex/Batches.h"

#include <deque>
#include <set>

namespace hospitaldb::tsql {

using namespace script;
using detail::batches;

void compileScript(std::string_view text, const std::string& scriptName, const ScriptContext& ctx, ScriptObjects& out)
{
    std::string database = "MASTER";
    for (const std::string& batch : batches(text)) {
        std::string objectName;
        try {
            std::deque<std::string> decoded;
            Parser p(detail::tokenize(batch, decoded));
            while (!p.atEnd()) {
                while (p.acceptOp(";")) {
                }
                if (p.atEnd())
                    break;
                if (p.acceptWord("USE")) {
                    const std::string db = ctx.catalog->database(p.name());
                    if (db.empty())
                        fail("Database does not exist.");
                    database = db;
                    continue;
                }
                if (p.peekWord("SET") || p.peekWord("PRINT")) {
                    // Session settings and progress lines: SQL Server's business.
                    p.next();
                    while (!p.atEnd() && !p.peekOp(";") && !p.peekWord("SET") && !p.peekWord("USE"))
                        p.next();
                    continue;
                }
                if (p.peekWord("CREATE") && p.peekWord("OR", 1) && p.peekWord("ALTER", 2)) {
                    p.next(), p.next(), p.next();
                    if (p.acceptWord("VIEW")) {
                        std::vector<std::string> parts = p.objectName();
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
                        Emitter em(ctx, database, &none, out.views);
                        v.select = em.select(Emitter::nested(*sel), nullptr, v.columns);
                        std::set<std::string> seen;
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
                        proc.parameterCount = proc.variables.size();
                        p.expectWord("AS");
                        BodyCompiler body(p, ctx, proc, out.views, out);
                        proc.steps = body.statements(false);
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
            throw Error(scriptName + (objectName.empty() ? "" : " (" + objectName + ")") + ": " + e.what());
        }
    }
}

} // namespace hospitaldb::tsql
