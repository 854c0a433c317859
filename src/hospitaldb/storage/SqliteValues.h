#pragma once
#include "db/ResultSet.h"
#include "hospitaldb/tsql/Catalog.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace hospitaldb {

// Binds a value to a statement the way the server stores it: null as NULL,
// booleans and integers as integers, reals as reals, dates and datetimes in
// the canonical "yyyy-mm-dd hh:mm:ss.fff" text, anything else as its text.
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value);

// How a datetime is stored: "yyyy-MM-dd hh:mm:ss.zzz".
inline const QString kCanonicalFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// The client's column type of a T-SQL type, and of a value read without one.
db::ColumnType columnType(tsql::SqlType t);
db::ColumnType columnTypeOfValue(const QVariant& v);

// Column `i` of the current row, read as a value of `type` (Unknown: by its storage class).
QVariant readValue(sqlite3_stmt* st, int i, tsql::SqlType type);

} // namespace hospitaldb
