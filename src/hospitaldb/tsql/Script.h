#pragma once
// The T-SQL scripts this version installs on the hospital's SQL Server
// (sqlserver/*.sql), read by the embedded server itself: batches split at GO,
// USE, CREATE OR ALTER VIEW and CREATE OR ALTER PROCEDURE. A view becomes one
// SQLite SELECT; a procedure becomes a small program of SQLite statements
// (variables as ?n parameters) and control-of-flow steps that the server runs.
// Whatever SQL Server 2016 would refuse is refused here with its message:
// functions it lacks, SQLite's own syntax, undeclared variables, unknown
// objects and columns, a wrong number of arguments.
#include "hospitaldb/tsql/Catalog.h"
#include "hospitaldb/tsql/Translator.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hospitaldb::tsql {

struct ScriptVariable {
    std::string name;         // "@IDNum"
    std::string declaredType; // "varchar(15)", "decimal(38,10)"
    std::optional<std::string> defaultText; // parameters: the default as written ("NULL", "''", "2")
    ColumnInfo type;
};

struct ProgramStep {
    enum class Kind {
        Query,  // a result set: `sql`, `columns`
        Modify, // INSERT, UPDATE or DELETE: `sql`
        Assign, // `sql` gives one value per target; the last row's values are assigned
        If,     // `sql` gives 1 or 0; `body` or `elseBody`
        While,  // `sql` gives 1 or 0; `body` while 1
        Block,  // `body`
        Return, // `sql` (may be empty) gives the return value
        Raise,  // `sql` gives the message (RAISERROR: format, severity, arguments)
        Exec,   // `sql` gives the argument values; `procedure` in `database`
        XactAbort, // SET XACT_ABORT: `on`
        Begin,     // BEGIN TRANSACTION: @@TRANCOUNT one higher
        Commit     // COMMIT TRANSACTION: one lower; the transaction commits at 0
    };
    Kind kind = Kind::Block;
    std::string sql;
    std::vector<ColumnInfo> columns;
    std::vector<int> targets; // Assign: variable indexes; Exec: the return value's variable or none
    std::vector<ProgramStep> body, elseBody;
    bool raiseError = false;  // Raise: RAISERROR (format with arguments) rather than THROW
    std::string database, procedure;   // Exec
    std::vector<std::string> argumentNames; // Exec: "@Name" for a named argument, "" by position
    bool appLock = false;     // Exec of sp_getapplock, or (appLockRelease) of sp_releaseapplock
    bool appLockRelease = false;
    bool on = false;          // XactAbort
};

struct CompiledProcedure {
    std::string database, name;
    std::vector<ScriptVariable> variables; // the parameters first, then every DECLAREd variable
    size_t parameterCount = 0;
    std::vector<ProgramStep> steps;
    bool writes = false;
};

struct CompiledView {
    std::string database, name;
    std::string select;                // SQLite
    std::vector<ColumnInfo> columns;   // with their types
};

struct ProcedureSignature {
    std::vector<std::string> names;  // "@IDNum", in order
    std::vector<bool> hasDefault;
};

struct ScriptContext {
    const Catalog* catalog = nullptr;
    // A procedure's parameters, for the checks of an EXEC; nullopt when there is none.
    std::function<std::optional<ProcedureSignature>(const std::string& database, const std::string& name)> signature;
    // Prepares a SQLite statement against the server's schema; raises Error
    // with SQLite's complaint (an unknown column, say).
    std::function<void(const std::string& sqlite)> check;
    // Called once a view is compiled, before the next batch is read: the
    // view must exist for what follows.
    std::function<void(const CompiledView&)> viewCreated;
};

struct ScriptObjects {
    std::vector<CompiledView> views;
    std::vector<CompiledProcedure> procedures;
};

// Reads one script; objects compiled so far in `out` are visible to it.
// Raises Error naming the script, the object and SQL Server's message.
void compileScript(std::string_view text, const std::string& scriptName, const ScriptContext& context,
                   ScriptObjects& out);

// The SQL Server type an inferred column type declares ("money", "varchar(20)", ...).
std::string declaredTypeOf(const ColumnInfo& c);

} // namespace hospitaldb::tsql
