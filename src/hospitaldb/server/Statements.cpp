// The server's statements: the clock and time-out of each, the cache of
// translations and prepared statements, and the reading of their rows.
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

QDateTime ServerCore::now() const
{
    if (fixedClock)
        return *fixedClock;
    return QDateTime::currentDateTime();
}

std::string ServerCore::nowText() const
{
    const QDateTime t = now();
    const QDate date = t.date();
    const QTime time = t.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(), date.month(), date.day(),
                  time.hour(), time.minute(), time.second(), time.msec());
    return buf;
}

const std::string& ServerCore::statementTime()
{
    if (statementNow.empty())
        statementNow = nowText();
    return statementNow;
}

int ServerCore::onProgress(void* p)
{
    auto* d = static_cast<ServerCore*>(p);
    d->beat();
    if (d->deadlineArmed && Clock::now() > d->deadline) {
        d->timedOut = true;
        return 1;
    }
    return 0;
}

int ServerCore::onBusy(void* p, int count)
{
    auto* d = static_cast<ServerCore*>(p);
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

void ServerCore::beat()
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

int ServerCore::onStatement(unsigned, void* p, void*, void*)
{
    static_cast<ServerCore*>(p)->beat();
    return 0;
}

int ServerCore::onGateBusy(void* p, int count)
{
    auto* d = static_cast<ServerCore*>(p);
    std::error_code ec;
    const std::filesystem::file_time_type seen = std::filesystem::last_write_time(d->gateFileName, ec);
    if (count > 0 && seen != d->gateSeen)
        d->busySince = Clock::now();
    d->gateSeen = seen;
    return onBusy(p, count);
}

QString ServerCore::errorText(int rc, const char* message) const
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
    // The system refused a change to the folder itself, such as removing the
    // journal that ends a commit: the folder turned read-only under the save.
    if (!folder.isEmpty() && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        && (writeRefused(sqlite3_system_errno(db)) || !folderWritable(db, folder)))
        return readOnlyFolderMessage(folder, text) + (beating ? QString() : QStringLiteral(" The change was not saved."));
    // A damaged or read-only file: say which.
    if (!folder.isEmpty() && (primary == SQLITE_READONLY || primary == SQLITE_CORRUPT)) {
        // While this workstation opens the folder nothing of the user's is being saved.
        const QString named = fileFaultMessage(db, folder, rc, text, !beating);
        if (!named.isEmpty())
            return named;
    }
    return text;
}

bool ServerCore::folderRefusal(int rc, const QString& named, const QString& message)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return true;
    // An I/O error only where it was told as the folder's (refused, or gone).
    return primary == SQLITE_IOERR && named != message;
}

[[noreturn]] void ServerCore::fail(int rc)
{
    const QString raw = QString::fromUtf8(sqlite3_errmsg(db));
    const QString msg = errorText(rc);
    noteTransactionLoss();
    // While this workstation opens the folder, what its files refuse is the
    // folder's refusal, not a server's failure.
    if (beating && folderRefusal(rc, msg, raw))
        throw FolderRefused(msg, rc);
    throw db::Error(msg, rc);
}

void ServerCore::run(const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc);
}

void ServerCore::runRetryingWhenBusy(const std::string& sql)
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

db::ResultSet ServerCore::runWrite(const std::string& sql, const std::vector<tsql::ColumnInfo>* cols)
{
    if (sqlite3_get_autocommit(db) && !pendingChecks.empty())
        cachedStatement(sql);
    db::ResultSet r;
    inWriteTransaction([&] { r = runText(sql, cols, nullptr); });
    return r;
}

void ServerCore::clearStatementCache()
{
    for (auto& [sql, p] : statements)
        sqlite3_finalize(p.st);
    statements.clear();
}

db::ResultSet ServerCore::step(sqlite3_stmt* st, const std::vector<tsql::ColumnInfo>* cols)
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

void ServerCore::bindAll(sqlite3_stmt* st, const std::vector<QVariant>* args)
{
    if (!args)
        return;
    const int n = std::min(sqlite3_bind_parameter_count(st), int(args->size()));
    for (int i = 0; i < n; ++i)
        bindValue(st, i + 1, (*args)[size_t(i)]);
}

db::ResultSet ServerCore::runText(const std::string& sql, const std::vector<tsql::ColumnInfo>* cols,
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

sqlite3_stmt* ServerCore::cachedStatement(const std::string& sql)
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

std::shared_ptr<const tsql::Translation> ServerCore::translate(const QString& text)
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

void ServerCore::countStatement(const QString& text)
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

db::ResultSet ServerCore::runSqlite(const std::string& sqlite, const std::vector<tsql::ColumnInfo>* columns,
                                    const std::vector<QVariant>& args)
{
    return runText(sqlite, columns, &args);
}

} // namespace hospitaldb
