#include "hospitaldb/server/SqliteCalls.h"

#include <sqlite3.h>

#include <cctype>

namespace hospitaldb {

void throwSqlite(sqlite3* db, const QString& context)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    throw db::Error(context.isEmpty() ? msg : context + QStringLiteral(": ") + msg, sqlite3_extended_errcode(db));
}

void exec(sqlite3* db, const char* sql, const QString& context)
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

int openSqlite(const char* path, sqlite3** db)
{
    static const bool configured = (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0), true);
    (void)configured;
    return sqlite3_open_v2(path, db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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

} // namespace hospitaldb
