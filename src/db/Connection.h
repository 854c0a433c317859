#pragma once
#include "db/Driver.h"
#include "db/Recordset.h"
#include <memory>

namespace db {

class Command;

// The one shared connection of the program: what the windows rely on from ADO.
// Copies share the same server connection.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<Driver> driver);

    bool isOpen() const;
    void close();

    // Runs a statement; returns its rows when it produced any (ADO's Execute).
    Recordset execute(const QString& sql, long long* recordsAffected = nullptr);
    // A forward-only, read-only query.
    Recordset open(const QString& sql);
    // A query whose fields can be assigned and written back with update().
    // The rows are written back by their original values: update() fails when
    // another user changed the row since it was read.
    Recordset openForUpdate(const QString& sql);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    int commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);
    int cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; } // 3 = client side (always the case here)

    QString connectionString() const;
    QString currentDatabase() const;
    // This program's ID on the connection (Driver::workstationId).
    QString workstationId() const;

    Command command(const QString& procedureName);

    Driver* driver() const { return driver_.get(); }

private:
    std::shared_ptr<Driver> driver_;
    int commandTimeout_ = 30;
    int cursorLocation_ = 3;
};

// A stored-procedure command with typed parameters appended in order.
class Command {
public:
    Command(std::shared_ptr<Driver> driver, QString procedure);
    Command& addParameter(const QString& name, ParamType type, int size, const QVariant& value);
    const std::vector<Parameter>& parameters() const { return params_; }
    Recordset execute();

private:
    std::shared_ptr<Driver> driver_;
    QString procedure_;
    std::vector<Parameter> params_;
};

} // namespace db
