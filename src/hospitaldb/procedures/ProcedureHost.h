#pragma once
// What a compiled procedure body asks of the server that runs it. The server
// implements it; the procedure runner (runner/) speaks only to it.
#include "db/ResultSet.h"
#include "hospitaldb/tsql/Catalog.h"
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hospitaldb {

class ProcedureHost {
public:
    virtual ~ProcedureHost() = default;
    // One SQLite statement with the body's variables bound as ?1..?n (result
    // columns named and typed by `columns` when given).
    virtual db::ResultSet runSqlite(const std::string& sqlite, const std::vector<tsql::ColumnInfo>* columns,
                                    const std::vector<QVariant>& args) = 0;
    // Another procedure, its arguments by parameter name.
    virtual db::ResultSet callProcedure(const QString& database, const QString& name,
                                        const std::vector<std::pair<QString, QVariant>>& args) = 0;
    // In implicit-transaction mode, a statement that reads or writes a table
    // opens the session's transaction first.
    virtual void openImplicitTransactionFor(const std::string& sqlite) = 0;
    virtual int transactionCount() const = 0; // @@TRANCOUNT
    // BEGIN and COMMIT TRANSACTION in a body: the count SQL Server keeps and
    // checks at the procedure's end (the call's own unit does the undoing).
    virtual void beginBodyTransaction() = 0;
    virtual void commitBodyTransaction() = 0;
    // sp_getapplock and sp_releaseapplock, their arguments checked: the
    // answer SQL Server gives (0 granted, 1 granted after a wait, -1 timed
    // out, -2 cancelled, -3 deadlock victim, -999 a call error).
    // `timeoutMs` < 0: wait as long as it takes.
    virtual int getAppLock(const QString& resource, const QString& mode, bool transactionOwned, int timeoutMs) = 0;
    virtual int releaseAppLock(const QString& resource, bool transactionOwned) = 0;
};

} // namespace hospitaldb
