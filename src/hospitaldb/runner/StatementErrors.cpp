#include "hospitaldb/runner/StatementErrors.h"

#include <sqlite3.h>

namespace hospitaldb {

bool endsOnlyTheStatement(const db::Error& e)
{
    if (dynamic_cast<const CompletedWithError*>(&e))
        return true; // a procedure it called went on past its own error
    if (dynamic_cast<const TransactionAborted*>(&e))
        return false;
    // Keys, NOT NULL, the column checks' triggers (a value too long).
    if ((e.nativeCode() & 0xff) == SQLITE_CONSTRAINT)
        return true;
    const QString& m = e.message();
    return m.startsWith(QLatin1String("Arithmetic overflow error")) || m.startsWith(QLatin1String("Divide by zero error"))
           || m == QLatin1String("String or binary data would be truncated.")
           || m == QLatin1String("Lock request time out period exceeded.")
           || m == QLatin1String("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
}

} // namespace hospitaldb
