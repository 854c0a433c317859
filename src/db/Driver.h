#pragma once
#include "db/ResultSet.h"
#include "db/WorkstationId.h"
#include <QString>
#include <vector>

namespace db {

// A typed parameter of a stored-procedure command.
enum class ParamType { VarChar, Integer, Double, Currency, DateTime, Bit };
struct Parameter {
    QString name; // "@strID"
    ParamType type = ParamType::VarChar;
    int size = 0;
    QVariant value;
};

// One database server behind the connection. Implemented by the embedded
// stand-in server (hospitaldb::EmbeddedDriver) and by OdbcDriver.
class Driver {
public:
    virtual ~Driver() = default;

    // Runs one T-SQL text; returns its first result set (hasRows false when none).
    virtual ResultSet execute(const QString& sql) = 0;
    // Runs a stored procedure with typed parameters bound by position.
    virtual ResultSet executeCommand(const QString& procedure, const std::vector<Parameter>& params) = 0;

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    virtual bool inTransaction() const = 0;

    virtual void setCommandTimeout(int seconds) = 0;
    virtual QString currentDatabase() const = 0;
    virtual QString connectionString() const = 0;
    virtual void close() = 0;

    // The ID of the program on this connection that its own staged rows
    // carry as a value (never HOST_NAME(), which SQL Server answers with the
    // machine's name that the machine's sessions share).
    virtual QString workstationId() const { return programWorkstationId(); }
};

} // namespace db
