#include "shell/linelock.h"

#include "db/Connection.h"
#include "db/Sql.h"

QString lineLockKey(const QString& idNum, const QString& chargeSlip, const QString& itemCode)
{
    // The server compares the key byte for byte; the hospital's codes do not
    // care about case or trailing blanks.
    return QStringLiteral("line|%1|%2|%3")
        .arg(idNum.trimmed().toUpper(), chargeSlip.trimmed().toUpper(), itemCode.trimmed().toUpper());
}

void lockLines(db::Connection& conn, QStringList keys)
{
    keys.sort();
    keys.removeDuplicates();
    for (const QString& key : keys)
        conn.execute(QStringLiteral("STATION..nsc_LockLine ") + sql::quote(key));
}
