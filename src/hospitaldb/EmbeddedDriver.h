#pragma once
#include "db/Driver.h"
#include <memory>

namespace hospitaldb {

class Server;

// The client layer's driver for the embedded stand-in server.
class EmbeddedDriver : public db::Driver {
public:
    // How beginTrans() opens the server's transaction.
    enum class Transactions {
        // At once, as an explicit BEGIN TRANSACTION does (FreeTDS's driver
        // begins one when autocommit goes off).
        Explicit,
        // As Microsoft's ODBC drivers do when autocommit goes off: the
        // session goes into implicit-transaction mode, and the transaction
        // opens at the first statement that reads or writes a table.
        Implicit,
    };
    explicit EmbeddedDriver(std::shared_ptr<Server> server, Transactions transactions = Transactions::Explicit);

    db::ResultSet execute(const QString& sql) override;
    db::ResultSet executeCommand(const QString& procedure, const std::vector<db::Parameter>& params) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    void setCommandTimeout(int seconds) override;
    QString currentDatabase() const override;
    QString connectionString() const override;
    void close() override;
    QString workstationId() const override;

    Server& server() const { return *server_; }
    const std::shared_ptr<Server>& sharedServer() const { return server_; }

private:
    std::shared_ptr<Server> server_;
    Transactions transactions_;
    bool autocommitOff_ = false; // Implicit: between beginTrans() and its commit or rollback
};

} // namespace hospitaldb
