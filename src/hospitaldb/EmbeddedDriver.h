#pragma once
#include "db/Driver.h"
#include <memory>

namespace hospitaldb {

class Server;

// The client layer's driver for the embedded stand-in server.
class EmbeddedDriver : public db::Driver {
public:
    explicit EmbeddedDriver(std::shared_ptr<Server> server);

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

    Server& server() const { return *server_; }
    const std::shared_ptr<Server>& sharedServer() const { return server_; }

private:
    std::shared_ptr<Server> server_;
};

} // namespace hospitaldb
