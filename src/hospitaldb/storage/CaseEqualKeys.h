#pragma once
// The keys of a unique index that the collation's current order takes as
// the same while the order a folder was indexed under kept them apart (Š and
// š were two letters to it): rebuilding the index refuses them, and only a
// person can tell which of the two rows is to get another key.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace hospitaldb {

struct EqualKeys {
    QString database;    // BUILD_FILE
    QString table;       // tbDoctors
    QStringList columns; // the index's key columns
    QList<QStringList> values; // the keys as stored, one list of column values each
};

// Every unique index of the databases (name, schema on `db`) whose keys
// compare under TSQL: its keys that the collation takes as equal. It reads
// the tables without their indexes, which may still be in the earlier order.
std::vector<EqualKeys> caseEqualKeys(sqlite3* db, const std::vector<std::pair<QString, std::string>>& databases);

// What the open says when the rebuild of the indexes met `found`: the keys,
// that nothing changed, and what the hospital's IT staff are to do.
QString caseEqualKeysMessage(const std::vector<EqualKeys>& found);

} // namespace hospitaldb
