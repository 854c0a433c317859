#pragma once
// A data folder of the embedded server: the ten database files (<NAME>.db)
// and the server's own file, and what the server says when one of them is
// missing, empty, foreign or gone.
#include "db/Error.h"
#include <QString>

namespace hospitaldb {

// The server does not open a folder with a missing, empty or foreign file.
class FolderRefused : public db::Error {
public:
    using db::Error::Error;
};

// The server's own file in a data folder: the main database of the server's
// connection. It holds no hospital data. Every write takes its lock first
// (one writer at a time across the workstations), and SQLite writes beside it
// the super-journal that commits a transaction in all ten files together.
extern const char* const kServerFileName; // "server.db"

QString databaseFile(const QString& folder, const QString& database); // <folder>/<DATABASE>.db

// The ten files of an existing folder before anything is opened: false when
// the folder holds none of them (a new folder, to be created), true when it
// holds all, none of them empty; FolderRefused naming the file otherwise.
bool holdsDatabaseFiles(const QString& folder);

// A database file that is not its database: `reason` says what it is instead.
QString foreignFileMessage(const QString& file, const QString& database, const QString& reason);

// After a write failed: the folder or the files that are gone (moved or
// deleted while the program ran), in words; empty when everything is in place.
QString unreachableFilesMessage(const QString& folder);

} // namespace hospitaldb
