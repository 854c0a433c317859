#pragma once
// A data folder of the embedded server: the ten database files (<NAME>.db)
// and the server's own file, and what the server says when one of them is
// missing, empty, foreign or gone.
#include "db/Error.h"
#include <QString>

struct sqlite3;

namespace hospitaldb {

// The server does not open a folder as it stands: a file missing, empty,
// foreign, damaged or not to be opened, a file or the folder that the
// workstation's user may not write, keys it cannot index, or a folder that
// cannot be made. Not for a folder busy with another workstation.
class FolderRefused : public db::Error {
public:
    using db::Error::Error;
};

// The server's own file in a data folder: the main database of the server's
// connection. It holds no hospital data. Every write takes its lock first
// (one writer at a time across the workstations), and SQLite writes beside it
// the super-journal that commits a transaction in all ten files together.
extern const char* const kServerFileName; // "server.db"

// The gate in front of the writers' lock, a file of its own beside the
// server's file that holds nothing: every write passes it on its way to the
// lock, and a workstation opening the folder closes it behind the writers
// already through, so that saves without pause cannot keep the open out.
extern const char* const kGateFileName; // "server.gate"

// Removes the super-journals (server.db-mj...) that a workstation stopped in
// the middle of a commit left behind and that no journal of the folder names:
// SQLite removes one only when it rolls back a journal naming it. Only while
// no workstation can be committing, with the writers' lock held: one that a
// journal still names decides whether that journal is rolled back.
void removeStaleSuperJournals(const QString& folder);

// Removes the rollback journals of the database files that hold nothing to
// roll back: empty, or with the header still zeroed (SQLite writes it only
// once the journal holds what it saves, before it touches the database file,
// and never plays back a journal whose first byte is zero), whatever
// super-journal they name. A workstation stopped in the middle of a save
// leaves one, and SQLite keeps it until the next save of that file; one
// stopped in the middle of a commit that spans files can leave one naming the
// commit's super-journal, which it keeps from removeStaleSuperJournals. Under
// the same conditions as removeStaleSuperJournals, after every file has been
// read (which rolled back the journals that needed it), and before it.
void removeDeadJournals(const QString& folder);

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

// A folder whose files the workstation's user may not create or change.
QString readOnlyFolderMessage(const QString& folder, const QString& message);

// The disk of the folder is full (SQLite's SQLITE_FULL, "database or disk is
// full"): what to free, and, after a save, that nothing of it was kept.
QString diskFullMessage(const QString& folder, const QString& message, bool whileSaving);

// A database file SQLite finds damaged as the folder opens (SQLITE_CORRUPT:
// a file cut short, a page overwritten): which, and how to go on.
QString damagedFileMessage(const QString& file, const QString& message);

// One of the server's own files (server.db, server.gate) damaged or not
// SQLite's: they hold no hospital data, so the next start makes them again.
QString damagedServerFileMessage(const QString& file, const QString& reason);

// A file of the folder that SQLite cannot open (SQLITE_CANTOPEN, "unable to
// open database file"): which, and, when the system refused it (`denied`, see
// accessDenied), that the workstation's user may not read it and who can give
// the right. A database file or one of the server's own.
QString unopenedFileMessage(const QString& file, const QString& message, bool denied);

// Whether the system error behind a file that did not open (SQLite's
// sqlite3_system_errno) is a refusal of the file's rights.
bool accessDenied(int systemError);

// Whether the system error behind a failed change to the folder (SQLite's
// sqlite3_system_errno) says that it may only be read: no right to change it,
// or a file system mounted read-only.
bool writeRefused(int systemError);

// Whether the workstation's user may change files in the folder, as the
// file system of the connection `db` answers it. SQLite keeps no system error
// for every failure (a journal that could not be removed leaves none).
bool folderWritable(sqlite3* db, const QString& folder);

// After a statement on the folder's connection `db` failed: for a damaged file
// (SQLite's SQLITE_CORRUPT, "database disk image is malformed") or a refused
// write (SQLITE_READONLY, "attempt to write a readonly database"), the
// server's `message` with the file or the folder it concerns; empty when
// neither can be told. It reads the files to find the damaged one. A write
// refused `whileSaving` adds that the change was not saved; the folder's open
// saves nothing of the user's.
QString fileFaultMessage(sqlite3* db, const QString& folder, int rc, const QString& message, bool whileSaving = true);

} // namespace hospitaldb
