// The column checks of the tables (lengths and numeric limits), made on a
// table's first write and undone with the transaction that made them.
#include "hospitaldb/server/ServerCore.h"
#include "db/Error.h"
#include "hospitaldb/catalog/ColumnChecks.h"
#include "hospitaldb/runner/StatementErrors.h"
#include "hospitaldb/server/Resources.h"
#include "hospitaldb/server/SqliteCalls.h"
#include "hospitaldb/storage/DataFolder.h"
#include "hospitaldb/storage/Databases.h"
#include "hospitaldb/storage/SqliteValues.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_set>

namespace hospitaldb {

void ServerCore::ensureColumnChecks(bool now)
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

std::string ServerCore::checkKey(const std::string& schema, const std::string& table)
{
    std::string key = schema + '.' + table;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

int ServerCore::writesTo(void* self, int action, const char* table, const char*, const char* schema, const char*)
{
    auto* impl = static_cast<ServerCore*>(self);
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

void ServerCore::uncommittedChecksUndone()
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

void ServerCore::createChecksOfPrepared()
{
    const std::vector<std::string> writes = std::move(preparedWrites);
    preparedWrites.clear();
    createChecks(writes);
}

void ServerCore::createChecks(const std::vector<std::string>& tables)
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

void ServerCore::createPendingChecks()
{
    std::vector<std::string> all;
    all.reserve(pendingChecks.size());
    for (const auto& [key, table] : pendingChecks)
        all.push_back(key);
    createChecks(all);
}

} // namespace hospitaldb
