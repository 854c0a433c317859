#pragma once
// A procedure of the SQL Server scripts as a caller of the public server
// registers it: the compiled program's body, run through the server's own
// public calls. The server itself runs the programs it compiles through its
// core (runner/ProgramRunner.h).
#include "hospitaldb/procedures/Procedures.h"
#include "hospitaldb/tsql/Script.h"
#include <memory>

namespace hospitaldb {

// A registered procedure for a compiled program, with a C++ body (`native`)
// that runs it on the server it is called on.
std::shared_ptr<const ProcedureDef> scriptProcedure(std::shared_ptr<const tsql::CompiledProcedure> program);

} // namespace hospitaldb
