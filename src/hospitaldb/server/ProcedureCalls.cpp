// Procedure calls: the registry, arguments bound to parameters, and a body
// run as one unit that an error undoes.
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
#include <optional>
#include <thread>
#include <unordered_set>

namespace hospitaldb {

const ProcedureDef& ServerCore::procedure(const QString& database, const QString& name) const
{
    const auto it = procedures.find(objectKey(database.toStdString(), name.toStdString()));
    if (it == procedures.end())
        throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    return *it->second;
}

db::ResultSet ServerCore::runBody(const ProcedureDef& p, const std::vector<QVariant>& args)
{
    if (p.program)
        return p.program(*this, args);
    if (p.native)
        return p.native(*self, args);
    db::ResultSet result;
    for (const std::string& s : p.statements) {
        db::ResultSet r = runText(s, nullptr, &args);
        if (r.hasRows)
            result = std::move(r);
        else if (!result.hasRows)
            result.recordsAffected = r.recordsAffected;
    }
    return result;
}

db::ResultSet ServerCore::call(const ProcedureDef& p, const std::vector<QVariant>& args)
{
    if (p.writes)
        refuseWriteWhenDoomed();
    // A body that is not read from the scripts reads or writes a table at
    // its first statement: in implicit mode that opens the transaction.
    if (!p.script)
        openImplicitTransaction();
    const bool sessionTransaction = inTxn;
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    const int entryCount = transactionCount();
    const int entryBodyTransactions = bodyTransactions;
    // A body that only reads runs each statement on its own, as SQL
    // Server's read-committed reads do: holding a file's read lock from one
    // statement to the next could make a writer committing several files
    // and this reader wait for each other.
    if (ownTransaction && !p.writes)
        return runBody(p, args);
    // As for a client's statement, the checks of the tables the body
    // writes to come before its transaction.
    if (ownTransaction && !pendingChecks.empty())
        for (const std::string& s : p.statements)
            try {
                cachedStatement(s);
            } catch (const db::Error&) {
                // The body's own run reports it, in its transaction.
            }
    const std::string savepoint = "tsql_call_" + std::to_string(++callDepth);
    struct Depth {
        int& n;
        ~Depth() { --n; }
    } depthGuard{callDepth};
    // The outermost call, or one that began SQLite's transaction itself,
    // leaves the transaction as @@TRANCOUNT says when it ends.
    const bool settles = ownTransaction || callDepth == 1;
    bool withSavepoint = !ownTransaction;
    if (ownTransaction) {
        beginWrite();
        // In implicit mode the body may open the session's transaction: a
        // failure then undoes the call's work to here and leaves it open.
        withSavepoint = implicitTxn;
    }
    if (withSavepoint) {
        run(("SAVEPOINT " + savepoint).c_str());
        callSavepoints.push_back(savepoint);
    }
    struct Savepoints {
        std::vector<std::string>& list;
        const std::string& name;
        ~Savepoints() { std::erase(list, name); }
    } savepointGuard{callSavepoints, savepoint};
    std::optional<CompletedWithError> completedWithError;
    db::ResultSet result;
    auto undo = [&](bool keepImplicit) {
        bodyTransactions = entryBodyTransactions;
        undoCall(ownTransaction, savepoint, sessionTransaction, keepImplicit);
        // A body that committed the session's transaction before it failed
        // leaves no transaction of the client's to end what is left open.
        if (settles && transactionCount() == 0 && !sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            transactionEnded();
        }
    };
    try {
        try {
            result = runBody(p, args);
        } catch (const CompletedWithError& e) {
            // The body went on past a statement that failed: what it did stands.
            completedWithError = e;
        }
        // SQL Server's error 266 is a message: what the procedure did stands,
        // its transaction stays open, and an error raised before it is the
        // one the caller reads first.
        if (p.script)
            if (std::optional<QString> mismatch = transactionCountMismatch(entryCount, sessionTransaction);
                mismatch && !completedWithError)
                completedWithError = CompletedWithError(*mismatch);
        if (withSavepoint)
            run(("RELEASE " + savepoint).c_str());
        if (settles)
            settleAfterCall();
    } catch (const TransactionAborted&) {
        undo(false);
        if (inTxn)
            txnDoomed = true;
        throw;
    } catch (const db::Error&) {
        undo(true);
        throw;
    } catch (const std::exception& e) {
        // A native body's own failure reaches the client as a server error.
        undo(true);
        throw db::Error(QString::fromUtf8(e.what()));
    }
    if (completedWithError)
        throw *completedWithError;
    return result;
}

void ServerCore::undoCall(bool ownTransaction, const std::string& savepoint, bool sessionTransaction,
                          bool keepImplicit)
{
    const bool openedHere = inTxn && !sessionTransaction;
    if (!sqlite3_get_autocommit(db)) {
        if (ownTransaction && openedHere && keepImplicit && implicitTxn) {
            // As SQL Server leaves it: the transaction is the client's to
            // roll back, the call's work already gone from it.
            sqlite3_exec(db, ("ROLLBACK TO " + savepoint).c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("RELEASE " + savepoint).c_str(), nullptr, nullptr, nullptr);
            uncommittedChecksUndone();
            return;
        }
        if (ownTransaction) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            sqlite3_exec(db, ("ROLLBACK TO " + savepoint).c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("RELEASE " + savepoint).c_str(), nullptr, nullptr, nullptr);
            // It may have undone checks made since the savepoint.
            uncommittedChecksUndone();
        }
    }
    // An implicit transaction the body opened goes with the call's undoing.
    if (ownTransaction && !sessionTransaction)
        inTxn = false;
    if (ownTransaction)
        transactionEnded();
    noteTransactionLoss();
}

