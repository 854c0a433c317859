#include "hospitaldb/DataFolder.h"
#include "hospitaldb/Server.h"
#include <QDir>
#include <QFileInfo>

namespace hospitaldb {

const char* const kServerFileName = "server.db";

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString kRestore = QStringLiteral(
    "The hospital's data cannot be opened without it: restore the file from a backup, or choose another data folder.");

} // namespace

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
