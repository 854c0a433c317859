#pragma once
// How far a server's error reaches into the transaction it came in.
#include <exception>

namespace db {

// True when the server ended only the statement that failed, and the
// transaction it ran in goes on whole. SQL Server (with SET XACT_ABORT OFF,
// its default) does so for a broken key or constraint, a NULL into a column
// that takes none, a value too long for its column, an arithmetic overflow
// or a division by zero, and a lock wait past its time-out. False for every
// other error: a deadlock victim's transaction is rolled back, and an error
// not known to end only its statement may have ended the transaction too.
bool endedOnlyItsStatement(const std::exception& e);

} // namespace db
