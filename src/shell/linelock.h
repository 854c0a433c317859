#pragma once
// The lock that keeps two workstations from crediting one line twice.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// A line of an admission's charges and issues: its charge slip and item. A
// revoke, a return, an administration and a going-home quantity of one line
// share its key, so that each waits for the others.
QString lineLockKey(const QString& idNum, const QString& chargeSlip, const QString& itemCode);

// Takes the lock of each key in the caller's transaction, before the line is
// read again; the transaction's end gives it up. On SQL Server a line that
// another workstation holds past the lock's time-out fails the save with the
// server's message. The embedded server, which lets one writer in at a time,
// grants it at once. Several keys are taken in one order, each once, so that
// two saves of the same lines never wait on each other.
void lockLines(db::Connection& conn, QStringList keys);
