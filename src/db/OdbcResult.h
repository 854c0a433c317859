#pragma once
// Reading what one ODBC statement returned (internal to the client layer; the
// tests reach it to play statements that no driver at hand can return).
#include "db/ResultSet.h"

class QSqlQuery;

namespace db {

// Reads every result of the executed statement `q` to its end: its first set
// of rows (or, without one, the first row count) is returned, the later
// results are read and dropped. SQL Server reports the error of a later
// statement of a batch or procedure only when its result is asked for, so an
// error anywhere raises db::Error with the server's message.
ResultSet readOdbcResult(QSqlQuery& q);

} // namespace db
