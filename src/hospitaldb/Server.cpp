#include "hospitaldb/Server.h"
#include "hospitaldb/ScriptProcedures.h"
#include "hospitaldb/StatementErrors.h"
#include "hospitaldb/tsql/Script.h"
#include "db/Error.h"
#include "hospitaldb/DataFolder.h"
#include "hospitaldb/ColumnChecks.h"
#include "hospitaldb/Procedures.h"
#include "hospitaldb/ServerCatalog.h"
#include "hospitaldb/StandInScripts.h"
#include "hospitaldb/SqliteValues.h"
#include "hospitaldb/tsql/Runtime.h"
#include "hospitaldb/tsql/Translator.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <sqlite3.h>

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace hospitaldb {

const QStringList& databaseNames()
{
    static const QStringList names{QStringLiteral("STATION"),   QStringLiteral("PATIENT_DATA"), QStringLiteral("BILLING"),
                                   QStringLiteral("INVENTORY"), QStringLiteral("BUILD_FILE"),   QStringLiteral("MEDICARE"),
                                   QStringLiteral("RADIOLOGY"), QStringLiteral("LABORATORY"),   QStringLiteral("HEMODIALYSIS"),
                                   QStringLiteral("SCHEDULE")};
    return names;
}

namespace {

using Clock = std::chrono::steady_clock;

const QString kCanonicalFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

std::string schemaOf(const QString& database) { return database.toLower().toStdString(); }

QByteArray readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A column as the schema declares it: what ALTER TABLE ... ADD COLUMN takes.
struct SchemaColumn {
    QString table;
    QString name;
    QString definition; // "HostName varchar(128) COLLATE TSQL"
};

// The columns of every CREATE TABLE of a schema file, in their order.
std::vector<SchemaColumn> schemaColumns(const QString& ddl)
{
    std::vector<SchemaColumn> out;
    QString text;
    for (const QString& line : ddl.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        text += (comment < 0 ? line : line.left(comment)) + QLatin1Char('\n');
    }
    static const QRegularExpression createTable(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\w+\\.(\\w+)\\s*\\("),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraint(QStringLiteral("^(PRIMARY|UNIQUE|CONSTRAINT|CHECK|FOREIGN)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quote(QStringLiteral("[\"\\[\\]`]"));
    for (const QRegularExpressionMatch& m : createTable.globalMatch(text)) {
        int depth = 0;
        qsizetype start = m.capturedEnd();
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool end = c == QLatin1Char(')') && depth == 0;
            if (end || (c == QLatin1Char(',') && depth == 0)) {
                const QString item = text.mid(start, i - start).simplified();
                if (!item.isEmpty() && !constraint.match(item).hasMatch())
                    out.push_back({m.captured(1), item.section(QLatin1Char(' '), 0, 0).remove(quote), item});
                start = i + 1;
                if (end)
                    break;
            } else if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                --depth;
            }
        }
    }
    return out;
}

// A plain index as the schema declares it.
struct SchemaIndex {
    QString name;
    QString table;
    QString columns; // "ChargeSlip", "StationID, status" or "ifnull(ChargeSlip, Refnum) COLLATE TSQL"
};

// The plain (not unique) indexes of a schema file, in their order.
std::vector<SchemaIndex> schemaIndexes(const QString& ddl)
{
    std::vector<SchemaIndex> out;
    static const QRegularExpression createIndex(
        // The columns may hold one level of parentheses (an index on an expression).
        QStringLiteral("^\\s*CREATE\\s+INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\w+\\.(\\w+)\\s+ON\\s+(\\w+)\\s*"
                       "\\(((?:[^()]|\\([^()]*\\))*)\\)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : createIndex.globalMatch(ddl))
        out.push_back({m.captured(1), m.captured(2), m.captured(3).simplified()});
    return out;
}

// Everything the server's resources hold, read and parsed once per process.
struct ResourceData {
    std::unordered_map<std::string, QByteArray> schema; // "STATION" -> DDL
    std::unordered_map<std::string, std::vector<QString>> tables; // "STATION" -> the tables its DDL creates
    std::unordered_map<std::string, std::vector<SchemaColumn>> columns; // "STATION" -> its tables' columns
    std::unordered_map<std::string, std::vector<SchemaIndex>> indexes;  // "STATION" -> its plain indexes
    std::vector<std::pair<QString, QByteArray>> views;   // file name, SQL
    std::vector<std::pair<QString, QByteArray>> demo;    // in name order
    std::vector<std::shared_ptr<const ProcedureDef>> procedures; // the stand-ins written for SQLite
    std::vector<StandInScript> scriptStandIns;                    // those written in T-SQL, in name order
    std::vector<FunctionDef> functions;
};

ResourceData loadResources()
{
    ResourceData r;
    const QString root = QStringLiteral(":/hospitaldb/");
    for (const QString& db : databaseNames()) {
        const QByteArray ddl = readResource(root + QStringLiteral("schema/") + db + QStringLiteral(".sql"));
        if (!ddl.isEmpty())
            r.schema[db.toStdString()] = ddl;
        static const QRegularExpression createTable(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\w+\\.(\\w+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        for (const QRegularExpressionMatch& m : createTable.globalMatch(QString::fromUtf8(ddl)))
            r.tables[db.toStdString()].push_back(m.captured(1));
        r.columns[db.toStdString()] = schemaColumns(QString::fromUtf8(ddl));
        r.indexes[db.toStdString()] = schemaIndexes(QString::fromUtf8(ddl));
        const QByteArray views = readResource(root + QStringLiteral("views/") + db + QStringLiteral(".sql"));
        if (!views.isEmpty())
            r.views.emplace_back(QStringLiteral("views/") + db + QStringLiteral(".sql"), views);
    }
    const QDir demoDir(root + QStringLiteral("demo"));
    for (const QString& f : demoDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r.demo.emplace_back(f, readResource(demoDir.filePath(f)));

    auto eachFile = [&](const QString& folder, const QString& path, auto&& fn) {
        const QDir dir(path);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString database = sub.toUpper();
            if (!databaseNames().contains(database))
                throw db::Error(QStringLiteral("%1/%2: no such database").arg(folder, sub));
            const QDir files(dir.filePath(sub));
            for (const QString& f : files.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                fn(database, f.left(f.size() - 4), QString::fromUtf8(readResource(files.filePath(f))));
        }
    };
    eachFile(QStringLiteral("procedures"), standInFolder(), [&](const QString& db, const QString& name, const QString& text) {
        if (isScriptStandIn(text))
            r.scriptStandIns.push_back({db, name, text.toUtf8()});
        else
            r.procedures.push_back(std::make_shared<const ProcedureDef>(parseProcedureFile(db, name, text)));
    });
    eachFile(QStringLiteral("functions"), root + QStringLiteral("functions"), [&](const QString& db, const QString& name, const QString& text) {
        r.functions.push_back(parseFunctionFile(db, name, text));
    });
    return r;
}

const ResourceData& resources()
{
    static std::mutex m;
    static std::unique_ptr<ResourceData> data;
    std::lock_guard lock(m);
    if (!data)
        data = std::make_unique<ResourceData>(loadResources());
    return *data;
}

// SQL Server's message when a lock is not granted within the time the
// client waits (the command time-out).
const QString kLockTimeoutMessage = QStringLiteral("Lock request time out period exceeded.");

[[noreturn]] void throwSqlite(sqlite3* db, const QString& context = {})
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    throw db::Error(context.isEmpty() ? msg : context + QStringLiteral(": ") + msg, sqlite3_extended_errcode(db));
}

void exec(sqlite3* db, const char* sql, const QString& context = {})
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const bool busy = (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY;
        const QString msg = busy ? kLockTimeoutMessage : QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw db::Error(context.isEmpty() ? msg : context + QStringLiteral(": ") + msg, sqlite3_extended_errcode(db));
    }
}

void attach(sqlite3* db, const QString& file, const std::string& schema)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = "ATTACH DATABASE ?1 AS \"" + schema + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throwSqlite(db);
    const QByteArray path = file.toUtf8();
    sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throwSqlite(db, QStringLiteral("Cannot open %1").arg(file));
}

// What the SQL Server scripts create, read through the T-SQL front end once
// per process, on the first connection that opens.
struct ScriptBuild {
    std::string views; // SQLite creating their views on a connection
    std::vector<std::shared_ptr<const ProcedureDef>> procedures;
};

std::mutex scriptBuildMutex;
std::unique_ptr<ScriptBuild> scriptBuildData;

// Reads sqlserver/ on `db`, which holds the schema and the server's own views:
// each view is created on it as it is read (what follows may read it), each
// procedure compiled and checked against the schema.
std::unique_ptr<ScriptBuild> compileScripts(sqlite3* db)
{
    const ResourceData& res = resources();
    auto build = std::make_unique<ScriptBuild>();
    ServerCatalog catalog;
    catalog.loadTablesAndViews(db);
    for (const auto& p : res.procedures)
        catalog.addProcedure(*p);
    for (const FunctionDef& f : res.functions)
        catalog.addFunction(f);
    tsql::ScriptContext ctx;
    ctx.catalog = &catalog;
    ctx.signature = [&res](const std::string& database, const std::string& name) -> std::optional<tsql::ProcedureSignature> {
        for (const auto& p : res.procedures)
            if (objectKey(p->database.toStdString(), p->name.toStdString()) == objectKey(database, name)) {
                tsql::ProcedureSignature sig;
                for (const ParamSpec& ps : p->params) {
                    sig.names.push_back(ps.declared.name.toStdString());
                    sig.hasDefault.push_back(ps.declared.defaultValue.has_value());
                }
                return sig;
            }
        return std::nullopt;
    };
    ctx.check = [db](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            throw tsql::Error(sqlite3_errmsg(db));
    };
    ctx.viewCreated = [db, &build, &catalog](const tsql::CompiledView& v) {
        ServerCatalog::setScriptViewColumns(objectKey(v.database, v.name), v.columns);
        const std::string sql = scriptViewSql(v);
        exec(db, sql.c_str(), QStringLiteral("view %1..%2").arg(QString::fromStdString(v.database), QString::fromStdString(v.name)));
        build->views += sql;
        catalog.loadTablesAndViews(db);
    };
    tsql::ScriptObjects objects;
    for (const auto& [file, text] : sqlServerScripts()) {
        try {
            tsql::compileScript(std::string_view(text.constData(), size_t(text.size())), "sqlserver/" + file.toStdString(),
                                ctx, objects);
        } catch (const tsql::Error& e) {
            throw db::Error(QString::fromUtf8(e.what()));
        }
    }
    std::vector<std::string> hospitals;
    for (const auto& standIn : res.procedures)
        hospitals.push_back(objectKey(standIn->database.toStdString(), standIn->name.toStdString()));
    for (const StandInScript& standIn : res.scriptStandIns)
        hospitals.push_back(objectKey(standIn.database.toStdString(), standIn.name.toStdString()));
    for (const tsql::CompiledProcedure& p : objects.procedures)
        if (std::ranges::find(hospitals, objectKey(p.database, p.name)) != hospitals.end())
            throw db::Error(QStringLiteral("sqlserver/ creates %1..%2, which the hospital owns: a procedure of this "
                                           "version takes a name of its own.")
                                .arg(QString::fromStdString(p.database), QString::fromStdString(p.name)));
    // The hospital's procedures written in T-SQL come last: they may read the
    // scripts' views.
    try {
        compileStandIns(res.scriptStandIns, ctx, objects);
    } catch (const tsql::Error& e) {
        throw db::Error(QString::fromUtf8(e.what()));
    }
    for (tsql::CompiledProcedure& p : objects.procedures)
        build->procedures.push_back(scriptProcedure(std::make_shared<const tsql::CompiledProcedure>(std::move(p))));
    return build;
}

// The server's own views, then the views of the SQL Server scripts (read
// from the scripts on the first connection of the process).
void createViews(sqlite3* db)
{
    for (const auto& [file, sql] : resources().views)
        exec(db, sql.constData(), file);
    std::lock_guard lock(scriptBuildMutex);
    if (scriptBuildData)
        exec(db, scriptBuildData->views.c_str(), QStringLiteral("the views of sqlserver/"));
    else
        scriptBuildData = compileScripts(db);
}

// Every procedure: the stand-ins of the hospital's own and the scripts' own
// (read once a connection has created its views).
std::vector<std::shared_ptr<const ProcedureDef>> allProcedures()
{
    std::vector<std::shared_ptr<const ProcedureDef>> all = resources().procedures;
    std::lock_guard lock(scriptBuildMutex);
    if (!scriptBuildData)
        throw db::Error(QStringLiteral("The procedures of sqlserver/ have not been read"));
    all.insert(all.end(), scriptBuildData->procedures.begin(), scriptBuildData->procedures.end());
    return all;
}

// The ten empty databases with their schema and views, built once per process;
// every in-memory server starts from a copy of these images.
struct MemoryTemplate {
    std::vector<std::pair<std::string, QByteArray>> images; // schema -> serialized database
    ServerCatalog catalog;
    std::unordered_map<std::string, std::string> columnChecks; // table key -> columnCheckSignature
};

// SQLite's memory statistics take a global mutex on every allocation and
// nothing here reads them; the setting must come before SQLite initialises
// (a later call is refused, harmlessly). Each connection is used by one thread
// at a time, so it needs no mutex of its own either.
int openSqlite(const char* path, sqlite3** db)
{
    static const bool configured = (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0), true);
    (void)configured;
    return sqlite3_open_v2(path, db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
}

const MemoryTemplate& memoryTemplate()
{
    static std::mutex m;
    static std::unique_ptr<MemoryTemplate> tpl;
    std::lock_guard lock(m);
    if (tpl)
        return *tpl;
    auto t = std::make_unique<MemoryTemplate>();
    static const tsql::RuntimeHooks hooks{
        [] { return QDateTime::currentDateTime().toString(kCanonicalFormat).toStdString(); },
        [] { return QSysInfo::machineHostName().toStdString(); }};
    sqlite3* db = nullptr;
    openSqlite(":memory:", &db);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
    tsql::registerRuntime(db, &hooks);
    tsql::registerScriptFunctions(db);
    registerColumnCheckFunctions(db);
    const ResourceData& res = resources();
    for (const QString& name : databaseNames()) {
        const std::string schema = schemaOf(name);
        attach(db, QStringLiteral(":memory:"), schema);
        if (const auto it = res.schema.find(name.toStdString()); it != res.schema.end())
            exec(db, it->second.constData(), QStringLiteral("schema/%1.sql").arg(name));
    }
    createViews(db);
    t->catalog.loadTablesAndViews(db);
    for (const auto& p : allProcedures())
        t->catalog.addProcedure(*p);
    for (const FunctionDef& f : res.functions)
        t->catalog.addFunction(f);
    // The column checks travel with the images, so that no in-memory server
    // has to create them again.
    for (const tsql::ObjectInfo* table : t->catalog.tables()) {
        const std::string triggers = columnCheckTriggers(*table, false);
        if (!triggers.empty())
            exec(db, triggers.c_str(), QStringLiteral("column checks of %1").arg(QString::fromStdString(table->name)));
        t->columnChecks[objectKey(table->database, table->name)] = columnCheckSignature(*table);
    }
    for (const QString& name : databaseNames()) {
        const std::string schema = schemaOf(name);
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(db, schema.c_str(), &size, 0);
        if (!bytes)
            throw db::Error(QStringLiteral("Cannot copy the empty %1 database").arg(name));
        t->images.emplace_back(schema, QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
        sqlite3_free(bytes);
    }
    tpl = std::move(t);
    return *tpl;
}

bool isDigits(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

int num(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "yyyy-mm-dd hh:mm:ss.fff" exactly; an invalid QDateTime otherwise.
QDateTime fromCanonical(const char* p, int n)
{
    if (n != 23 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':' || p[19] != '.')
        return {};
    if (!isDigits(p, 4) || !isDigits(p + 5, 2) || !isDigits(p + 8, 2) || !isDigits(p + 11, 2) || !isDigits(p + 14, 2)
        || !isDigits(p + 17, 2) || !isDigits(p + 20, 3))
        return {};
    const QDate date(num(p, 4), num(p + 5, 2), num(p + 8, 2));
    const QTime time(num(p + 11, 2), num(p + 14, 2), num(p + 17, 2), num(p + 20, 3));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

db::ColumnType columnType(tsql::SqlType t)
{
    switch (t) {
    case tsql::SqlType::Text: return db::ColumnType::Text;
    case tsql::SqlType::Int: return db::ColumnType::Integer;
    case tsql::SqlType::Decimal: return db::ColumnType::Decimal;
    case tsql::SqlType::Bit: return db::ColumnType::Bit;
    case tsql::SqlType::DateTime: return db::ColumnType::DateTime;
    default: return db::ColumnType::Unknown;
    }
}

db::ColumnType columnTypeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return db::ColumnType::Text;
    case QMetaType::LongLong: return db::ColumnType::Integer;
    case QMetaType::Double: return db::ColumnType::Decimal;
    case QMetaType::Bool: return db::ColumnType::Bit;
    case QMetaType::QDateTime: return db::ColumnType::DateTime;
    default: return db::ColumnType::Unknown;
    }
}

// A whole number that a qlonglong holds; the range is checked before any
// conversion, which is undefined for a larger value.
bool isWholeLongLong(double d)
{
    return std::fabs(d) < 9.2e18 && d == std::trunc(d);
}

// One result value, typed by what the column holds.
QVariant readValue(sqlite3_stmt* st, int i, tsql::SqlType type)
{
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return QVariant();
    auto textOf = [&] {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string_view(p ? p : "", size_t(sqlite3_column_bytes(st, i)));
    };
    auto qtext = [&] {
        const std::string_view t = textOf();
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    switch (type) {
    case tsql::SqlType::Text:
        return qtext();
    case tsql::SqlType::Int:
        if (storage == SQLITE_INTEGER)
            return qlonglong(sqlite3_column_int64(st, i));
        if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, i);
            // A fraction in an integer column is kept rather than silently cut.
            if (isWholeLongLong(d))
                return qlonglong(d);
            return d;
        }
        if (const auto v = tsql::parseNumber(textOf(), false); v && isWholeLongLong(*v))
            return qlonglong(*v);
        return qtext();
    case tsql::SqlType::Decimal:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(st, i);
        if (const auto v = tsql::parseNumber(textOf(), false))
            return *v;
        return qtext();
    case tsql::SqlType::Bit:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(st, i) != 0.0;
        {
            const QString t = qtext().trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double d = t.toDouble(&ok);
            return ok ? QVariant(d != 0.0) : QVariant(qtext());
        }
    case tsql::SqlType::DateTime:
        if (storage == SQLITE_TEXT) {
            const std::string_view t = textOf();
            if (QDateTime dt = fromCanonical(t.data(), int(t.size())); dt.isValid())
                return dt;
            if (const auto c = tsql::parseDateTime(t))
                return fromCanonical(c->data(), int(c->size()));
            return qtext();
        }
        break;
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: {
        const std::string_view t = textOf();
        if (QDateTime dt = fromCanonical(t.data(), int(t.size())); dt.isValid())
            return dt;
        return qtext();
    }
    }
}

bool isBlank(const char* p)
{
    if (!p)
        return true;
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';')
            return false;
    return true;
}

// Every write takes the writers' lock first: a write transaction on the
// server's own file (the connection's main database) that changes nothing.
const char* const kTakeWriterLock = "UPDATE main.tsql_writer SET n = n WHERE 0";

const QString kDoomedMessage = QStringLiteral(
    "The current transaction cannot be committed and cannot support operations that write to the log file. Roll back the transaction.");

} // namespace

void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    QByteArray text;
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDateTime:
        text = v.toDateTime().toString(kCanonicalFormat).toUtf8();
        break;
    case QMetaType::QDate:
        text = v.toDate().startOfDay().toString(kCanonicalFormat).toUtf8();
        break;
    default:
        text = v.toString().toUtf8();
    }
    sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

struct Server::Impl {
    Server* self = nullptr;
    ServerOptions options;
    QString folder; // empty in memory
    std::string hostName;
    tsql::RuntimeHooks hooks;
    sqlite3* db = nullptr;
    // A data folder's gate (kGateFileName), and the read that passes it.
    sqlite3* gate = nullptr;
    sqlite3_stmt* gatePass = nullptr;
    // The gate's file, and its time as a wait at the gate last saw it. While
    // this workstation holds the gate closed, `beating` says so: its open sets
    // the file's time anew as it goes (beat), at most every quarter second.
    std::filesystem::path gateFileName;
    std::filesystem::file_time_type gateSeen;
    bool beating = false;
    Clock::time_point lastBeat;

    ServerCatalog catalog;
    // The tables whose column checks exist, with what they check.
    std::unordered_map<std::string, std::string> columnChecks; // table key -> columnCheckSignature
    // Tables whose checks wait for the first statement that writes to them
    // ("schema.table" -> the table), and those whose checks this connection
    // made (temporary triggers, which a rollback undoes like any other change).
    std::unordered_map<std::string, const tsql::ObjectInfo*> pendingChecks;
    std::unordered_map<std::string, const tsql::ObjectInfo*> createdChecks;
    // The checked tables that the statements prepared since the last look
    // write to, and the checks made inside the transaction still open.
    std::vector<std::string> preparedWrites;
    std::vector<std::string> uncommittedChecks;
    // Counts the times checks went back to waiting; a cached statement
    // compares it with the count it last made its tables' checks at.
    unsigned checksGeneration = 0;
    std::unordered_map<std::string, std::shared_ptr<const ProcedureDef>> procedures;
    // Translations by current database, then by text: a hit costs one hash of
    // the text as the client sent it, no conversion.
    QHash<QString, QHash<QString, std::shared_ptr<const tsql::Translation>>> translations;
    int translationCount = 0;
    struct Prepared {
        sqlite3_stmt* st = nullptr;
        std::vector<std::string> writes; // the checked tables it writes to
        unsigned checksGeneration = 0;
    };
    std::unordered_map<std::string, Prepared> statements;

    QString currentDb = QStringLiteral("STATION");
    std::optional<QDateTime> fixedClock;

    // One statement from the client: the instant GETDATE() returns and the time-out.
    int depth = 0;
    int callDepth = 0;
    std::string statementNow;
    int timeoutSeconds = 0;
    bool deadlineArmed = false;
    bool timedOut = false;
    Clock::time_point deadline;
    Clock::time_point busySince; // when the current wait for a lock began

    bool inTxn = false;
    bool txnDoomed = false; // SQLite gave the transaction up; only a rollback ends it
    bool implicitTxn = false; // SET IMPLICIT_TRANSACTIONS ON
    // Whether a statement reads or writes a table, by its SQLite text: what
    // opens an implicit transaction.
    std::unordered_map<std::string, bool> tableStatements;

    long long count = 0;
    long long failAt = -1;
    QString failMessage;
    std::vector<std::pair<QString, QString>> failTexts;
    std::vector<std::pair<QString, int>> appLocksElsewhere;

    ~Impl()
    {
        for (auto& [sql, p] : statements)
            sqlite3_finalize(p.st);
        if (db)
            sqlite3_close_v2(db);
        sqlite3_finalize(gatePass);
        if (gate)
            sqlite3_close_v2(gate);
    }

    QDateTime now() const
    {
        if (fixedClock)
            return *fixedClock;
        return QDateTime::currentDateTime();
    }

    std::string nowText() const
    {
        const QDateTime t = now();
        const QDate date = t.date();
        const QTime time = t.time();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(), date.month(), date.day(),
                      time.hour(), time.minute(), time.second(), time.msec());
        return buf;
    }

    // GETDATE() gives one instant per statement, read when the statement first asks.
    const std::string& statementTime()
    {
        if (statementNow.empty())
            statementNow = nowText();
        return statementNow;
    }

    struct Scope {
        Impl& d;
        explicit Scope(Impl& impl) : d(impl)
        {
            if (d.depth++ == 0) {
                d.statementNow.clear();
                d.timedOut = false;
                d.deadlineArmed = d.timeoutSeconds > 0;
                if (d.deadlineArmed)
                    d.deadline = Clock::now() + std::chrono::seconds(d.timeoutSeconds);
            }
        }
        ~Scope()
        {
            if (--d.depth == 0) {
                d.statementNow.clear();
                d.deadlineArmed = false;
            }
        }
    };

    static int onProgress(void* p)
    {
        auto* d = static_cast<Impl*>(p);
        d->beat();
        if (d->deadlineArmed && Clock::now() > d->deadline) {
            d->timedOut = true;
            return 1;
        }
        return 0;
    }

    // Another workstation holds a lock this statement needs: wait for it as
    // long as the command time-out allows (the busy time-out when the client
    // set none), then give up with SQL Server's message.
    static int onBusy(void* p, int count)
    {
        auto* d = static_cast<Impl*>(p);
        const Clock::time_point now = Clock::now();
        if (count == 0)
            d->busySince = now;
        const Clock::time_point giveUp =
            d->deadlineArmed ? d->deadline : d->busySince + std::chrono::milliseconds(d->options.busyTimeoutMs);
        if (now >= giveUp)
            return 0;
        static constexpr int kPauseMs[] = {1, 1, 2, 2, 5, 5, 10};
        const auto pause = std::chrono::milliseconds(kPauseMs[std::min<size_t>(size_t(count), std::size(kPauseMs) - 1)]);
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, giveUp - now));
        return 1;
    }

    // The sign to the workstations waiting at the gate that this one's open
    // goes on (a new folder takes long to build on a slow machine): they give
    // up only when the gate's time stood still for their busy time-out, so a
    // slow open is waited for and a stopped one is not.
    void beat()
    {
        if (!beating)
            return;
        const Clock::time_point now = Clock::now();
        if (now - lastBeat < std::chrono::milliseconds(std::clamp(options.busyTimeoutMs / 4, 1, 250)))
            return;
        lastBeat = now;
        std::error_code ignored; // a beat that fails only shortens the others' wait
        std::filesystem::last_write_time(gateFileName, std::filesystem::file_time_type::clock::now(), ignored);
    }

    static int onStatement(unsigned, void* p, void*, void*)
    {
        static_cast<Impl*>(p)->beat();
        return 0;
    }

    // Waiting at the gate: as onBusy, with the wait starting again whenever
    // the workstation that holds it closed gives its sign.
    static int onGateBusy(void* p, int count)
    {
        auto* d = static_cast<Impl*>(p);
        std::error_code ec;
        const std::filesystem::file_time_type seen = std::filesystem::last_write_time(d->gateFileName, ec);
        if (count > 0 && seen != d->gateSeen)
            d->busySince = Clock::now();
        d->gateSeen = seen;
        return onBusy(p, count);
    }

    bool touchesTable(const std::string& sql)
    {
        if (const auto it = tableStatements.find(sql); it != tableStatements.end())
            return it->second;
        // The statement's program opens a cursor on a table (a view is read
        // through its tables) or clears one.
        bool touches = false;
        sqlite3_stmt* st = nullptr;
        const std::string explain = "EXPLAIN " + sql;
        if (sqlite3_prepare_v2(db, explain.c_str(), int(explain.size()), &st, nullptr) == SQLITE_OK && st) {
            while (!touches && sqlite3_step(st) == SQLITE_ROW) {
                const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                const std::string_view code = op ? op : "";
                touches = code == "OpenRead" || code == "OpenWrite" || code == "Clear";
            }
        }
        sqlite3_finalize(st);
        if (tableStatements.size() >= 2000)
            tableStatements.clear();
        tableStatements.emplace(sql, touches);
        return touches;
    }

    // In implicit-transaction mode, the statement `sql` is about to run:
    // where it reads or writes a table, the session's transaction opens.
    void openImplicitTransactionFor(const std::string& sql)
    {
        if (implicitTxn && !inTxn && touchesTable(sql))
            openImplicitTransaction();
    }

    void openImplicitTransaction()
    {
        if (!implicitTxn || inTxn)
            return;
        if (sqlite3_get_autocommit(db))
            beginWrite();
        inTxn = true;
        txnDoomed = false;
    }

    void noteTransactionLoss()
    {
        if (inTxn && !txnDoomed && sqlite3_get_autocommit(db))
            txnDoomed = true;
    }

    QString errorText(int rc, const char* message = nullptr) const
    {
        const int primary = rc & 0xff;
        if (primary == SQLITE_INTERRUPT && timedOut)
            return QStringLiteral("Query timeout expired");
        if (primary == SQLITE_BUSY)
            return kLockTimeoutMessage;
        // A write that cannot reach its files: say which are gone.
        if (!folder.isEmpty() && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
            const QString gone = unreachableFilesMessage(folder);
            if (!gone.isEmpty())
                return gone;
            if (rc == SQLITE_READONLY_DBMOVED)
                return QStringLiteral("The database files in the data folder \"%1\" were moved or replaced while the program "
                                      "was running. The change was not saved.")
                    .arg(QDir::toNativeSeparators(folder));
        }
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        if (!folder.isEmpty() && primary == SQLITE_FULL)
            return diskFullMessage(folder, text, true);
        // A damaged or read-only file: say which.
        if (!folder.isEmpty() && (primary == SQLITE_READONLY || primary == SQLITE_CORRUPT)) {
            const QString named = fileFaultMessage(db, folder, rc, text);
            if (!named.isEmpty())
                return named;
        }
        return text;
    }

    [[noreturn]] void fail(int rc)
    {
        const QString msg = errorText(rc);
        noteTransactionLoss();
        throw db::Error(msg, rc);
    }

    void run(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            fail(rc);
    }

    // Switching a file's journal mode can report "database is locked" at once,
    // without the busy handler, while another workstation has the file open in
    // write-ahead-log mode (a folder of an earlier version being taken over).
    void runRetryingWhenBusy(const std::string& sql)
    {
        const auto giveUp = Clock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
        for (;;) {
            const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return;
            if ((rc & 0xff) != SQLITE_BUSY || Clock::now() > giveUp)
                fail(rc);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // On the way to the writers' lock, a write passes the gate of a data
    // folder: a moment's read of it, which waits while a workstation opening
    // the folder holds it closed.
    void passGate()
    {
        if (!gate)
            return;
        if (!gatePass && sqlite3_prepare_v3(gate, "SELECT count(*) FROM sqlite_master", -1, SQLITE_PREPARE_PERSISTENT,
                                            &gatePass, nullptr)
                != SQLITE_OK)
            throw db::Error(QString::fromUtf8(sqlite3_errmsg(gate)), sqlite3_extended_errcode(gate));
        int rc;
        while ((rc = sqlite3_step(gatePass)) == SQLITE_ROW) {
        }
        sqlite3_reset(gatePass);
        if (rc != SQLITE_DONE)
            throw db::Error((rc & 0xff) == SQLITE_BUSY ? kLockTimeoutMessage : QString::fromUtf8(sqlite3_errmsg(gate)), rc);
    }

    // A write transaction: BEGIN, then the writers' lock. The files written
    // join it as the statements reach them, and COMMIT writes them together.
    void beginWrite()
    {
        passGate();
        run("BEGIN");
        try {
            runText(kTakeWriterLock, nullptr, nullptr);
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Runs `work` as one write transaction, or within the transaction already
    // open. Holding the writers' lock, it may also read several files from
    // statement to statement: no other workstation can be committing then,
    // so the reads cannot deadlock with a commit.
    template <typename Work> void inWriteTransaction(Work&& work)
    {
        if (!sqlite3_get_autocommit(db)) {
            work();
            return;
        }
        beginWrite();
        try {
            work();
            run("COMMIT");
        } catch (...) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // One statement outside a client's transaction, as its own write
    // transaction. The checks of the tables it writes to come first, in a
    // transaction of their own, so that its refusal cannot undo them.
    db::ResultSet runWrite(const std::string& sql, const std::vector<tsql::ColumnInfo>* cols)
    {
        if (sqlite3_get_autocommit(db) && !pendingChecks.empty())
            cachedStatement(sql);
        db::ResultSet r;
        inWriteTransaction([&] { r = runText(sql, cols, nullptr); });
        return r;
    }

    void clearStatementCache()
    {
        for (auto& [sql, p] : statements)
            sqlite3_finalize(p.st);
        statements.clear();
    }

    // Steps `st` to its end; a statement with columns fills `out`, any other
    // reports the rows it changed.
    db::ResultSet step(sqlite3_stmt* st, const std::vector<tsql::ColumnInfo>* cols)
    {
        struct Reset {
            sqlite3_stmt* s;
            ~Reset()
            {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{st};
        db::ResultSet out;
        const int n = sqlite3_column_count(st);
        std::vector<tsql::SqlType> types(size_t(n), tsql::SqlType::Unknown);
        if (n > 0) {
            out.hasRows = true;
            out.columns.resize(size_t(n));
            const bool named = cols && int(cols->size()) == n;
            for (int i = 0; i < n; ++i) {
                if (named) {
                    out.columns[i].name = QString::fromStdString((*cols)[i].name);
                    types[i] = (*cols)[i].type;
                } else {
                    out.columns[i].name = QString::fromUtf8(sqlite3_column_name(st, i));
                }
                if (types[i] == tsql::SqlType::Unknown || types[i] == tsql::SqlType::Null)
                    if (const char* decl = sqlite3_column_decltype(st, i))
                        types[i] = tsql::typeFromDeclaration(decl);
                out.columns[i].type = columnType(types[i]);
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (n == 0)
                continue;
            db::Row row(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                row[i] = readValue(st, i, types[i]);
            out.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        if (n == 0)
            out.recordsAffected = sqlite3_changes64(db);
        // Columns of unknown type take the type of their first value.
        for (int i = 0; i < n; ++i) {
            if (out.columns[i].type != db::ColumnType::Unknown)
                continue;
            for (const db::Row& r : out.rows)
                if (!r[i].isNull()) {
                    out.columns[i].type = columnTypeOfValue(r[i]);
                    break;
                }
        }
        return out;
    }

    static void bindAll(sqlite3_stmt* st, const std::vector<QVariant>* args)
    {
        if (!args)
            return;
        const int n = std::min(sqlite3_bind_parameter_count(st), int(args->size()));
        for (int i = 0; i < n; ++i)
            bindValue(st, i + 1, (*args)[size_t(i)]);
    }

    // Runs every statement of `sql`. The result is the last one with columns;
    // without any, the rows the last statement changed.
    db::ResultSet runText(const std::string& sql, const std::vector<tsql::ColumnInfo>* cols,
                          const std::vector<QVariant>* args)
    {
        if (sqlite3_stmt* st = cachedStatement(sql)) {
            bindAll(st, args);
            return step(st, cols);
        }
        // Several statements: run them in order without caching.
        const char* tail = nullptr;
        sqlite3_stmt* st = nullptr;
        preparedWrites.clear();
        int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, &tail);
        if (rc != SQLITE_OK)
            fail(rc);
        createChecksOfPrepared();
        db::ResultSet result;
        for (;;) {
            if (st) {
                std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(st, &sqlite3_finalize);
                bindAll(st, args);
                db::ResultSet r = step(st, cols);
                if (r.hasRows)
                    result = std::move(r);
                else if (!result.hasRows)
                    result.recordsAffected = r.recordsAffected;
            }
            if (isBlank(tail))
                break;
            const char* next = tail;
            preparedWrites.clear();
            rc = sqlite3_prepare_v2(db, next, -1, &st, &tail);
            if (rc != SQLITE_OK)
                fail(rc);
            createChecksOfPrepared();
        }
        return result;
    }

    // The prepared statement of a text of one statement, kept for the next
    // time, with the checks of the tables it writes to in place; nullptr for
    // a text of several statements.
    sqlite3_stmt* cachedStatement(const std::string& sql)
    {
        if (auto it = statements.find(sql); it != statements.end()) {
            if (it->second.checksGeneration == checksGeneration)
                return it->second.st;
            // Checks went back to waiting since: those of its tables come again.
            const std::vector<std::string> writes = it->second.writes;
            createChecks(writes); // may change the cache
            it = statements.find(sql);
            if (it != statements.end()) {
                it->second.checksGeneration = checksGeneration;
                return it->second.st;
            }
        }
        const char* tail = nullptr;
        sqlite3_stmt* st = nullptr;
        preparedWrites.clear();
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK)
            fail(rc);
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(st, &sqlite3_finalize);
        if (!st || !isBlank(tail))
            return nullptr;
        std::vector<std::string> writes = std::move(preparedWrites);
        preparedWrites.clear();
        // A statement prepared before its table's triggers existed is prepared
        // again by SQLite at its first step, with them.
        createChecks(writes);
        if (statements.size() >= 2000)
            clearStatementCache();
        statements.emplace(sql, Prepared{owned.release(), std::move(writes), checksGeneration});
        return st;
    }

    std::shared_ptr<const tsql::Translation> translate(const QString& text)
    {
        auto& forDb = translations[currentDb];
        if (const auto it = forDb.constFind(text); it != forDb.constEnd())
            return *it;
        std::shared_ptr<const tsql::Translation> t;
        try {
            t = std::make_shared<const tsql::Translation>(
                tsql::translate(text.toStdString(), catalog, currentDb.toStdString()));
        } catch (const tsql::Error& e) {
            throw db::Error(QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
            // Whatever the front end trips over is still the statement's error, not the program's end.
            throw db::Error(QString::fromUtf8(e.what()));
        }
        if (++translationCount > 4096) {
            // Texts with spliced values are endless; keep the cache bounded.
            translations.clear();
            translationCount = 1;
        }
        translations[currentDb].insert(text, t);
        return t;
    }

    void countStatement(const QString& text)
    {
        ++count;
        if (failAt == count) {
            failAt = -1;
            throw db::Error(failMessage);
        }
        for (const auto& [fragment, message] : failTexts)
            if (text.contains(fragment, Qt::CaseInsensitive))
                throw db::Error(message);
    }

    void refuseWriteWhenDoomed() const
    {
        if (txnDoomed)
            throw db::Error(kDoomedMessage);
    }

    const ProcedureDef& procedure(const QString& database, const QString& name) const
    {
        const auto it = procedures.find(objectKey(database.toStdString(), name.toStdString()));
        if (it == procedures.end())
            throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
        return *it->second;
    }

    // Binds the arguments to the declared parameters: defaults for the
    // missing trailing ones, SQL Server's errors for too many or too few.
    template <typename Arg, typename Convert>
    std::vector<QVariant> bindArguments(const ProcedureDef& p, const std::vector<Arg>& args, Convert&& convert) const
    {
        if (args.size() > p.params.size())
            throw db::Error(QStringLiteral("Procedure or function '%1' has too many arguments specified.").arg(p.name));
        std::vector<QVariant> out;
        out.reserve(p.params.size());
        for (size_t i = 0; i < p.params.size(); ++i) {
            const ParamSpec& param = p.params[i];
            if (i < args.size())
                out.push_back(convert(args[i], param));
            else if (param.declared.defaultValue)
                out.push_back(convertValue(*param.declared.defaultValue, param));
            else
                throw db::Error(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                    .arg(p.name, param.declared.name));
        }
        return out;
    }

    db::ResultSet runBody(const ProcedureDef& p, const std::vector<QVariant>& args)
    {
        if (p.native)
            return p.native(*self, args);
        db::ResultSet result;
        for (const std::string& s : p.statements) {
            db::ResultSet r = runText(s, nullptr, &args);
            if (r.hasRows)
                result = std::move(r);
            else if (!result.hasRows)
                result.recordsAffected = r.recordsAffected;
        }
        return result;
    }

    // Runs a procedure body as one unit: an error that ends it undoes all of
    // it; a script procedure that went on past a failed statement keeps the rest.
    db::ResultSet call(const ProcedureDef& p, const std::vector<QVariant>& args)
    {
        if (p.writes)
            refuseWriteWhenDoomed();
        // A body that is not read from the scripts reads or writes a table at
        // its first statement: in implicit mode that opens the transaction.
        if (!p.script)
            openImplicitTransaction();
        const bool sessionTransaction = inTxn;
        const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
        // A body that only reads runs each statement on its own, as SQL
        // Server's read-committed reads do: holding a file's read lock from one
        // statement to the next could make a writer committing several files
        // and this reader wait for each other.
        if (ownTransaction && !p.writes)
            return runBody(p, args);
        // As for a client's statement, the checks of the tables the body
        // writes to come before its transaction.
        if (ownTransaction && !pendingChecks.empty())
            for (const std::string& s : p.statements)
                try {
                    cachedStatement(s);
                } catch (const db::Error&) {
                    // The body's own run reports it, in its transaction.
                }
        const std::string savepoint = "tsql_call_" + std::to_string(++callDepth);
        struct Depth {
            int& n;
            ~Depth() { --n; }
        } depthGuard{callDepth};
        if (ownTransaction)
            beginWrite();
        else
            run(("SAVEPOINT " + savepoint).c_str());
        try {
            db::ResultSet result = runBody(p, args);
            // A body that opened the session's implicit transaction leaves it
            // open to the client's commit or rollback.
            if (ownTransaction && !(inTxn && !sessionTransaction))
                run("COMMIT");
            else if (!ownTransaction)
                run(("RELEASE " + savepoint).c_str());
            return result;
        } catch (const CompletedWithError&) {
            // The body went on past a statement that failed: what it did stands.
            if (ownTransaction)
                run("COMMIT");
            else
                run(("RELEASE " + savepoint).c_str());
            throw;
        } catch (const TransactionAborted&) {
            undoCall(ownTransaction, savepoint, sessionTransaction);
            if (inTxn)
                txnDoomed = true;
            throw;
        } catch (const db::Error&) {
            undoCall(ownTransaction, savepoint, sessionTransaction);
            throw;
        } catch (const std::exception& e) {
            // A native body's own failure reaches the client as a server error.
            undoCall(ownTransaction, savepoint, sessionTransaction);
            throw db::Error(QString::fromUtf8(e.what()));
        }
    }

    void undoCall(bool ownTransaction, const std::string& savepoint, bool sessionTransaction)
    {
        // An implicit transaction the body opened goes with the call's undoing.
        if (ownTransaction && !sessionTransaction)
            inTxn = false;
        if (!sqlite3_get_autocommit(db)) {
            if (ownTransaction) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                sqlite3_exec(db, ("ROLLBACK TO " + savepoint).c_str(), nullptr, nullptr, nullptr);
                sqlite3_exec(db, ("RELEASE " + savepoint).c_str(), nullptr, nullptr, nullptr);
                // It may have undone checks made since the savepoint.
                uncommittedChecksUndone();
            }
        }
        noteTransactionLoss();
    }

    void addProcedure(std::shared_ptr<const ProcedureDef> p);

    void createParameterTable()
    {
        run("CREATE TEMP TABLE tsql_parameters(SPECIFIC_CATALOG varchar(128) COLLATE TSQL, SPECIFIC_NAME varchar(128) COLLATE TSQL, "
            "PARAMETER_NAME varchar(128) COLLATE TSQL, ORDINAL_POSITION int, DATA_TYPE varchar(128) COLLATE TSQL)");
    }

    void insertParameters(const QString& database, const QString& name, const std::vector<ParamSpec>& params,
                          const QString& returns = {})
    {
        const std::string sql = "INSERT INTO temp.tsql_parameters VALUES (?1, ?2, ?3, ?4, ?5)";
        auto add = [&](const QString& param, int ordinal, const QString& type) {
            const std::vector<QVariant> row{database, name, param, ordinal, type};
            runText(sql, nullptr, &row);
        };
        auto baseType = [](const QString& declared) { return declared.section(u'(', 0, 0).trimmed().toLower(); };
        if (!returns.isEmpty())
            add(QString(), 0, baseType(returns));
        for (size_t i = 0; i < params.size(); ++i)
            add(params[i].declared.name, int(i + 1), baseType(params[i].declared.declaredType));
    }

    void registerResources()
    {
        const ResourceData& res = resources();
        const std::vector<std::shared_ptr<const ProcedureDef>> all = allProcedures();
        for (const auto& p : all)
            procedures[objectKey(p->database.toStdString(), p->name.toStdString())] = p;
        createParameterTable();
        run("BEGIN");
        try {
            for (const auto& p : all)
                insertParameters(p->database, p->name, p->params);
            for (const FunctionDef& f : res.functions)
                insertParameters(f.database, f.name, f.params, f.returns);
            run("COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // The connection: its main database is the server's own file in a data
    // folder (SQLite commits several attached files together only when the
    // main database is a file), or memory.
    void openConnection(const QString& mainFile)
    {
        const QByteArray path = mainFile.toUtf8();
        if (openSqlite(path.constData(), &db) != SQLITE_OK)
            throw db::Error(QStringLiteral("Cannot open the embedded server: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        tsql::registerRuntime(db, &hooks);
        tsql::registerScriptFunctions(db);
        registerColumnCheckFunctions(db);
        sqlite3_set_authorizer(db, &Impl::writesTo, this);
        sqlite3_rollback_hook(db, &Impl::onRollback, this);
        sqlite3_busy_handler(db, &Impl::onBusy, this);
        sqlite3_progress_handler(db, 1000, &Impl::onProgress, this);
    }

    void openInMemory()
    {
        openConnection(QStringLiteral(":memory:"));
        run("CREATE TABLE main.tsql_writer(n)");
        const MemoryTemplate& tpl = memoryTemplate();
        for (const auto& [schema, image] : tpl.images) {
            attach(db, QStringLiteral(":memory:"), schema);
            auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
            if (!bytes)
                throw db::Error(QStringLiteral("Out of memory"));
            std::memcpy(bytes, image.constData(), size_t(image.size()));
            if (sqlite3_deserialize(db, schema.c_str(), bytes, image.size(), image.size(),
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
                != SQLITE_OK)
                throwSqlite(db, QStringLiteral("Cannot create the %1 database").arg(QString::fromStdString(schema)));
        }
        createViews(db);
        catalog = tpl.catalog;
        columnChecks = tpl.columnChecks;
    }

    // Holds the write lock of the server's file of a data folder while one
    // workstation opens the folder, so that two opening a new folder at once
    // create it only once, and none finds another's files half made. Its own
    // connection: the server's connection cannot attach files inside a
    // transaction.
    class OpenLock {
    public:
        OpenLock(Impl& d, const QString& serverFile, int timeoutMs) : d_(d), timeout_(timeoutMs)
        {
            const QByteArray path = serverFile.toUtf8();
            if (openSqlite(path.constData(), &db_) != SQLITE_OK)
                fail(serverFile);
            sqlite3_busy_handler(db_, &OpenLock::onBusy, this);
            // A new server file gets its one table: the row-less table whose
            // lock every write takes.
            exec("BEGIN IMMEDIATE", serverFile);
            exec("CREATE TABLE IF NOT EXISTS tsql_writer(n)", serverFile);
            exec("COMMIT", serverFile);
            exec("BEGIN IMMEDIATE", serverFile);
        }
        ~OpenLock()
        {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db_);
        }
        OpenLock(const OpenLock&) = delete;
        OpenLock& operator=(const OpenLock&) = delete;

    private:
        // Waiting for the writers' lock is part of the open the gate's others
        // wait for: it beats.
        static int onBusy(void* p, int count)
        {
            auto* lock = static_cast<OpenLock*>(p);
            lock->d_.beat();
            const Clock::time_point now = Clock::now();
            if (count == 0)
                lock->giveUp_ = now + lock->timeout_;
            if (now >= lock->giveUp_)
                return 0;
            std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(5), lock->giveUp_ - now));
            return 1;
        }
        void exec(const char* sql, const QString& serverFile)
        {
            if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(serverFile);
        }
        // Called only while the lock is being made: its destructor will not
        // run, so the connection (and its file) is closed here.
        [[noreturn]] void fail(const QString& serverFile)
        {
            const db::Error error = failure(serverFile);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw error;
        }
        db::Error failure(const QString& serverFile) const
        {
            const int rc = sqlite3_extended_errcode(db_);
            const QString file = QDir::toNativeSeparators(serverFile);
            // Past the gate no other workstation is opening the folder: the
            // writers' lock is held by one that saves.
            if ((rc & 0xff) == SQLITE_BUSY)
                return db::Error(QStringLiteral("The data folder is being saved to by another workstation (%1 is locked). %2")
                                     .arg(file, kLockTimeoutMessage), rc);
            if ((rc & 0xff) == SQLITE_NOTADB)
                return db::Error(QStringLiteral("The file \"%1\" is not the embedded server's own file: it is not an SQLite "
                                                "database file. Move it out of the data folder, or choose another data folder.")
                                     .arg(file), rc);
            if ((rc & 0xff) == SQLITE_CORRUPT)
                return db::Error(damagedServerFileMessage(serverFile, QStringLiteral("is damaged (%1)").arg(
                                                                          QString::fromUtf8(sqlite3_errmsg(db_)))),
                                 rc);
            return db::Error(QStringLiteral("Cannot open \"%1\": %2").arg(file, QString::fromUtf8(sqlite3_errmsg(db_))), rc);
        }
        Impl& d_;
        std::chrono::milliseconds timeout_;
        Clock::time_point giveUp_;
        sqlite3* db_ = nullptr;
    };

    // A file of an existing folder must hold its database: an SQLite file
    // with that database's tables. Reading it also rolls back what a
    // workstation that stopped in the middle of a save had half written.
    void checkHoldsDatabase(const QString& name)
    {
        const std::string schema = schemaOf(name);
        const QString file = databaseFile(folder, name);
        std::vector<std::string> tables;
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'table'";
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        rc = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
        sqlite3_finalize(st);
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw FolderRefused(foreignFileMessage(file, name, QStringLiteral("it is not an SQLite database file")), rc);
        // A file cut short, or a page of its catalogue overwritten.
        if ((rc & 0xff) == SQLITE_CORRUPT)
            throw FolderRefused(damagedFileMessage(file, QString::fromUtf8(sqlite3_errstr(rc))), rc);
        if (rc != SQLITE_OK)
            fail(rc);
        const auto known = resources().tables.find(name.toStdString());
        if (known != resources().tables.end())
            for (const std::string& t : tables)
                if (std::any_of(known->second.begin(), known->second.end(), [&](const QString& k) {
                        return k.compare(QString::fromStdString(t), Qt::CaseInsensitive) == 0;
                    }))
                    return;
        throw FolderRefused(foreignFileMessage(file, name, QStringLiteral("it holds none of the %1 database's tables").arg(name)));
    }

    // A folder made by an earlier version lacks the columns added to the
    // schema since: they are added as it opens, under the writers' lock (the
    // open's), all in one transaction. Nullable columns only, as the schema
    // adds them, so that the rows already there stay valid; then the plain
    // indexes added since.
    void addMissingColumns()
    {
        std::string alter;
        for (const QString& name : databaseNames()) {
            const auto wanted = resources().columns.find(name.toStdString());
            if (wanted == resources().columns.end())
                continue;
            const std::string schema = schemaOf(name);
            std::unordered_set<std::string> present; // "table.column", lower case
            const std::string sql = "SELECT lower(m.name) || '.' || lower(c.name) FROM \"" + schema
                                    + "\".sqlite_master AS m, pragma_table_info(m.name, '" + schema
                                    + "') AS c WHERE m.type = 'table'";
            for (const db::Row& row : runText(sql, nullptr, nullptr).rows)
                present.insert(row[0].toString().toStdString());
            std::unordered_set<std::string> tables;
            for (const std::string& key : present)
                tables.insert(key.substr(0, key.find('.')));
            for (const SchemaColumn& c : wanted->second) {
                const std::string table = c.table.toLower().toStdString();
                // A table the folder lacks altogether is not this upgrade's.
                if (tables.contains(table) && !present.contains(table + '.' + c.name.toLower().toStdString()))
                    alter += "ALTER TABLE \"" + schema + "\".\"" + c.table.toStdString() + "\" ADD COLUMN "
                             + c.definition.toStdString() + ";\n";
            }
        }
        alter += missingIndexes();
        if (alter.empty())
            return;
        run("BEGIN");
        try {
            exec(db, alter.c_str(), QStringLiteral("adding the schema's new columns"));
            run("COMMIT");
        } catch (...) {
            clearStatementCache();
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // The plain indexes added to the schema since, on the tables the folder has.
    std::string missingIndexes()
    {
        std::string create;
        for (const QString& name : databaseNames()) {
            const auto wanted = resources().indexes.find(name.toStdString());
            if (wanted == resources().indexes.end())
                continue;
            const std::string schema = schemaOf(name);
            std::unordered_set<std::string> tables, indexes; // lower case
            for (const db::Row& row : runText("SELECT lower(type), lower(name) FROM \"" + schema + "\".sqlite_master",
                                              nullptr, nullptr)
                                          .rows)
                (row[0].toString() == QLatin1String("table") ? tables : indexes).insert(row[1].toString().toStdString());
            for (const SchemaIndex& i : wanted->second)
                if (tables.contains(i.table.toLower().toStdString()) && !indexes.contains(i.name.toLower().toStdString()))
                    create += "CREATE INDEX \"" + schema + "\".\"" + i.name.toStdString() + "\" ON \""
                              + i.table.toStdString() + "\" (" + i.columns.toStdString() + ");\n";
        }
        return create;
    }

    void openFolder()
    {
        if (!QDir().mkpath(folder))
            throw db::Error(QStringLiteral("Cannot create the data folder %1").arg(folder));
        const QString serverFile = QDir(folder).filePath(QString::fromLatin1(kServerFileName));
        // Creating a folder starts with the server's file. Without it, no
        // workstation is creating this folder now: a missing or empty database
        // file is reported before anything is written, the server's file
        // included; and if a foreign file turns up later, the server's file
        // made for this folder of an earlier version goes again.
        const bool takingOver = !QFileInfo::exists(serverFile) && holdsDatabaseFiles(folder);
        const QString gateFile = QDir(folder).filePath(QString::fromLatin1(kGateFileName));
        const bool newGate = !QFileInfo::exists(gateFile);
        try {
            openFiles(serverFile, gateFile);
        } catch (const FolderRefused&) {
            if (takingOver) {
                clearStatementCache();
                sqlite3_close_v2(db);
                db = nullptr;
                QFile::remove(serverFile);
                if (newGate) {
                    sqlite3_finalize(gatePass);
                    gatePass = nullptr;
                    sqlite3_close_v2(gate);
                    gate = nullptr;
                    QFile::remove(gateFile);
                }
            }
            throw;
        } catch (const db::Error& e) {
            // Whichever file the open was writing when the disk ran full.
            if ((e.nativeCode() & 0xff) == SQLITE_FULL)
                throw db::Error(diskFullMessage(folder, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)), false),
                                e.nativeCode());
            throw;
        }
    }

    // Closes the gate for as long as this workstation opens the folder: the
    // writers already through finish, those after wait, and the open gets the
    // writers' lock in its turn however busy the others are.
    class ClosedGate {
    public:
        ClosedGate(Impl& d, const QString& gateFile) : d_(d), gate_(d.gate)
        {
            if (sqlite3_exec(gate_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                d_.beating = true;
                return;
            }
            const int rc = sqlite3_extended_errcode(gate_);
            const QString file = QDir::toNativeSeparators(gateFile);
            if ((rc & 0xff) == SQLITE_BUSY)
                throw db::Error(QStringLiteral("The data folder is being opened by another workstation (%1 is locked). %2")
                                    .arg(file, kLockTimeoutMessage), rc);
            if ((rc & 0xff) == SQLITE_READONLY) // every open writes the gate
                throw db::Error(readOnlyFolderMessage(QFileInfo(gateFile).absolutePath(),
                                                      QString::fromUtf8(sqlite3_errmsg(gate_))),
                                rc);
            if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
                throw db::Error(damagedServerFileMessage(gateFile, QStringLiteral("is damaged (%1)").arg(
                                                                        QString::fromUtf8(sqlite3_errmsg(gate_)))),
                                rc);
            throw db::Error(QStringLiteral("Cannot open \"%1\": %2").arg(file, QString::fromUtf8(sqlite3_errmsg(gate_))), rc);
        }
        ~ClosedGate()
        {
            d_.beating = false;
            if (d_.db)
                sqlite3_trace_v2(d_.db, 0, nullptr, nullptr);
            sqlite3_exec(gate_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        ClosedGate(const ClosedGate&) = delete;
        ClosedGate& operator=(const ClosedGate&) = delete;

    private:
        Impl& d_;
        sqlite3* gate_;
    };

    void openFiles(const QString& serverFile, const QString& gateFile)
    {
        const QByteArray gatePath = gateFile.toUtf8();
        if (openSqlite(gatePath.constData(), &gate) != SQLITE_OK)
            throw db::Error(QStringLiteral("Cannot open \"%1\": %2")
                                .arg(QDir::toNativeSeparators(gateFile), QString::fromUtf8(sqlite3_errmsg(gate))),
                            sqlite3_extended_errcode(gate));
        gateFileName = std::filesystem::path(QFile::encodeName(gateFile).toStdString());
        sqlite3_busy_handler(gate, &Impl::onGateBusy, this);
        // What the open needs of this process alone is ready before the gate
        // closes: the others wait as briefly as they can.
        const ResourceData& res = resources();
        const ClosedGate turn(*this, gateFile);
        openConnection(serverFile);
        // Each statement of the open beats (most are too short for the
        // progress handler to see).
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Impl::onStatement, this);
        // The server's file is never written by this connection: its lock is
        // all it serves, and without a journal of its own it does not make
        // every commit of a single database a commit of two.
        run("PRAGMA main.journal_mode = MEMORY");
        {
            OpenLock lock(*this, serverFile, options.busyTimeoutMs);
            const bool create = !holdsDatabaseFiles(folder);
            for (const QString& name : databaseNames()) {
                try {
                    attach(db, databaseFile(folder, name), schemaOf(name));
                } catch (const db::Error& e) {
                    if ((e.nativeCode() & 0xff) == SQLITE_NOTADB)
                        throw FolderRefused(foreignFileMessage(databaseFile(folder, name), name,
                                                           QStringLiteral("it is not an SQLite database file")),
                                        e.nativeCode());
                    // A file cut short (by a copy, or a disk that ran full) fails as it is attached.
                    if ((e.nativeCode() & 0xff) == SQLITE_CORRUPT)
                        throw FolderRefused(damagedFileMessage(databaseFile(folder, name),
                                                               QString::fromUtf8(sqlite3_errstr(e.nativeCode()))),
                                            e.nativeCode());
                    throw;
                }
            }
            for (const QString& name : databaseNames()) {
                if (!create)
                    checkHoldsDatabase(name);
                const std::string schema = schemaOf(name);
                // Rollback journals: SQLite commits a transaction that wrote
                // several of them through one super-journal, all or nothing
                // (write-ahead logs would commit each file on its own). FULL
                // keeps a commit whole through a power cut too.
                runRetryingWhenBusy("PRAGMA \"" + schema + "\".journal_mode = DELETE");
                run(("PRAGMA \"" + schema + "\".synchronous = FULL").c_str());
                // SQLite's default of 2 MB is too small to hold even the
                // indexes a patient list reads from a hospital's databases.
                // The patient register gets more: a name search reads the
                // stays of hundreds of patients, spread over its tables.
                run(("PRAGMA \"" + schema + "\".cache_size = "
                     + std::string(name == QLatin1String("PATIENT_DATA") ? "-16384" : "-8192"))
                        .c_str());
            }
            // Reading the files rolled back what stopped workstations left
            // half written; what else they left goes now.
            removeDeadJournals(folder);
            removeStaleSuperJournals(folder);
            if (!create)
                addMissingColumns();
            if (create) {
                // The schema and the demo hospital in one transaction: a new
                // folder is written whole or not at all.
                run("BEGIN");
                try {
                    for (const QString& name : databaseNames())
                        if (const auto it = res.schema.find(name.toStdString()); it != res.schema.end())
                            exec(db, it->second.constData(), QStringLiteral("schema/%1.sql").arg(name));
                    catalog.loadTablesAndViews(db);
                    ensureColumnChecks(true); // the demo's rows are checked as they go in
                    if (options.loadDemo) {
                        Scope scope(*this);
                        for (const auto& [file, sql] : res.demo)
                            exec(db, sql.constData(), QStringLiteral("demo/%1").arg(file));
                    }
                    run("COMMIT");
                } catch (...) {
                    clearStatementCache();
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                    // The files this open made stay empty: they go again, so
                    // that the next open creates the folder anew instead of
                    // refusing empty files.
                    for (const QString& name : databaseNames()) {
                        sqlite3_exec(db, ("DETACH DATABASE \"" + schemaOf(name) + "\"").c_str(), nullptr, nullptr, nullptr);
                        if (QFileInfo(databaseFile(folder, name)).size() == 0)
                            QFile::remove(databaseFile(folder, name));
                    }
                    throw;
                }
            }
        }
        // The views, the catalogue and the column checks read every file: in
        // one transaction, not one for each of their hundreds of statements.
        inWriteTransaction([&] {
            createViews(db);
            catalog.loadTablesAndViews(db);
            ensureColumnChecks();
        });
        for (const auto& p : allProcedures())
            catalog.addProcedure(*p);
        for (const FunctionDef& f : res.functions)
            catalog.addFunction(f);
    }

    // Makes each table's column checks match its columns: once when a data
    // folder opens (they are the connection's own), and after a script
    // created, changed or dropped tables. A table's checks are created when
    // a statement first writes to it (see writesTo), not all at the open:
    // hundreds of triggers compiled at every sign-on cost more than the rest
    // of the open together, and a workstation writes to a few dozen tables.
    // `now`: create them all at once (a script is about to write anywhere).
    void ensureColumnChecks(bool now = false)
    {
        std::unordered_set<std::string> present, temporary;
        auto collect = [&](const std::string& schema) {
            const db::ResultSet r =
                runText("SELECT name FROM \"" + schema + "\".sqlite_master WHERE type = 'trigger'", nullptr, nullptr);
            for (const db::Row& row : r.rows)
                if (const std::string name = row[0].toString().toStdString(); isColumnCheck(name)) {
                    present.insert(name);
                    if (schema == "temp")
                        temporary.insert(name);
                }
        };
        collect("temp");
        for (const QString& name : databaseNames())
            collect(schemaOf(name));
        std::string drops;
        std::unordered_map<std::string, std::string> checks;
        pendingChecks.clear();
        createdChecks.clear();
        for (const tsql::ObjectInfo* table : catalog.tables()) {
            const std::string key = objectKey(table->database, table->name);
            const std::string signature = columnCheckSignature(*table);
            const std::string name = columnCheckName(*table, true);
            const bool exists = present.contains(name);
            checks[key] = signature;
            const std::string written = checkKey(schemaOf(QString::fromStdString(table->database)), table->name);
            if (const auto it = columnChecks.find(key);
                it != columnChecks.end() && it->second == signature && exists == !signature.empty()) {
                if (temporary.contains(name))
                    createdChecks.emplace(written, table);
                continue;
            }
            if (exists || present.contains(columnCheckName(*table, false)))
                drops += dropColumnChecks(*table);
            if (!signature.empty())
                pendingChecks.emplace(written, table);
        }
        columnChecks = std::move(checks);
        std::erase_if(uncommittedChecks, [&](const std::string& key) { return !createdChecks.contains(key); });
        ++checksGeneration;
        if (!drops.empty()) {
            clearStatementCache(); // no prepared statement may hold on to the tables' old triggers
            inWriteTransaction([&] { exec(db, drops.c_str(), QStringLiteral("column checks")); });
        }
        if (now)
            createPendingChecks();
    }

    // "schema.table" in lower case, as the authorizer names a written table.
    static std::string checkKey(const std::string& schema, const std::string& table)
    {
        std::string key = schema + '.' + table;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

    // The authorizer sees every table a statement (or a trigger it fires)
    // inserts into or updates while the statement is prepared.
    static int writesTo(void* self, int action, const char* table, const char*, const char* schema, const char*)
    {
        auto* impl = static_cast<Impl*>(self);
        if ((action == SQLITE_INSERT || action == SQLITE_UPDATE) && table && schema
            && (!impl->pendingChecks.empty() || !impl->createdChecks.empty())) {
            std::string key = checkKey(schema, table);
            std::vector<std::string>& writes = impl->preparedWrites;
            if ((impl->pendingChecks.contains(key) || impl->createdChecks.contains(key))
                && std::find(writes.begin(), writes.end(), key) == writes.end())
                writes.push_back(std::move(key));
        }
        return SQLITE_OK;
    }

    // A rollback undoes the checks made in its transaction: their tables wait
    // for their next write again. (Only the lists change here: SQLite allows
    // nothing else while it rolls back.)
    static void onRollback(void* self) { static_cast<Impl*>(self)->uncommittedChecksUndone(); }

    void uncommittedChecksUndone()
    {
        if (uncommittedChecks.empty())
            return;
        for (const std::string& key : uncommittedChecks)
            if (const auto it = createdChecks.find(key); it != createdChecks.end()) {
                pendingChecks.emplace(key, it->second);
                createdChecks.erase(it);
            }
        uncommittedChecks.clear();
        ++checksGeneration;
    }

    void createChecksOfPrepared()
    {
        const std::vector<std::string> writes = std::move(preparedWrites);
        preparedWrites.clear();
        createChecks(writes);
    }

    // Creates the checks of those of `tables` that still wait for them. Out
    // of a transaction, in one of their own; in one, a rollback undoes them
    // and they wait again (see onRollback). They are made only if missing:
    // a partial rollback leaves some of those it counts as undone.
    void createChecks(const std::vector<std::string>& tables)
    {
        if (tables.empty() || pendingChecks.empty())
            return;
        std::string sql;
        std::vector<std::string> made;
        for (const std::string& key : tables)
            if (const auto it = pendingChecks.find(key); it != pendingChecks.end()) {
                sql += columnCheckTriggers(*it->second, true);
                made.push_back(key);
            }
        if (sql.empty())
            return;
        const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
        if (ownTransaction)
            uncommittedChecks.clear(); // committed: a rollback would have taken them back already
        // Creating a trigger reads its table's database: under the writers' lock.
        inWriteTransaction([&] { exec(db, sql.c_str(), QStringLiteral("column checks")); });
        for (const std::string& key : made) {
            const auto it = pendingChecks.find(key);
            if (it == pendingChecks.end())
                continue;
            createdChecks.emplace(key, it->second);
            pendingChecks.erase(it);
            if (!ownTransaction)
                uncommittedChecks.push_back(key);
        }
    }

    // Every table's checks at once: a script is about to write anywhere.
    void createPendingChecks()
    {
        std::vector<std::string> all;
        all.reserve(pendingChecks.size());
        for (const auto& [key, table] : pendingChecks)
            all.push_back(key);
        createChecks(all);
    }
};

Server::Server(const ServerOptions& options) : d(std::make_unique<Impl>())
{
    d->self = this;
    d->options = options;
    d->hostName = (options.hostName.isEmpty() ? QSysInfo::machineHostName() : options.hostName).toStdString();
    d->hooks.now = [impl = d.get()] { return impl->depth > 0 ? impl->statementTime() : impl->nowText(); };
    d->hooks.hostName = [impl = d.get()] { return impl->hostName; };
    d->hooks.tranCount = [impl = d.get()] { return impl->inTxn ? 1 : 0; };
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
    try {
        Impl::Scope scope(*d);
        d->run("COMMIT");
    } catch (const db::Error&) {
        if (sqlite3_get_autocommit(d->db))
            d->inTxn = false;
        throw;
    }
    d->inTxn = false;
}

void Server::rollback()
{
    if (!d->inTxn)
        throw db::Error(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    d->inTxn = false;
    d->txnDoomed = false;
    if (!sqlite3_get_autocommit(d->db))
        d->run("ROLLBACK");
}

bool Server::inTransaction() const { return d->inTxn; }

void Server::setImplicitTransactions(bool on) { d->implicitTxn = on; }
int Server::transactionCount() const { return d->inTxn ? 1 : 0; }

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
    d->appLocksElsewhere.emplace_back(resource, result);
}

std::optional<int> Server::appLockHeldElsewhere(const QString& resource) const
{
    for (const auto& [held, result] : d->appLocksElsewhere)
        if (held == resource)
            return result;
    return std::nullopt;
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

void Server::Impl::addProcedure(std::shared_ptr<const ProcedureDef> p)
{
    const ProcedureDef& def = *p;
    procedures[objectKey(def.database.toStdString(), def.name.toStdString())] = p;
    catalog.addProcedure(def);
    translations.clear();
    const std::vector<QVariant> key{def.database, def.name};
    runText("DELETE FROM temp.tsql_parameters WHERE SPECIFIC_CATALOG = ?1 AND SPECIFIC_NAME = ?2", nullptr, &key);
    insertParameters(def.database, def.name, def.params);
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
    return d->runText(sqlite, columns, &args);
}

db::ResultSet Server::callProcedure(const QString& database, const QString& name,
                                    const std::vector<std::pair<QString, QVariant>>& args)
{
    const ProcedureDef& p = d->procedure(database, name);
    std::vector<QVariant> values(p.params.size());
    std::vector<bool> given(p.params.size(), false);
    for (const auto& [argName, value] : args) {
        size_t i = 0;
        while (i < p.params.size() && p.params[i].declared.name.compare(argName, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == p.params.size())
            throw db::Error(QStringLiteral("%1 is not a parameter for procedure %2.").arg(argName, p.name));
        values[i] = convertValue(value, p.params[i]);
        given[i] = true;
    }
    for (size_t i = 0; i < p.params.size(); ++i) {
        if (given[i])
            continue;
        if (!p.params[i].declared.defaultValue)
            throw db::Error(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                .arg(p.name, p.params[i].declared.name));
        values[i] = convertValue(*p.params[i].declared.defaultValue, p.params[i]);
    }
    return d->call(p, values);
}

} // namespace hospitaldb
