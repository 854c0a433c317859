#include "hospitaldb/storage/DataFolder.h"
#include "hospitaldb/storage/Databases.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hospitaldb {

const char* const kServerFileName = "server.db";
const char* const kGateFileName = "server.gate";

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString kRestore = QStringLiteral(
    "The hospital's data cannot be opened without it: restore the file from a backup, or choose another data folder.");

// The file name of the super-journal a journal names, if it names one: SQLite
// appends it to the journal as the page number, the name, its length, a
// checksum and eight magic bytes.
QString superJournalNamedBy(const QString& journal)
{
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 20)
        return {};
    file.seek(file.size() - 16);
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kMagic, 8) != 0)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(tail.constData());
    const qint64 length = qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | qint64(p[3]);
    if (length <= 0 || length > file.size() - 20)
        return {};
    file.seek(file.size() - 16 - length);
    const QByteArray name = file.read(length);
    return QFileInfo(QString::fromUtf8(name.constData(), qstrnlen(name.constData(), uint(name.size())))).fileName();
}

// Whether a journal holds nothing SQLite would roll back: empty, or its
// header (the magic and the record count) still zero.
bool isDeadJournal(const QString& journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    return std::all_of(header.begin(), header.end(), [](char c) { return c == 0; });
}

// The files of the folder as the connection has them: the server's own file
// (its main database) and each database under its schema name.
struct AttachedFile {
    QByteArray schema;
    QString file;
};

std::vector<AttachedFile> attachedFiles(const QString& folder)
{
    std::vector<AttachedFile> out{{QByteArrayLiteral("main"), QDir(folder).filePath(QString::fromLatin1(kServerFileName))}};
    for (const QString& name : databaseNames())
        out.push_back({name.toLower().toUtf8(), databaseFile(folder, name)});
    return out;
}

// Whether SQLite's own quick check of the file finds it sound.
bool passesQuickCheck(sqlite3* db, const QByteArray& schema)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA \"" + schema + "\".quick_check(1)";
    bool sound = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    return sound;
}

QString quotedFiles(const QStringList& files)
{
    QStringList quoted;
    for (const QString& f : files)
        quoted << QLatin1Char('"') + shown(f) + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString readOnlyFolderMessage(const QString& folder, const QString& message)
{
    return QStringLiteral("The data folder \"%1\" cannot be written (%2): the workstation's user may not create or "
                          "change files in it. Have the hospital's IT staff give that user the right to change the "
                          "folder and its files, or choose another data folder.")
        .arg(shown(folder), message);
}

QString diskFullMessage(const QString& folder, const QString& message, bool whileSaving)
{
    return QStringLiteral("The disk that holds the data folder \"%1\" is full (%2). Free space on that disk, or have "
                          "the hospital's IT staff do it, then try again.%3")
        .arg(shown(folder), message,
             whileSaving ? QStringLiteral(" The change was not saved.") : QString());
}

QString damagedFileMessage(const QString& file, const QString& message)
{
    return QStringLiteral("The database file \"%1\" is damaged (%2). %3").arg(shown(file), message, kRestore);
}

QString damagedServerFileMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("The embedded server's own file \"%1\" %2. It holds no hospital data: move it out of the data "
                          "folder and start again (the server makes it anew), or choose another data folder.")
        .arg(shown(file), reason);
}

bool accessDenied(int systemError)
{
#ifdef _WIN32
    return systemError == 5; // ERROR_ACCESS_DENIED
#else
    return systemError == EACCES || systemError == EPERM;
#endif
}

bool writeRefused(int systemError)
{
#ifdef _WIN32
    return accessDenied(systemError) || systemError == 19; // ERROR_WRITE_PROTECT
#else
    return accessDenied(systemError) || systemError == EROFS;
#endif
}

