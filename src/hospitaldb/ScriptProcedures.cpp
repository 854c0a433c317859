#include "hospitaldb/ScriptProcedures.h"

#include "hospitaldb/Server.h"
#include "hospitaldb/runner/ProgramRunner.h"

namespace hospitaldb {

namespace {

// The public server as a compiled body's host.
class ServerHost : public ProcedureHost {
public:
    explicit ServerHost(Server& server) : server_(server) {}
    db::ResultSet runSqlite(const std::string& sqlite, const std::vector<tsql::ColumnInfo>* columns,
                            const std::vector<QVariant>& args) override
    {
        return server_.runSqlite(sqlite, columns, args);
    }
    db::ResultSet callProcedure(const QString& database, const QString& name,
                                const std::vector<std::pair<QString, QVariant>>& args) override
    {
        return server_.callProcedure(database, name, args);
    }
    void openImplicitTransactionFor(const std::string& sqlite) override { server_.openImplicitTransactionFor(sqlite); }
    int transactionCount() const override { return server_.transactionCount(); }
    std::optional<int> appLockHeldElsewhere(const QString& resource) const override
    {
        return server_.appLockHeldElsewhere(resource);
    }

private:
    Server& server_;
};

} // namespace

std::shared_ptr<const ProcedureDef> scriptProcedure(std::shared_ptr<const tsql::CompiledProcedure> program)
{
    std::shared_ptr<ProcedureDef> def = programProcedure(std::move(program));
    def->native = [body = def->program](Server& server, const std::vector<QVariant>& args) {
        ServerHost host(server);
        return body(host, args);
    };
    return def;
}

} // namespace hospitaldb
