#pragma once
#include "db/Driver.h"
#include "db/OdbcDrivers.h"
#include <QString>

class QSqlDatabase;

namespace db {

// The hospital's SQL Server through Qt SQL's ODBC driver.
class OdbcDriver : public Driver {
public:
    // Opens the connection; raises db::Error with the driver's message when refused.
    explicit OdbcDriver(const OdbcSettings& settings);
    ~OdbcDriver() override;

    ResultSet execute(const QString& sql) override;
    ResultSet executeCommand(const QString& procedure, const std::vector<Parameter>& params) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    void setCommandTimeout(int seconds) override;
    QString currentDatabase() const override;
    QString connectionString() const override;
    void close() override;

private:
    QSqlDatabase database() const; // raises db::Error once closed
    void refreshDatabase(const QString& fallback);

    QString connectionName_;
    QString currentDatabase_;
    QString connectionString_;
    int timeout_ = 30;
    bool inTrans_ = false;
};

} // namespace db
