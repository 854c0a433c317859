#pragma once
// The procedures of the SQL Server scripts (sqlserver/*.sql) as the embedded
// server runs them: each compiled program becomes a procedure whose body the
// server steps through, statement by statement, with its variables bound.
#include "hospitaldb/Procedures.h"
#include "hospitaldb/tsql/Script.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace hospitaldb {

// The scripts in the order they are installed: (file name, text).
std::vector<std::pair<QString, QByteArray>> sqlServerScripts();

// A registered procedure for a compiled program.
std::shared_ptr<const ProcedureDef> scriptProcedure(std::shared_ptr<const tsql::CompiledProcedure> program);

// The SQLite that creates a compiled view for one connection.
std::string scriptViewSql(const tsql::CompiledView& view);

} // namespace hospitaldb
