#pragma once
// The procedure runner: steps through a procedure body that the T-SQL front
// end compiled (tsql::CompiledProcedure), statement by statement, with its
// variables bound, asking the server for each statement through ProcedureHost.
// An error ends the statement or the whole call as SQL Server decides it.
#include "hospitaldb/procedures/Procedures.h"
#include "hospitaldb/tsql/Script.h"
#include <memory>

namespace hospitaldb {

// A registered procedure for a compiled program; its body is `program`.
std::shared_ptr<ProcedureDef> programProcedure(std::shared_ptr<const tsql::CompiledProcedure> program);

} // namespace hospitaldb
