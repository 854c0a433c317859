#include "hospitaldb/server/Resources.h"
#include "hospitaldb/catalog/ColumnChecks.h"
#include "hospitaldb/catalog/ServerCatalog.h"
#include "hospitaldb/runner/ProgramRunner.h"
#include "hospitaldb/server/SqliteCalls.h"
#include "hospitaldb/storage/Databases.h"
#include "hospitaldb/storage/ReplacedIndexes.h"
#include "hospitaldb/storage/SchemaStamp.h"
#include "hospitaldb/storage/SqliteValues.h"
#include "hospitaldb/tsql/runtime/Runtime.h"
#include "db/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <mutex>

namespace hospitaldb {

namespace {

QByteArray readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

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
        std::string dropped;
        for (const QString& index : replacedIndexes(db))
            dropped += "DROP INDEX " + index.toStdString() + ";\n";
        r.declared[db.toStdString()] = declaredSchemaDigest(ddl, dropped);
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

} // namespace

const ResourceData& resources()
{
    static std::mutex m;
    static std::unique_ptr<ResourceData> data;
    std::lock_guard lock(m);
    if (!data)
        data = std::make_unique<ResourceData>(loadResources());
    return *data;
}

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The scripts in the order they are installed: (file name, text).
std::vector<std::pair<QString, QByteArray>> sqlServerScripts()
{
    std::vector<std::pair<QString, QByteArray>> out;
    // A test of the scripts themselves points the server at a changed copy.
    const QString folder = qEnvironmentVariable("NURSE_SQLSERVER_SCRIPTS");
    const QDir dir(folder.isEmpty() ? QStringLiteral(":/sqlserver") : folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("Cannot read the script %1").arg(f));
        out.emplace_back(f, file.readAll());
    }
    return out;
}

// The SQLite that creates a compiled view for one connection.
std::string scriptViewSql(const tsql::CompiledView& view)
{
    // A plain view: SQLite reads it into the query that names it, so a
    // correlated read of one line still takes the table's index (a union
    // with a typed arm would be read whole). The columns' types come from
    // the compiled view instead (ServerCatalog::setScriptViewColumns).
    return "CREATE TEMP VIEW " + quoteSqliteName(lower(view.database) + "$" + view.name) + " AS " + view.select + ";\n";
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
        build->procedures.push_back(programProcedure(std::make_shared<const tsql::CompiledProcedure>(std::move(p))));
    return build;
}

} // namespace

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

} // namespace hospitaldb
