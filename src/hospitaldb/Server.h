#pragma once
#include "db/Driver.h"
#include "db/ResultSet.h"
#include "hospitaldb/procedures/ProcedureParam.h"
#include "hospitaldb/server/ServerOptions.h"
#include "hospitaldb/storage/Databases.h"
#include "hospitaldb/tsql/Catalog.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace hospitaldb {

namespace tsql {
class Catalog;
struct CompiledProcedure;
}

// The embedded stand-in for the hospital's SQL Server installation: the ten
// databases attached to one SQLite connection, the T-SQL front end, the
// stored procedures, views and functions, and the server clock.
//
// A data folder holds one file per database (<NAME>.db) and the server's own
// file (server.db). Opening a folder that holds none of the database files
// creates them (with the demo hospital when asked); opening one where a file is
// missing, empty or not its database raises db::Error naming the file, and
// writes nothing. Every transaction is all or nothing across the ten files,
// with several workstations (processes) sharing the folder; a write waits for
// another workstation's lock until the command time-out, then fails with
// "Lock request time out period exceeded.".
class Server {
public:
    explicit Server(const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // One T-SQL text as the client sends it.
    db::ResultSet execute(const QString& tsql);
    // A stored procedure with typed parameters bound by position.
    db::ResultSet executeCommand(const QString& procedure, const std::vector<db::Parameter>& params);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // SET IMPLICIT_TRANSACTIONS, as Microsoft's ODBC drivers turn it on when
    // the client turns autocommit off: the session's transaction then opens
    // at the first statement that reads or writes a table (SELECT from a
    // table, INSERT, UPDATE, DELETE), never at EXEC, SET or DECLARE; commit()
    // or rollback() ends it, and the next such statement opens another.
    void setImplicitTransactions(bool on);
    // @@TRANCOUNT: 1 while the session's transaction is open, else 0; a
    // procedure's BEGIN TRANSACTION adds one until its COMMIT.
    int transactionCount() const;
    // A statement of a procedure body is about to run (SQLite, as compiled):
    // in implicit-transaction mode one that reads or writes a table opens
    // the session's transaction first.
    void openImplicitTransactionFor(const std::string& sqlite);

    void setCommandTimeout(int seconds); // 0: no limit
    QString currentDatabase() const;
    QString dataFolder() const;          // empty when in memory
    QString workstationId() const;       // the program's ID (ServerOptions::workstationId)
    bool isInMemory() const;

    // The server clock: the wall clock, or a fixed time set by a test.
    QDateTime now() const;
    void setFixedClock(const QDateTime& t);
    void useWallClock();

    // Fault injection for tests: the nth statement sent from now on (1 = the
    // next one) fails with `message` and changes nothing.
    void failStatement(int n, const QString& message = QStringLiteral("Injected fault"));
    // Every statement whose text contains `fragment` (case-insensitive) fails.
    void failWhenTextContains(const QString& fragment, const QString& message = QStringLiteral("Injected fault"));
    // Another session holds the application lock `resource` (sp_getapplock,
    // the name compared exactly): a request for it here ends with `result`,
    // as SQL Server's does after its wait: -1 timed out, -2 cancelled, -3
    // chosen as a deadlock's victim. The embedded server runs one writing
    // transaction at a time, so two of its own sessions never hold or wait
    // for the same lock; this stands in for the workstation that would.
    void holdAppLockElsewhere(const QString& resource, int result);
    // The same held in `mode` (Shared, Update, IntentShared, IntentExclusive,
    // Exclusive): a request here in a mode compatible with it is granted at
    // once; any other waits, and the wait ends with `afterWait`: 1 the other
    // let it go in time (granted after a wait), or -1, -2, -3 as above.
    void holdAppLockElsewhere(const QString& resource, const QString& mode, int afterWait);
    // The same held in `mode` and let go after `releasedAfterMs` of waiting:
    // a request that must wait is granted after the wait (1) where its
    // @LockTimeout (milliseconds; -1 for ever) lasts that long, and times out
    // (-1) where it is shorter, as SQL Server's sp_getapplock does.
    void holdAppLockElsewhereFor(const QString& resource, const QString& mode, int releasedAfterMs);
    std::optional<int> appLockHeldElsewhere(const QString& resource) const;
    void clearFaults(); // and the locks held elsewhere

    // Raw SQLite for fixtures, the demo loader and benchmarks (several
    // statements allowed; tables are named schema.table, e.g. station.tbNurseSetup).
    void runScript(const QString& sqliteSql);
    db::ResultSet querySqlite(const QString& sqliteSql); // one SQLite SELECT, result typed as a T-SQL query's
    sqlite3* handle() const;

    void registerProcedure(const QString& database, const QString& name,
                           std::vector<ProcedureParam> params, NativeProcedure body);
    // A procedure with a SQL body, written as a procedure file is: header
    // lines "-- @Name type [= default]", then SQLite statements using ?1..?n.
    void registerSqlProcedure(const QString& database, const QString& name, const QString& fileText);
    // A procedure of the SQL Server scripts, compiled, run as the server runs
    // those it reads from its scripts.
    void registerCompiledProcedure(std::shared_ptr<const tsql::CompiledProcedure> program);
    const tsql::Catalog& catalog() const;
    // The declared length of a text column ("varchar(255)" -> 255); 0 for a
    // column without one ("varchar(max)", a number). Raises db::Error when the
    // database, table or column does not exist. Longer values are refused with
    // "String or binary data would be truncated.".
    int columnLength(const QString& database, const QString& table, const QString& column) const;

    // What a procedure read from the SQL Server scripts runs: one SQLite
    // statement with its variables bound as ?1..?n (result columns named and
    // typed by `columns` when given), and another procedure, its arguments by
    // parameter name. Both raise db::Error with the server's message.
    db::ResultSet runSqlite(const std::string& sqlite, const std::vector<tsql::ColumnInfo>* columns,
                            const std::vector<QVariant>& args);
    db::ResultSet callProcedure(const QString& database, const QString& name,
                                const std::vector<std::pair<QString, QVariant>>& args);

    // Number of T-SQL texts run since the server opened (tests of "no query ran").
    long long statementCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace hospitaldb
