#pragma once
// The run time of the emitted SQLite, beside the passes: the TSQL collation
// and the T-SQL functions that the emitter's SQLite calls, registered on the
// server's connection before any statement of the passes runs there.
#include "hospitaldb/tsql/Conversions.h"
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace hospitaldb::tsql {

struct RuntimeHooks {
    std::function<std::string()> now;      // canonical current server time (fixed within one statement)
    std::function<std::string()> hostName; // HOST_NAME()
    std::function<int()> tranCount;        // @@TRANCOUNT
    std::function<int()> xactState;        // XACT_STATE(): 1 open, 0 none, -1 only a rollback can end it
};

// Registers the collation and the functions the emitter uses on `db`.
// `hooks` must outlive the connection.
void registerRuntime(sqlite3* db, const RuntimeHooks* hooks);

// The string and date functions the scripts' SQLite relies on beyond the
// client translation's own (SUBSTRING, RIGHT, REVERSE, CHARINDEX, PATINDEX,
// REPLACE, REPLICATE, FLOOR, CEILING, DATEPART, DATEADD, DATEDIFF, TRY_CAST).
void registerScriptFunctions(sqlite3* db);

} // namespace hospitaldb::tsql
