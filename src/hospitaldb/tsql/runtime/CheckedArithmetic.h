#pragma once
// The run-time functions of whole-number arithmetic and of division, checked
// as SQL Server checks them with ANSI_WARNINGS on (the ODBC drivers' setting,
// and the only one this version's scripts run under): a result past int's or
// bigint's range, and a division or modulo by zero, end the statement with
// SQL Server's error where SQLite would go on in 64 bits or give NULL.
struct sqlite3;

namespace hospitaldb::tsql::runtime {

void registerCheckedArithmetic(sqlite3* db);

} // namespace hospitaldb::tsql::runtime
