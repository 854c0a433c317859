#include "hospitaldb/EmbeddedDriver.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"

namespace hospitaldb {

EmbeddedDriver::EmbeddedDriver(std::shared_ptr<Server> server) : server_(std::move(server))
{
    if (!server_)
        throw db::Error(QStringLiteral("The embedded server is not open"));
}

db::ResultSet EmbeddedDriver::execute(const QString& sql) { return server_->execute(sql); }

db::ResultSet EmbeddedDriver::executeCommand(const QString& procedure, const std::vector<db::Parameter>& params)
{
    return server_->executeCommand(procedure, params);
}

void EmbeddedDriver::beginTrans() { server_->beginTransaction(); }
void EmbeddedDriver::commitTrans() { server_->commit(); }
void EmbeddedDriver::rollbackTrans() { server_->rollback(); }
bool EmbeddedDriver::inTransaction() const { return server_->inTransaction(); }
void EmbeddedDriver::setCommandTimeout(int seconds) { server_->setCommandTimeout(seconds); }
QString EmbeddedDriver::currentDatabase() const { return server_->currentDatabase(); }

QString EmbeddedDriver::connectionString() const
{
    return QStringLiteral("Provider=Embedded;Data Source=%1;Initial Catalog=STATION")
        .arg(server_->isInMemory() ? QStringLiteral(":memory:") : server_->dataFolder());
}

// Closing a connection gives up its open transaction, as SQL Server does.
void EmbeddedDriver::close()
{
    if (server_->inTransaction())
        server_->rollback();
}

} // namespace hospitaldb
