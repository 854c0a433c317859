#pragma once
// Whether a file of a data folder is as this version declares it. An open
// that checked a file (its columns, their widths, its indexes) and brought it
// up to this version stamps it in the same transaction: the file header's
// application id takes a digest of what this version declares for the file
// and of the file's schema cookie, which SQLite moves on with every change to
// the file's tables, indexes and triggers. A later open that finds the stamp
// reads two numbers of the header instead of the file's catalogue; a file
// whose schema changed since, or one an earlier version wrote (which never
// stamps), is checked again.
#include <QByteArray>
#include <string>

struct sqlite3;

namespace hospitaldb {

// What this version declares for a database, as a digest: its schema's text
// and whatever else the open brings a file of it to (indexes it drops).
QByteArray declaredSchemaDigest(const QByteArray& schemaText, const std::string& alsoDeclared);

// Whether the attached file `schema` carries the stamp of `declared` and of
// its schema as it stands.
bool schemaStamped(sqlite3* db, const std::string& schema, const QByteArray& declared);

// The statement that stamps the attached file `schema` with `declared` and
// its schema as it stands now: to run inside the transaction that made its
// last change, after that change.
std::string schemaStamp(sqlite3* db, const std::string& schema, const QByteArray& declared);

} // namespace hospitaldb
