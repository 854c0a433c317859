#include "TsqlFixture.h"

#include <sqlite3.h>

#include <cctype>
#include <stdexcept>

namespace tsqltest {

using namespace hospitaldb::tsql;

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void TsqlTest::SetUp()
{
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    hooks.now = [this] { return now; };
    hooks.hostName = [this] { return host; };
    registerRuntime(db, &hooks);
    const FakeCatalog& cat = hospitalCatalog();
    for (const std::string& d : cat.databases)
        exec("ATTACH ':memory:' AS " + lower(d));
    for (const auto& t : cat.tables) {
        std::string cols;
        for (const auto& [name, type] : t.declared) {
            if (!cols.empty())
                cols += ", ";
            cols += "\"" + name + "\" " + type;
            if (typeFromDeclaration(type) == SqlType::Text)
                cols += " COLLATE TSQL";
        }
        if (t.object->kind == ObjectInfo::Kind::View) {
            // The view reads a private table of the same shape.
            std::string base = lower(t.object->database) + ".\"base_" + t.object->name + "\"";
            exec("CREATE TABLE " + base + " (" + cols + ")");
            exec("CREATE TEMP VIEW \"" + lower(t.object->database) + "$" + t.object->name + "\" AS SELECT * FROM "
                 + base);
        } else {
            exec("CREATE TABLE " + t.object->sqliteName + " (" + cols + ")");
        }
    }
    exec("CREATE INDEX station.ix_fees ON TBNURSEPROFFEES (IDNUM)");
    exec("CREATE TEMP TABLE tsql_parameters (SPECIFIC_CATALOG, SPECIFIC_NAME, PARAMETER_NAME, ORDINAL_POSITION, "
         "DATA_TYPE)");
}

void TsqlTest::TearDown()
{
    sqlite3_close(db);
}

void TsqlTest::exec(const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(msg + " in: " + sql);
    }
}

Rows TsqlTest::query(const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_NULL)
                row.emplace_back("<null>");
            else
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        }
        rows.push_back(std::move(row));
    }
    std::string err = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (!err.empty())
        throw std::runtime_error(err);
    return rows;
}

Result TsqlTest::run(const std::string& tsql, const std::string& currentDb)
{
    Translation t = translate(tsql, hospitalCatalog(), currentDb);
    Result r;
    r.sql = t.sqlite;
    for (const ColumnInfo& c : t.columns)
        r.names.push_back(c.name);
    if (t.kind == Translation::Kind::Select)
        r.rows = query(t.sqlite);
    else if (t.kind == Translation::Kind::Modify) {
        char* err = nullptr;
        if (sqlite3_exec(db, t.sqlite.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }
    else
        throw std::runtime_error("not a statement the fixture runs: " + tsql);
    return r;
}

std::string TsqlTest::errorOf(const std::string& tsql, const std::string& currentDb)
{
    try {
        run(tsql, currentDb);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace tsqltest
