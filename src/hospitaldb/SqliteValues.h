#pragma once
#include <QVariant>

struct sqlite3_stmt;

namespace hospitaldb {

// Binds a value to a statement the way the server stores it: null as NULL,
// booleans and integers as integers, reals as reals, dates and datetimes in
// the canonical "yyyy-mm-dd hh:mm:ss.fff" text, anything else as its text.
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value);

} // namespace hospitaldb
