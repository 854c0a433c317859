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
    // The result another session's hold on the application lock gives here.
    virtual std::optional<int> appLockHeldElsewhere(const QString& resource) const = 0;
};

} // namespace hospitaldb
