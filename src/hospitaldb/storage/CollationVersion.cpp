#include "hospitaldb/storage/CollationVersion.h"
#include "hospitaldb/tsql/Conversions.h"
#include <sqlite3.h>

namespace hospitaldb {

namespace {

int versionOf(sqlite3* db, const std::string& schema)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = "PRAGMA \"" + schema + "\".user_version";
    int version = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

} // namespace

std::string collationMark(const std::vector<std::string>& schemas)
{
    std::string sql;
    for (const std::string& schema : schemas)
        sql += "PRAGMA \"" + schema + "\".user_version = " + std::to_string(tsql::kCollationVersion) + ";\n";
    return sql;
}

std::string collationUpgrade(sqlite3* db, const std::vector<std::string>& schemas)
{
    for (const std::string& schema : schemas)
        if (versionOf(db, schema) != tsql::kCollationVersion)
            // REINDEX of a collation rebuilds its indexes in every attached file.
            return std::string("REINDEX \"") + tsql::kCollation + "\";\n" + collationMark(schemas);
    return {};
}

} // namespace hospitaldb
