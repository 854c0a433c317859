#include "hospitaldb/EmbeddedDriver.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"

namespace hospitaldb {

EmbeddedDriver::EmbeddedDriver(std::shared_ptr<Server> server, Transactions transactions)
    : server_(std::move(server)), transactions_(transactions)
{
    if (!server_)
        throw db::Error(QStringLiteral("The embedded server is not open"));
}

db::ResultSet EmbeddedDriver::execute(const QString& sql) { return server_->execute(sql); }

db::ResultSet EmbeddedDriver::executeCommand(const QString& procedure, const std::vector<db::Parameter>& params)
{
    return server_->executeCommand(procedure, params);
}

void EmbeddedDriver::beginTrans()
{
    if (transactions_ == Transactions::Explicit) {
        server_->beginTransaction();
        return;
    }
    if (autocommitOff_ || server_->inTransaction())
        throw db::Error(QStringLiteral("Cannot start more transactions on this session."));
    server_->setImplicitTransactions(true);
    autocommitOff_ = true;
}

// Implicit: the end of a transaction that never opened commits or undoes
// nothing; autocommit goes back on after it, as the client's driver puts it.
void EmbeddedDriver::commitTrans()
{
    if (transactions_ == Transactions::Explicit) {
        server_->commit();
        return;
    }
    if (!autocommitOff_)
        throw db::Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (server_->transactionCount() > 0)
        server_->commit();
    server_->setImplicitTransactions(false);
    autocommitOff_ = false;
}

void EmbeddedDriver::rollbackTrans()
{
    if (transactions_ == Transactions::Explicit) {
        server_->rollback();
        return;
    }
    if (!autocommitOff_)
        throw db::Error(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    autocommitOff_ = false;
    server_->setImplicitTransactions(false);
    if (server_->transactionCount() > 0)
        server_->rollback();
}

bool EmbeddedDriver::inTransaction() const
{
    return transactions_ == Transactions::Implicit ? autocommitOff_ : server_->inTransaction();
}
void EmbeddedDriver::setCommandTimeout(int seconds) { server_->setCommandTimeout(seconds); }
QString EmbeddedDriver::currentDatabase() const { return server_->currentDatabase(); }

QString EmbeddedDriver::workstationId() const
{
    return server_->workstationId();
}

QString EmbeddedDriver::connectionString() const
{
    return QStringLiteral("Provider=Embedded;Data Source=%1;Initial Catalog=STATION")
        .arg(server_->isInMemory() ? QStringLiteral(":memory:") : server_->dataFolder());
}

// Closing a connection gives up its open transaction, as SQL Server does.
void EmbeddedDriver::close()
{
    if (autocommitOff_) {
        autocommitOff_ = false;
        server_->setImplicitTransactions(false);
    }
    if (server_->inTransaction())
        server_->rollback();
}

} // namespace hospitaldb
