#pragma once
// The server's plain calls of SQLite on a connection, and the texts they share.
#include "db/Error.h"
#include <QString>
#include <chrono>
#include <string>

struct sqlite3;

namespace hospitaldb {

using Clock = std::chrono::steady_clock;

inline std::string schemaOf(const QString& database) { return database.toLower().toStdString(); }

// SQL Server's message when a lock is not granted within the time the
// client waits (the command time-out).
inline const QString kLockTimeoutMessage = QStringLiteral("Lock request time out period exceeded.");

[[noreturn]] void throwSqlite(sqlite3* db, const QString& context = {});
void exec(sqlite3* db, const char* sql, const QString& context = {});
void attach(sqlite3* db, const QString& file, const std::string& schema);

// SQLite's memory statistics take a global mutex on every allocation and
// nothing here reads them; the setting must come before SQLite initialises
// (a later call is refused, harmlessly). Each connection is used by one thread
// at a time, so it needs no mutex of its own either.
int openSqlite(const char* path, sqlite3** db);

// A text of blanks and semicolons alone.
bool isBlank(const char* p);

// Every write takes the writers' lock first: a write transaction on the
// server's own file (the connection's main database) that changes nothing.
inline const char* const kTakeWriterLock = "UPDATE main.tsql_writer SET n = n WHERE 0";

inline const QString kDoomedMessage = QStringLiteral(
    "The current transaction cannot be committed and cannot support operations that write to the log file. Roll back the transaction.");

} // namespace hospitaldb
