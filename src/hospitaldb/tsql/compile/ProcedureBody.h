#pragma once
// The compiler of procedure bodies: reads the control of flow token by token,
// its queries and INSERT, UPDATE and DELETE through the grammar,
// and hands the server a program of steps (ProgramStep), each with its SQLite
// from the emitter and its checks done. The procedure runner steps through it.
#include "hospitaldb/tsql/Script.h"
#include "hospitaldb/tsql/bind/ScriptEmitter.h"
#include "hospitaldb/tsql/parse/Parser.h"
#include <optional>
#include <string>
#include <vector>

namespace hospitaldb::tsql::script {

class BodyCompiler {
public:
    BodyCompiler(Parser& p, const ScriptContext& ctx, CompiledProcedure& proc, const std::vector<CompiledView>& views,
                 const ScriptObjects& out)
        : p_(p), ctx_(ctx), proc_(proc), views_(views), out_(out)
    {
    }

    std::vector<ProgramStep> statements(bool untilEnd);

    std::optional<ProgramStep> statement();

    bool isStatementStart() const;

    // BEGIN/COMMIT TRANSACTION followed by a name (or a variable naming one).
    void refuseTransactionName();

    std::vector<ProgramStep> single();

    Emitter emitter() { return Emitter(ctx_, proc_.database, &proc_.variables, views_); }

    // SET @n += 1: SQL Server's compound assignment.
    void refuseCompoundAssignment();

    void check(const std::string& sql);

    std::optional<ProgramStep> setStatement();

    std::optional<ProgramStep> declare();

    std::optional<ProgramStep> exec();

    void checkArguments(ProgramStep& s, const ProcedureSignature& sig);

    std::optional<ProgramStep> withOrSelect();

    std::optional<ProgramStep> insert();

    std::optional<ProgramStep> update();

    std::optional<ProgramStep> remove();

    static void checkDeclaredType(const std::string& decl);

private:
    Parser& p_;
    const ScriptContext& ctx_;
    CompiledProcedure& proc_;
    const std::vector<CompiledView>& views_;
    const ScriptObjects& out_;
};

} // namespace hospitaldb::tsql::script
