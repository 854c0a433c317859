#include "db/Connection.h"
#include "db/Error.h"
#include "db/RecordsetState.h"

namespace db {

namespace {
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
}

Connection::Connection(std::shared_ptr<Driver> driver) : driver_(std::move(driver))
{
    if (driver_)
        driver_->setCommandTimeout(commandTimeout_);
}

bool Connection::isOpen() const
{
    return driver_ != nullptr;
}

void Connection::close()
{
    if (!driver_)
        return;
    auto driver = std::move(driver_);
    driver_.reset();
    driver->close();
}

static Driver& require(const std::shared_ptr<Driver>& driver)
{
    if (!driver)
        throw Error(kClosed);
    return *driver;
}

Recordset Connection::execute(const QString& sql, long long* recordsAffected)
{
    ResultSet r = require(driver_).execute(sql);
    if (recordsAffected)
        *recordsAffected = r.recordsAffected;
    return Recordset(std::move(r));
}

Recordset Connection::open(const QString& sql)
{
    return Recordset(require(driver_).execute(sql));
}

Recordset Connection::openForUpdate(const QString& sql)
{
    Recordset rs(require(driver_).execute(sql));
    rs.d->updatable = true;
    rs.d->driver = driver_;
    rs.d->table = updatableTable(sql);
    return rs;
}

void Connection::beginTrans()
{
    require(driver_).beginTrans();
}

void Connection::commitTrans()
{
    require(driver_).commitTrans();
}

void Connection::rollbackTrans()
{
    require(driver_).rollbackTrans();
}

bool Connection::inTransaction() const
{
    return driver_ && driver_->inTransaction();
}

void Connection::setCommandTimeout(int seconds)
{
    commandTimeout_ = seconds < 0 ? 0 : seconds;
    if (driver_)
        driver_->setCommandTimeout(commandTimeout_);
}

QString Connection::connectionString() const
{
    return driver_ ? driver_->connectionString() : QString();
}

QString Connection::currentDatabase() const
{
    return driver_ ? driver_->currentDatabase() : QString();
}

QString Connection::workstationId() const
{
    return driver_ ? driver_->workstationId() : programWorkstationId();
}

Command Connection::command(const QString& procedureName)
{
    require(driver_);
    return Command(driver_, procedureName);
}

Command::Command(std::shared_ptr<Driver> driver, QString procedure)
    : driver_(std::move(driver)), procedure_(std::move(procedure))
{
}

Command& Command::addParameter(const QString& name, ParamType type, int size, const QVariant& value)
{
    params_.push_back(Parameter{name, type, size, value});
    return *this;
}

Recordset Command::execute()
{
    return Recordset(require(driver_).executeCommand(procedure_, params_));
}

} // namespace db
