#pragma once
// What the emitted SQLite relies on at run time: the TSQL collation and the
// T-SQL functions, registered on the server's connection, and the date and
// number conversions that the server also uses for procedure arguments.
#include "hospitaldb/tsql/Catalog.h"
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace hospitaldb::tsql {

// The collation of every text column and every emitted text comparison:
// case-insensitive, blind to trailing blanks (SQL Server's default).
inline constexpr const char* kCollation = "TSQL";
int compareText(std::string_view a, std::string_view b);

// Canonical stored form of a datetime: "yyyy-mm-dd hh:mm:ss.fff".
// Accepts every form the client sends (mm/dd/yyyy [hh:mm:ss [AM|PM]], m/d/yyyy
// h:mm:ss AM, yyyy/mm/dd, yyyy-mm-dd[ hh:mm:ss[.fff]], with blanks around)
// and "" (1900-01-01 00:00:00.000, as SQL Server converts an empty text).
std::optional<std::string> parseDateTime(std::string_view text);

// SQL Server's text-to-number conversion: blanks around allowed, "" is 0 for
// int/money/float, ".50" and "12." accepted; nullopt when it does not convert.
std::optional<double> parseNumber(std::string_view text, bool emptyIsZero = true);

struct RuntimeHooks {
    std::function<std::string()> now;      // canonical current server time (fixed within one statement)
    std::function<std::string()> hostName; // HOST_NAME()
    std::function<int()> tranCount;        // @@TRANCOUNT
};

// Registers the collation and the functions the emitter uses on `db`.
// `hooks` must outlive the connection.
void registerRuntime(sqlite3* db, const RuntimeHooks* hooks);

} // namespace hospitaldb::tsql
