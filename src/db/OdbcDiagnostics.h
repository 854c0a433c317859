#pragma once
// The diagnostic records of a failed ODBC call (internal to the client
// layer). Qt's QSqlError keeps the records' texts run together and the
// number of one of them; the checks of how far an error reached need each
// record's SQLSTATE and number, so they are read from the handle itself.
#include "db/Error.h"
#include <QVariant>
#include <vector>

class QSqlError;

namespace db {

enum class OdbcHandle { Connection, Statement };

// Every status record the driver manager holds for `handle` (what Qt's
// driver()->handle() or result()->handle() gives), in its order; empty when
// there is none or the handle is not an ODBC one.
std::vector<Diagnostic> odbcDiagnostics(OdbcHandle kind, const QVariant& handle);

// The error of a call that failed on `handle`, under `message`: with the
// handle's records where they describe an error; else (a later call on the
// handle cleared them, or there is no handle) with what Qt read of them.
Error odbcError(const QString& message, const QSqlError& e, OdbcHandle kind, const QVariant& handle);

} // namespace db
