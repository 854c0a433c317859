#pragma once
// How far a server's error reaches into the transaction it came in.
#include <exception>

namespace db {

class Connection;

// True when the error is one that SQL Server, with SET XACT_ABORT OFF (its
// default, which the connection sets), ends only the statement for: a broken
// key or constraint, a NULL into a column that takes none, a value too long
// for its column, an arithmetic overflow or a division by zero, a lock wait
// past its time-out. Every record the error came with counts: a trigger's
// error or rollback behind a broken key (2627, then 3616) reached further.
// False for every other error: a deadlock victim's transaction is rolled
// back, and an error not known to end only its statement may have ended the
// transaction too.
bool endedOnlyItsStatement(const std::exception& e);

// True when `e`, raised inside the transaction open on `conn`, ended only its
// statement: it is one of those above, and the server says the transaction
// is still open and can commit (XACT_STATE() is 1). The number alone cannot
// tell: under SET XACT_ABORT ON (which a server's `user options` can set for
// every session) or a trigger's rollback, the same errors end the whole
// transaction. False when the server cannot be asked.
bool transactionSurvived(Connection& conn, const std::exception& e);

} // namespace db
