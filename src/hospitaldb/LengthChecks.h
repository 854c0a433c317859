#pragma once
// SQL Server stops a statement that would store a text longer than its
// column's declared length ("String or binary data would be truncated.") and
// the statement changes nothing. The embedded server does the same with two
// triggers on each table that has such columns, BEFORE INSERT and BEFORE
// UPDATE OF those columns, so that every write is checked, whichever way it
// comes: a client's statement, a procedure body, a script.
#include "hospitaldb/tsql/Catalog.h"
#include <string>

struct sqlite3;

namespace hospitaldb {

// The function the triggers call, tsql_too_long(value1, length1, value2,
// length2, ...): 1 when a value is longer than its length. Every connection
// that writes to checked tables needs it.
void registerLengthCheckFunction(sqlite3* db);

extern const char* const kTruncationMessage; // "String or binary data would be truncated."

// What the checks of a table depend on: its text columns with a declared
// length ("Remarks:255,IDNum:15"); empty when it has none.
std::string lengthCheckSignature(const tsql::ObjectInfo& table);

// The statements creating a table's two triggers; empty when the table needs
// none. `temp`: triggers of the connection alone, which leave a data folder's
// files as they are; otherwise triggers kept in the table's own database (the
// in-memory databases are copied with them).
std::string lengthCheckTriggers(const tsql::ObjectInfo& table, bool temp);

// The statements dropping a table's triggers, of either kind, where they exist.
std::string dropLengthChecks(const tsql::ObjectInfo& table);

// The name both triggers of a table start with; `isLengthCheck` tells them
// from any other trigger.
std::string lengthCheckName(const tsql::ObjectInfo& table, bool insert);
bool isLengthCheck(const std::string& triggerName);

} // namespace hospitaldb