bool folderWritable(sqlite3* db, const QString& folder)
{
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
        vfs = sqlite3_vfs_find(nullptr);
    int writable = 1;
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    if (!vfs || vfs->xAccess(vfs, path.constData(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK)
        return true; // unknown: no claim about the folder
    return writable != 0;
}

QString unopenedFileMessage(const QString& file, const QString& message, bool denied)
{
    const QString name = QFileInfo(file).fileName();
    const bool serverOwn = name == QLatin1String(kServerFileName) || name == QLatin1String(kGateFileName);
    const QString what = serverOwn ? QStringLiteral("The embedded server's own file \"%1\"").arg(shown(file))
                                   : QStringLiteral("The database file \"%1\"").arg(shown(file));
    if (denied)
        return QStringLiteral("%1 cannot be opened (%2): the workstation's user may not read it. Have the hospital's "
                              "IT staff give that user the right to read and change the file, or choose another data "
                              "folder.")
            .arg(what, message);
    return QStringLiteral("%1 cannot be opened (%2). Check that the data folder can be reached and holds the file, then "
                          "try again, or choose another data folder.")
        .arg(what, message);
}

QString fileFaultMessage(sqlite3* db, const QString& folder, int rc, const QString& message, bool whileSaving)
{
    if (!db || folder.isEmpty())
        return {};
    const int extended = sqlite3_extended_errcode(db);
    const int primary = rc & 0xff;
    const QString notSaved = whileSaving ? QStringLiteral(" The change was not saved.") : QString();
    if (primary == SQLITE_READONLY) {
        // The folder refuses the journal that every save writes beside its file.
        if (rc == SQLITE_READONLY_DIRECTORY || extended == SQLITE_READONLY_DIRECTORY)
            return readOnlyFolderMessage(folder, message) + notSaved;
        QStringList readOnly;
        for (const AttachedFile& f : attachedFiles(folder))
            if (sqlite3_db_readonly(db, f.schema.constData()) == 1)
                readOnly << f.file;
        if (readOnly.isEmpty())
            return {};
        // The server's own file holds no data, but every write takes its lock.
        if (readOnly == QStringList{attachedFiles(folder).front().file})
            return QStringLiteral("The embedded server's own file \"%1\" cannot be written (%2): the workstation's user "
                                  "may only read it, and every save takes its lock there. Have the hospital's IT staff "
                                  "give that user the right to change the file, or choose another data folder.%3")
                .arg(shown(readOnly.front()), message, notSaved);
        const QString them = readOnly.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
        return QStringLiteral("The database %1 %2 cannot be written (%3): the workstation's user may only read %4. "
                              "Have the hospital's IT staff give that user the right to change %4, or choose another "
                              "data folder.%5")
            .arg(readOnly.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"), quotedFiles(readOnly),
                 message, them, notSaved);
    }
    if (primary == SQLITE_CORRUPT) {
        // Only the files attached so far: while the folder opens, the rest are not.
        QStringList damaged;
        for (const AttachedFile& f : attachedFiles(folder))
            if (sqlite3_db_filename(db, f.schema.constData()) && !passesQuickCheck(db, f.schema))
                damaged << f.file;
        if (damaged.isEmpty())
            return {};
        if (damaged == QStringList{attachedFiles(folder).front().file})
            return damagedServerFileMessage(damaged.front(), QStringLiteral("is damaged (%1)").arg(message));
        return QStringLiteral("The database %1 %2 %3 damaged (%4). Restore %5 from a backup.")
            .arg(damaged.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"), quotedFiles(damaged),
                 damaged.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), message,
                 damaged.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    return {};
}

QString databaseFile(const QString& folder, const QString& database)
{
    return QDir(folder).filePath(database + QStringLiteral(".db"));
}

bool holdsDatabaseFiles(const QString& folder)
{
    int present = 0;
    for (const QString& name : databaseNames())
        if (QFileInfo::exists(databaseFile(folder, name)))
            ++present;
    if (present == 0)
        return false;
    for (const QString& name : databaseNames()) {
        const QFileInfo file(databaseFile(folder, name));
        if (!file.exists())
            throw FolderRefused(QStringLiteral("The database file \"%1\" is missing. %2")
                                    .arg(shown(file.filePath()), kRestore));
        if (!file.isFile())
            throw FolderRefused(foreignFileMessage(file.filePath(), name, QStringLiteral("it is not a file")));
        if (file.size() == 0)
            throw FolderRefused(QStringLiteral("The database file \"%1\" is empty (0 bytes): the %2 database's data is gone. %3")
                                    .arg(shown(file.filePath()), name, kRestore));
    }
    return true;
}

void removeStaleSuperJournals(const QString& folder)
{
    const QDir dir(folder);
    const QStringList superJournals =
        dir.entryList({QString::fromLatin1(kServerFileName) + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden);
    if (superJournals.isEmpty())
        return;
    QSet<QString> named;
    for (const QString& journal : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
        named.insert(superJournalNamedBy(dir.filePath(journal)));
    for (const QString& superJournal : superJournals)
        if (!named.contains(superJournal))
            QFile::remove(dir.filePath(superJournal));
}

void removeDeadJournals(const QString& folder)
{
    for (const QString& name : databaseNames()) {
        const QString journal = databaseFile(folder, name) + QStringLiteral("-journal");
        if (!QFileInfo::exists(journal) || !isDeadJournal(journal))
            continue;
        // Whatever super-journal it names: SQLite never plays back a journal
        // with a zeroed header, and the one it names, kept for it, would in
        // turn keep it.
        QFile::remove(journal);
    }
}

QString foreignFileMessage(const QString& file, const QString& database, const QString& reason)
{
    return QStringLiteral("The file \"%1\" is not the %2 database: %3. %4")
        .arg(shown(file), database, reason, kRestore);
}

QString unreachableFilesMessage(const QString& folder)
{
    const QString whileRunning =
        QStringLiteral("it was moved or deleted while the program was running. The change was not saved.");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The data folder \"%1\" can no longer be reached: %2").arg(shown(folder), whileRunning);
    QStringList gone;
    for (const QString& name : databaseNames())
        if (!QFileInfo::exists(databaseFile(folder, name)))
            gone << QLatin1Char('"') + shown(databaseFile(folder, name)) + QLatin1Char('"');
    if (gone.isEmpty())
        return {};
    if (gone.size() == 1)
        return QStringLiteral("The database file %1 can no longer be reached: %2").arg(gone.front(), whileRunning);
    return QStringLiteral("The database files %1 can no longer be reached: they were moved or deleted while the program "
                          "was running. The change was not saved.")
        .arg(gone.join(QStringLiteral(", ")));
}

} // namespace hospitaldb