std::optional<QString> ServerCore::transactionCountMismatch(int entryCount, bool sessionTransaction) const
{
    const int current = transactionCount();
    // A transaction implicit mode opened during the call is the client's.
    const int compared = current - (inTxn && !sessionTransaction ? 1 : 0);
    if (compared == entryCount)
        return std::nullopt;
    return QStringLiteral("Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT "
                          "statements. Previous count = %1, current count = %2.")
        .arg(entryCount)
        .arg(current);
}

void ServerCore::createParameterTable()
{
    run("CREATE TEMP TABLE tsql_parameters(SPECIFIC_CATALOG varchar(128) COLLATE TSQL, SPECIFIC_NAME varchar(128) COLLATE TSQL, "
        "PARAMETER_NAME varchar(128) COLLATE TSQL, ORDINAL_POSITION int, DATA_TYPE varchar(128) COLLATE TSQL)");
}

void ServerCore::insertParameters(const QString& database, const QString& name, const std::vector<ParamSpec>& params,
                      const QString& returns)
{
    const std::string sql = "INSERT INTO temp.tsql_parameters VALUES (?1, ?2, ?3, ?4, ?5)";
    auto add = [&](const QString& param, int ordinal, const QString& type) {
        const std::vector<QVariant> row{database, name, param, ordinal, type};
        runText(sql, nullptr, &row);
    };
    auto baseType = [](const QString& declared) { return declared.section(u'(', 0, 0).trimmed().toLower(); };
    if (!returns.isEmpty())
        add(QString(), 0, baseType(returns));
    for (size_t i = 0; i < params.size(); ++i)
        add(params[i].declared.name, int(i + 1), baseType(params[i].declared.declaredType));
}

void ServerCore::registerResources()
{
    const ResourceData& res = resources();
    const std::vector<std::shared_ptr<const ProcedureDef>> all = allProcedures();
    for (const auto& p : all)
        procedures[objectKey(p->database.toStdString(), p->name.toStdString())] = p;
    createParameterTable();
    run("BEGIN");
    try {
        for (const auto& p : all)
            insertParameters(p->database, p->name, p->params);
        for (const FunctionDef& f : res.functions)
            insertParameters(f.database, f.name, f.params, f.returns);
        run("COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void ServerCore::addProcedure(std::shared_ptr<const ProcedureDef> p)
{
    const ProcedureDef& def = *p;
    procedures[objectKey(def.database.toStdString(), def.name.toStdString())] = p;
    catalog.addProcedure(def);
    translations.clear();
    const std::vector<QVariant> key{def.database, def.name};
    runText("DELETE FROM temp.tsql_parameters WHERE SPECIFIC_CATALOG = ?1 AND SPECIFIC_NAME = ?2", nullptr, &key);
    insertParameters(def.database, def.name, def.params);
}

db::ResultSet ServerCore::callProcedure(const QString& database, const QString& name,
                                        const std::vector<std::pair<QString, QVariant>>& args)
{
    const ProcedureDef& p = procedure(database, name);
    std::vector<QVariant> values(p.params.size());
    std::vector<bool> given(p.params.size(), false);
    for (const auto& [argName, value] : args) {
        size_t i = 0;
        while (i < p.params.size() && p.params[i].declared.name.compare(argName, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == p.params.size())
            throw db::Error(QStringLiteral("%1 is not a parameter for procedure %2.").arg(argName, p.name));
        values[i] = convertValue(value, p.params[i]);
        given[i] = true;
    }
    for (size_t i = 0; i < p.params.size(); ++i) {
        if (given[i])
            continue;
        if (!p.params[i].declared.defaultValue)
            throw db::Error(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                .arg(p.name, p.params[i].declared.name));
        values[i] = convertValue(*p.params[i].declared.defaultValue, p.params[i]);
    }
    return call(p, values);
}

} // namespace hospitaldb
