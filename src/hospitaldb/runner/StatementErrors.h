#pragma once
// How far an error reaches in a procedure of the SQL Server scripts, as on
// SQL Server: without XACT_ABORT a statement that breaks a constraint, is too
// long for its column, overflows or waits too long for a lock ends only
// itself, and RAISERROR ends nothing; the procedure goes on and the caller
// gets the first such error when it ends. Any other error (a conversion, a
// THROW), and every error under SET XACT_ABORT ON, ends the whole call.
#include "db/Error.h"

namespace hospitaldb {

// True when SQL Server ends only the failing statement for `e`.
bool endsOnlyTheStatement(const db::Error& e);

// A procedure that ran to its end after a statement of it failed: what it did
// stands (the caller's transaction decides), and the caller gets the error.
class CompletedWithError : public db::Error {
public:
    using db::Error::Error;
};

// An error under SET XACT_ABORT ON: the call is undone and the caller's
// transaction can only be rolled back.
class TransactionAborted : public db::Error {
public:
    using db::Error::Error;
};

} // namespace hospitaldb
