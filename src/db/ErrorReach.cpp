#include "db/ErrorReach.h"

#include "db/Connection.h"
#include "db/Error.h"

#include <QStringList>

namespace db {

namespace {

// SQL Server's numbers: NULL into NOT NULL, a constraint (foreign key,
// check), the lock time-out, a duplicate key (unique index, primary or
// unique key), a value too long (both messages), overflow, divide by zero.
constexpr int kStatementOnlyNumbers[] = {515, 547, 1222, 2601, 2627, 2628, 8115, 8134, 8152};

// The same errors as the embedded server words them (its own drivers give
// SQLite's codes, not SQL Server's numbers).
const QStringList& statementOnlyTexts()
{
    static const QStringList texts{
        QStringLiteral("String or binary data would be truncated"),
        QStringLiteral("Cannot insert the value NULL"),
        QStringLiteral("Arithmetic overflow error"),
        QStringLiteral("Divide by zero error"),
        QStringLiteral("Lock request time out period exceeded."),
        QStringLiteral("UNIQUE constraint failed"),
        QStringLiteral("NOT NULL constraint failed"),
        QStringLiteral("CHECK constraint failed"),
        QStringLiteral("FOREIGN KEY constraint failed"),
    };
    return texts;
}

bool endsOnlyItsStatement(const Diagnostic& d)
{
    for (const int number : kStatementOnlyNumbers)
        if (d.nativeCode == number)
            return true;
    for (const QString& text : statementOnlyTexts())
        if (d.message.startsWith(text))
            return true;
    return false;
}

} // namespace

bool endedOnlyItsStatement(const std::exception& e)
{
    const auto* error = dynamic_cast<const Error*>(&e);
    if (!error)
        return false;
    // Warnings and informational messages ("The statement has been
    // terminated.") reach nothing; each error must end only its statement.
    bool anError = false;
    for (const Diagnostic& d : error->diagnostics()) {
        if (d.isWarning())
            continue;
        if (!endsOnlyItsStatement(d))
            return false;
        anError = true;
    }
    return anError;
}

bool transactionSurvived(Connection& conn, const std::exception& e)
{
    if (!conn.inTransaction() || !endedOnlyItsStatement(e))
        return false;
    // A SELECT that reads no table opens no transaction in implicit mode, so
    // the answer is about the one the error came in.
    try {
        Recordset rs = conn.open(QStringLiteral("SELECT XACT_STATE() AS XactState"));
        const bool committable = !rs.eof() && rs[QStringLiteral("XactState")].toInt() == 1;
        rs.close();
        return committable;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace db
