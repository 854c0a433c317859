// The session's transactions: the writers' lock and the gate before it,
// implicit transactions, and a transaction SQLite gave up.
#include "hospitaldb/server/ServerCore.h"
#include "db/Error.h"
#include "hospitaldb/catalog/ColumnChecks.h"
#include "hospitaldb/runner/StatementErrors.h"
#include "hospitaldb/server/Resources.h"
#include "hospitaldb/server/SqliteCalls.h"
#include "hospitaldb/storage/DataFolder.h"
#include "hospitaldb/storage/Databases.h"
#include "hospitaldb/storage/SqliteValues.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_set>

namespace hospitaldb {

bool ServerCore::touchesTable(const std::string& sql)
{
    if (const auto it = tableStatements.find(sql); it != tableStatements.end())
        return it->second;
    // The statement's program opens a cursor on a table (a view is read
    // through its tables) or clears one.
    bool touches = false;
    sqlite3_stmt* st = nullptr;
    const std::string explain = "EXPLAIN " + sql;
    if (sqlite3_prepare_v2(db, explain.c_str(), int(explain.size()), &st, nullptr) == SQLITE_OK && st) {
        while (!touches && sqlite3_step(st) == SQLITE_ROW) {
            const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string_view code = op ? op : "";
            touches = code == "OpenRead" || code == "OpenWrite" || code == "Clear";
        }
    }
    sqlite3_finalize(st);
    if (tableStatements.size() >= 2000)
        tableStatements.clear();
    tableStatements.emplace(sql, touches);
    return touches;
}

void ServerCore::openImplicitTransactionFor(const std::string& sql)
{
    if (implicitTxn && !inTxn && touchesTable(sql))
        openImplicitTransaction();
}

void ServerCore::openImplicitTransaction()
{
    if (!implicitTxn || inTxn)
        return;
    if (sqlite3_get_autocommit(db))
        beginWrite();
    inTxn = true;
    txnDoomed = false;
}

void ServerCore::noteTransactionLoss()
{
    if (inTxn && !txnDoomed && sqlite3_get_autocommit(db))
        txnDoomed = true;
}

void ServerCore::passGate()
{
    if (!gate)
        return;
    if (!gatePass && sqlite3_prepare_v3(gate, "SELECT count(*) FROM sqlite_master", -1, SQLITE_PREPARE_PERSISTENT,
                                        &gatePass, nullptr)
            != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(gate)), sqlite3_extended_errcode(gate));
    int rc;
    while ((rc = sqlite3_step(gatePass)) == SQLITE_ROW) {
    }
    sqlite3_reset(gatePass);
    if (rc != SQLITE_DONE)
        throw db::Error((rc & 0xff) == SQLITE_BUSY ? kLockTimeoutMessage : QString::fromUtf8(sqlite3_errmsg(gate)), rc);
}

void ServerCore::beginWrite()
{
    passGate();
    run("BEGIN");
    try {
        runText(kTakeWriterLock, nullptr, nullptr);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void ServerCore::refuseWriteWhenDoomed() const
{
    if (txnDoomed)
        throw db::Error(kDoomedMessage);
}

int ServerCore::transactionCount() const { return std::max(0, (inTxn ? 1 : 0) + bodyTransactions); }

void ServerCore::beginBodyTransaction()
{
    // In implicit mode BEGIN TRANSACTION is itself a statement that opens
    // the session's transaction first: the count goes from 0 to 2.
    if (implicitTxn && !inTxn)
        openImplicitTransaction();
    ++bodyTransactions;
}

void ServerCore::commitBodyTransaction()
{
    if (transactionCount() == 0)
        throw db::Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (bodyTransactions > 0) {
        --bodyTransactions;
        if (transactionCount() > 0)
            return;
    }
    commitSessionTransactionFromBody();
}

void ServerCore::commitSessionTransactionFromBody()
{
    // SQL Server commits when the count reaches 0, whoever began it: what the
    // client and the calls did so far is written, and the locks the
    // transaction owned (its application locks among them) are given up.
    if (txnDoomed)
        throw db::Error(kDoomedMessage);
    if (!sqlite3_get_autocommit(db))
        run("COMMIT"); // takes the calls' savepoints with it
    inTxn = false;
    uncommittedChecks.clear();
    transactionEnded();
    // What the calls still do runs in a write transaction of its own, which
    // their ends commit, or keep as the session's where the count went up
    // again (implicit mode's next statement, another BEGIN TRANSACTION).
    beginWrite();
    for (const std::string& savepoint : callSavepoints)
        run(("SAVEPOINT " + savepoint).c_str());
}

void ServerCore::settleAfterCall()
{
    if (sqlite3_get_autocommit(db))
        return;
    if (transactionCount() == 0) {
        run("COMMIT");
        inTxn = false;
        transactionEnded();
        return;
    }
    // A body that began a transaction it did not commit leaves it open, as
    // SQL Server does: it is the session's now, for the client to end.
    if (!inTxn) {
        inTxn = true;
        txnDoomed = false;
        --bodyTransactions;
    }
}

void ServerCore::transactionEnded()
{
    bodyTransactions = 0;
    appLocks.erase(std::remove_if(appLocks.begin(), appLocks.end(), [](const AppLock& l) { return l.transactionOwned; }),
                   appLocks.end());
}

} // namespace hospitaldb
