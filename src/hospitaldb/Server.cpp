// The public server: a facade over its core (server/ServerCore.h), which
// holds the connection, the catalogue, the caches and the session.
#include "hospitaldb/Server.h"
#include "db/Error.h"
#include "db/WorkstationId.h"
#include "hospitaldb/procedures/Procedures.h"
#include "hospitaldb/runner/ProgramRunner.h"
#include "hospitaldb/server/ServerCore.h"
#include "hospitaldb/server/SqliteCalls.h"
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <sqlite3.h>

namespace hospitaldb {

struct Server::Impl : ServerCore {
};

Server::Server(const ServerOptions& options) : d(std::make_unique<Impl>())
{
    d->self = this;
    d->options = options;
    d->hostName = (options.hostName.isEmpty() ? db::programWorkstationId() : options.hostName).toStdString();
    d->hooks.now = [impl = d.get()] { return impl->depth > 0 ? impl->statementTime() : impl->nowText(); };
    d->hooks.hostName = [impl = d.get()] { return impl->hostName; };
    d->hooks.tranCount = [impl = d.get()] { return impl->transactionCount(); };
    // A transaction SQLite gave up stays the session's until it is rolled
    // back, and refuses to commit: SQL Server's uncommittable one.
    d->hooks.xactState = [impl = d.get()] {
        return impl->transactionCount() == 0 ? 0 : impl->txnDoomed ? -1 : 1;
    };
    if (!options.inMemory) {
        d->folder = options.dataFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/hospital")
            : options.dataFolder;
        d->folder = QDir(d->folder).absolutePath();
    }
    if (options.inMemory)
        d->openInMemory();
    else
        d->openFolder();
    d->registerResources();
}

Server::~Server() = default;

QString Server::workstationId() const
{
    return d->options.workstationId.isEmpty() ? QString::fromStdString(d->hostName) : d->options.workstationId;
}

db::ResultSet Server::execute(const QString& tsql)
{
    Impl::Scope scope(*d);
    d->countStatement(tsql);
    const std::shared_ptr<const tsql::Translation> t = d->translate(tsql);
    switch (t->kind) {
    case tsql::Translation::Kind::Select:
        d->openImplicitTransactionFor(t->sqlite);
        return d->runText(t->sqlite, &t->columns, nullptr);
    case tsql::Translation::Kind::Modify:
        d->refuseWriteWhenDoomed();
        d->openImplicitTransactionFor(t->sqlite);
        if (sqlite3_get_autocommit(d->db))
            return d->runWrite(t->sqlite, &t->columns);
        return d->runText(t->sqlite, &t->columns, nullptr);
    case tsql::Translation::Kind::Use: {
        const std::string db = d->catalog.database(t->database);
        if (db.empty())
            throw db::Error(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                                .arg(QString::fromStdString(t->database)));
        d->currentDb = QString::fromStdString(db);
        return {};
    }
    case tsql::Translation::Kind::Call: {
        const QString database = t->database.empty() ? d->currentDb : QString::fromStdString(t->database);
        const ProcedureDef& p = d->procedure(database, QString::fromStdString(t->procedure));
        const std::vector<QVariant> args = d->bindArguments(p, t->arguments, &convertArgument);
        return d->call(p, args);
    }
    }
    return {};
}

db::ResultSet Server::executeCommand(const QString& procedure, const std::vector<db::Parameter>& params)
{
    Impl::Scope scope(*d);
    d->countStatement(procedure);
    // "DB.dbo.name", "DB..name", "dbo.name" or "name"
    const QStringList parts = procedure.trimmed().split(u'.');
    QString database = d->currentDb;
    if (parts.size() >= 3) {
        const std::string db = d->catalog.database(parts.front().trimmed().toStdString());
        if (db.empty())
            throw db::Error(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                                .arg(parts.front().trimmed()));
        database = QString::fromStdString(db);
    }
    const ProcedureDef& p = d->procedure(database, parts.back().trimmed());
    const std::vector<QVariant> args = d->bindArguments(
        p, params, [](const db::Parameter& given, const ParamSpec& param) { return convertValue(given.value, param); });
    return d->call(p, args);
}

void Server::beginTransaction()
{
    if (d->inTxn)
        throw db::Error(QStringLiteral("Cannot start more transactions on this session."));
    Impl::Scope scope(*d); // waiting for the writers' lock counts against the command time-out
    d->beginWrite();
    d->inTxn = true;
    d->txnDoomed = false;
}

void Server::commit()
{
    if (!d->inTxn)
        throw db::Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (d->txnDoomed)
        throw db::Error(kDoomedMessage);
    // A procedure left a BEGIN TRANSACTION of its own open (error 266): as on
    // SQL Server, each COMMIT lowers the count, and the last one commits.
    if (d->bodyTransactions > 0) {
        --d->bodyTransactions;
        return;
    }
    try {
        Impl::Scope scope(*d);
        d->run("COMMIT");
    } catch (const db::Error&) {
        if (sqlite3_get_autocommit(d->db)) {
            d->inTxn = false;
            d->transactionEnded();
        }
        throw;
    }
    d->inTxn = false;
    d->transactionEnded();
}

void Server::rollback()
{
    if (!d->inTxn)
        throw db::Error(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    d->inTxn = false;
    d->txnDoomed = false;
    d->transactionEnded();
    if (!sqlite3_get_autocommit(d->db))
        d->run("ROLLBACK");
}

bool Server::inTransaction() const { return d->inTxn; }

void Server::setImplicitTransactions(bool on) { d->implicitTxn = on; }
int Server::transactionCount() const { return d->transactionCount(); }

void Server::openImplicitTransactionFor(const std::string& sqlite)
{
    d->openImplicitTransactionFor(sqlite);
}

void Server::setCommandTimeout(int seconds) { d->timeoutSeconds = std::max(0, seconds); }
QString Server::currentDatabase() const { return d->currentDb; }
QString Server::dataFolder() const { return d->folder; }
bool Server::isInMemory() const { return d->options.inMemory; }

QDateTime Server::now() const { return d->now(); }
void Server::setFixedClock(const QDateTime& t) { d->fixedClock = t; }
void Server::useWallClock() { d->fixedClock.reset(); }

void Server::failStatement(int n, const QString& message)
{
    d->failAt = n > 0 ? d->count + n : -1;
    d->failMessage = message;
}

void Server::failWhenTextContains(const QString& fragment, const QString& message)
{
    d->failTexts.emplace_back(fragment, message);
}

void Server::holdAppLockElsewhere(const QString& resource, int result)
{
    holdAppLockElsewhere(resource, QStringLiteral("Exclusive"), result);
}

void Server::holdAppLockElsewhere(const QString& resource, const QString& mode, int afterWait)
{
    d->appLocksElsewhere.push_back({resource, mode, afterWait});
}

void Server::holdAppLockElsewhereFor(const QString& resource, const QString& mode, int releasedAfterMs)
{
    d->appLocksElsewhere.push_back({resource, mode, 1, releasedAfterMs});
}

std::optional<int> Server::appLockHeldElsewhere(const QString& resource) const
{
    return d->appLockHeldElsewhere(resource);
}

void Server::clearFaults()
{
    d->failAt = -1;
    d->failTexts.clear();
    d->appLocksElsewhere.clear();
}

void Server::runScript(const QString& sqliteSql)
{
    Impl::Scope scope(*d);
    d->createPendingChecks(); // a script may write to any table
    const QByteArray sql = sqliteSql.toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(d->db, sql.constData(), nullptr, nullptr, &err);
    const QString msg = rc == SQLITE_OK ? QString() : d->errorText(rc, err);
    sqlite3_free(err);
    static const QRegularExpression ddl(QStringLiteral("\\b(CREATE|DROP|ALTER)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(sqliteSql).hasMatch()) {
        d->catalog.loadTablesAndViews(d->db);
        d->translations.clear();
        d->ensureColumnChecks(true);
    }
    if (rc != SQLITE_OK) {
        d->noteTransactionLoss();
        throw db::Error(msg, rc);
    }
}

db::ResultSet Server::querySqlite(const QString& sqliteSql)
{
    Impl::Scope scope(*d);
    return d->runText(sqliteSql.toStdString(), nullptr, nullptr);
}

sqlite3* Server::handle() const { return d->db; }

void Server::registerProcedure(const QString& database, const QString& name, std::vector<ProcedureParam> params,
                               NativeProcedure body)
{
    const std::string db = d->catalog.database(database.toStdString());
    if (db.empty())
        throw db::Error(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(database));
    auto def = std::make_shared<ProcedureDef>();
    def->database = QString::fromStdString(db);
    def->name = name;
    for (const ProcedureParam& p : params)
        def->params.push_back(makeParamSpec(p));
    def->native = std::move(body);
    def->writes = true;
    d->addProcedure(std::move(def));
}

void Server::registerSqlProcedure(const QString& database, const QString& name, const QString& fileText)
{
    const std::string db = d->catalog.database(database.toStdString());
    if (db.empty())
        throw db::Error(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(database));
    d->addProcedure(std::make_shared<ProcedureDef>(parseProcedureFile(QString::fromStdString(db), name, fileText)));
}

void Server::registerCompiledProcedure(std::shared_ptr<const tsql::CompiledProcedure> program)
{
    d->addProcedure(programProcedure(std::move(program)));
}

const tsql::Catalog& Server::catalog() const { return d->catalog; }

int Server::columnLength(const QString& database, const QString& table, const QString& column) const
{
    const tsql::ObjectInfo* t = d->catalog.find(database.toStdString(), table.toStdString());
    if (!t || t->kind != tsql::ObjectInfo::Kind::Table)
        throw db::Error(QStringLiteral("Invalid object name '%1..%2'.").arg(database, table));
    for (const tsql::ColumnInfo& c : t->columns)
        if (QString::fromStdString(c.name).compare(column, Qt::CaseInsensitive) == 0)
            return c.length;
    throw db::Error(QStringLiteral("Invalid column name '%1'.").arg(column));
}

long long Server::statementCount() const { return d->count; }

db::ResultSet Server::runSqlite(const std::string& sqlite, const std::vector<tsql::ColumnInfo>* columns,
                                const std::vector<QVariant>& args)
{
    return d->runSqlite(sqlite, columns, args);
}

db::ResultSet Server::callProcedure(const QString& database, const QString& name,
                                    const std::vector<std::pair<QString, QVariant>>& args)
{
    return d->callProcedure(database, name, args);
}

} // namespace hospitaldb
