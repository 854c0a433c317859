#pragma once
// The yardstick of the benchmarks: a statement written by hand in SQLite,
// run on the server's own connection the way the server runs its
// translations (prepare, step, every value into a QVariant), so that the
// difference between the two is what the T-SQL layer costs.
#include "db/ResultSet.h"
#include <QString>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

struct SqliteStatement {
    std::string sql;                    // one or more statements; ?1..?n are the arguments
    std::vector<QVariant> arguments;    // bound to ?1..?n of every statement
    // The type of each result column, where the declared type of the column
    // (sqlite3_column_decltype) does not tell it: expressions, aggregates.
    // Unknown leaves the column to its declared type, then to the value.
    std::vector<db::ColumnType> types;
};

// Runs the statements in order; the result is the last one that returned
// columns (the rule of the server's procedure bodies). Throws std::runtime_error.
db::ResultSet runSqlite(sqlite3* handle, const SqliteStatement& statement);

// The same, prepared once and kept (as the server keeps the statements it
// has prepared): what remains of the T-SQL layer's cost without the price
// of preparing.
class PreparedSqlite {
public:
    PreparedSqlite(sqlite3* handle, SqliteStatement statement);
    ~PreparedSqlite();
    PreparedSqlite(const PreparedSqlite&) = delete;
    PreparedSqlite& operator=(const PreparedSqlite&) = delete;
    db::ResultSet run();

private:
    sqlite3* handle_;
    SqliteStatement statement_;
    std::vector<sqlite3_stmt*> prepared_;
};

// A connection of SQLite's own onto a data folder's databases, read only,
// under the names the server gives them, with the server's collation and
// nothing else of it: where the server's connection would answer with its
// own functions in place of SQLite's (sum, total, avg), the plain side runs
// here. Closed by the caller (sqlite3_close).
sqlite3* openPlainSqlite(const QString& folder);

// "" when equal, else what differs first (column names compared exactly,
// values by type and content).
QString compareResults(const db::ResultSet& server, const db::ResultSet& handWritten);

} // namespace bench
