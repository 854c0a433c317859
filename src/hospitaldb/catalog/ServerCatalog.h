#pragma once
// The server's objects as the T-SQL front end sees them: tables and views read
// from SQLite, procedures and functions from the registry.
#include "hospitaldb/tsql/Catalog.h"
#include <string>
#include <unordered_map>

struct sqlite3;

namespace hospitaldb {

// A name as SQLite quotes it: "tbX", with an embedded double quote doubled.
std::string quoteSqliteName(std::string_view name);

struct ProcedureDef;
struct FunctionDef;

class ServerCatalog : public tsql::Catalog {
public:
    std::string database(std::string_view name) const override;
    const tsql::ObjectInfo* find(std::string_view database, std::string_view name) const override;

    // Replaces the tables of the ten databases and the temp views
    // "<db>$<Name>" with what the connection holds now. Raises db::Error.
    void loadTablesAndViews(sqlite3* db);
    void addProcedure(const ProcedureDef& p);
    void addFunction(const FunctionDef& f);
    // The column types of the views read from the SQL Server scripts, as
    // their compiler inferred them (SQLite types a computed column by its
    // value only). Keyed by objectKey(); kept for every catalogue of the process.
    static void setScriptViewColumns(const std::string& key, std::vector<tsql::ColumnInfo> columns);

    // Every table of the ten databases.
    std::vector<const tsql::ObjectInfo*> tables() const;

private:
    void add(tsql::ObjectInfo info);
    std::unordered_map<std::string, tsql::ObjectInfo> objects_; // keyed by objectKey()
};

} // namespace hospitaldb
