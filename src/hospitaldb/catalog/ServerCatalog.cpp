#include "hospitaldb/catalog/ServerCatalog.h"
#include <mutex>
#include "db/Error.h"
#include "hospitaldb/procedures/Procedures.h"
#include "hospitaldb/storage/Databases.h"
#include <sqlite3.h>

namespace hospitaldb {

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Runs `sql` and calls `row` with each row's text columns.
template <typename F>
void eachRow(sqlite3* db, const std::string& sql, F&& row)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw db::Error(QStringLiteral("Reading the catalogue failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(st);
    const QString err = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw db::Error(QStringLiteral("Reading the catalogue failed: %1").arg(err));
}

std::string text(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string(p) : std::string();
}

std::vector<tsql::ColumnInfo> columnsOf(sqlite3* db, const std::string& schema, const std::string& table)
{
    std::vector<tsql::ColumnInfo> cols;
    eachRow(db, "PRAGMA " + quoteSqliteName(schema) + ".table_xinfo(" + quoteSqliteName(table) + ")", [&](sqlite3_stmt* st) {
        // column 6 ("hidden"): 1 for the hidden columns of virtual tables
        if (sqlite3_column_int(st, 6) == 1)
            return;
        const std::string declared = text(st, 2);
        cols.push_back({text(st, 1), tsql::typeFromDeclaration(declared), tsql::lengthFromDeclaration(declared),
                        tsql::numericLimitFromDeclaration(declared), tsql::paddedFromDeclaration(declared)});
    });
    return cols;
}

} // namespace

std::string quoteSqliteName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string ServerCatalog::database(std::string_view name) const
{
    const std::string u = upper(name);
    for (const QString& db : databaseNames())
        if (db.toStdString() == u)
            return u;
    return {};
}

const tsql::ObjectInfo* ServerCatalog::find(std::string_view database, std::string_view name) const
{
    const auto it = objects_.find(objectKey(database, name));
    return it == objects_.end() ? nullptr : &it->second;
}

std::vector<const tsql::ObjectInfo*> ServerCatalog::tables() const
{
    std::vector<const tsql::ObjectInfo*> out;
    for (const auto& [key, info] : objects_)
        if (info.kind == tsql::ObjectInfo::Kind::Table)
            out.push_back(&info);
    return out;
}

void ServerCatalog::add(tsql::ObjectInfo info)
{
    std::string key = objectKey(info.database, info.name);
    objects_.insert_or_assign(std::move(key), std::move(info));
}

namespace {
std::mutex scriptViewsMutex;
std::unordered_map<std::string, std::vector<tsql::ColumnInfo>>& scriptViews()
{
    static std::unordered_map<std::string, std::vector<tsql::ColumnInfo>> views;
    return views;
}
} // namespace

void ServerCatalog::setScriptViewColumns(const std::string& key, std::vector<tsql::ColumnInfo> columns)
{
    std::lock_guard lock(scriptViewsMutex);
    scriptViews()[key] = std::move(columns);
}

void ServerCatalog::loadTablesAndViews(sqlite3* db)
{
    std::erase_if(objects_, [](const auto& kv) {
        return kv.second.kind == tsql::ObjectInfo::Kind::Table || kv.second.kind == tsql::ObjectInfo::Kind::View;
    });
    for (const QString& dbName : databaseNames()) {
        const std::string canonical = dbName.toStdString();
        const std::string schema = lower(canonical);
        std::vector<std::string> tables;
        eachRow(db, "SELECT name FROM " + quoteSqliteName(schema) + ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                [&](sqlite3_stmt* st) { tables.push_back(text(st, 0)); });
        for (const std::string& t : tables) {
            tsql::ObjectInfo info;
            info.kind = tsql::ObjectInfo::Kind::Table;
            info.database = canonical;
            info.name = t;
            info.sqliteName = quoteSqliteName(schema) + "." + quoteSqliteName(t);
            info.columns = columnsOf(db, schema, t);
            add(std::move(info));
        }
    }
    std::vector<std::string> views;
    eachRow(db, "SELECT name FROM temp.sqlite_master WHERE type = 'view' AND instr(name, '$') > 0",
            [&](sqlite3_stmt* st) { views.push_back(text(st, 0)); });
    for (const std::string& v : views) {
        const size_t dollar = v.find('$');
        const std::string canonical = database(std::string_view(v).substr(0, dollar));
        if (canonical.empty())
            continue;
        tsql::ObjectInfo info;
        info.kind = tsql::ObjectInfo::Kind::View;
        info.database = canonical;
        info.name = v.substr(dollar + 1);
        info.sqliteName = "temp." + quoteSqliteName(v);
        try {
            info.columns = columnsOf(db, "temp", v);
            std::lock_guard lock(scriptViewsMutex);
            if (const auto it = scriptViews().find(objectKey(canonical, info.name)); it != scriptViews().end()
                && it->second.size() == info.columns.size())
                info.columns = it->second;
        } catch (const db::Error& e) {
            throw db::Error(QStringLiteral("View %1..%2 is broken: %3")
                                .arg(QString::fromStdString(canonical), QString::fromStdString(info.name), e.message()));
        }
        add(std::move(info));
    }
}

void ServerCatalog::addProcedure(const ProcedureDef& p)
{
    tsql::ObjectInfo info;
    info.kind = tsql::ObjectInfo::Kind::Procedure;
    info.database = p.database.toStdString();
    info.name = p.name.toStdString();
    info.parameterCount = int(p.params.size());
    add(std::move(info));
}

void ServerCatalog::addFunction(const FunctionDef& f)
{
    tsql::ObjectInfo info;
    info.kind = tsql::ObjectInfo::Kind::Function;
    info.database = f.database.toStdString();
    info.name = f.name.toStdString();
    info.parameterCount = int(f.params.size());
    info.returnType = tsql::typeFromDeclaration(f.returns.toStdString());
    info.functionTemplate = f.expression;
    add(std::move(info));
}

} // namespace hospitaldb
