#pragma once
// SQL Server stops a statement that would store a value its column cannot
// hold, and the statement changes nothing: a text longer than the column's
// declared length ("String or binary data would be truncated.") or a number
// past its type's precision or range ("Arithmetic overflow error converting
// numeric to data type numeric."). The embedded server does the same with two
// triggers on each table that has such columns, BEFORE INSERT and BEFORE
// UPDATE OF those columns, so that every write is checked, whichever way it
// comes: a client's statement, a procedure body, a script. Two more, AFTER
// INSERT and AFTER UPDATE, cut the trailing blanks past a text column's
// length, which SQL Server drops without a word.
#include "hospitaldb/tsql/Catalog.h"
#include <string>

struct sqlite3;

namespace hospitaldb {

// The functions the triggers call: tsql_too_long(value1, length1, value2,
// length2, ...), 1 when a text is longer than its length; and
// tsql_overflow(value1, limit1, ...), which fails with SQL Server's message
// when a number does not fit its column's type. Every connection that writes
// to checked tables needs them.
void registerColumnCheckFunctions(sqlite3* db);

extern const char* const kTruncationMessage; // "String or binary data would be truncated."

// What the checks of a table depend on: its text columns with a declared
// length and its numeric columns with a limit ("Remarks:255,Qty:#1:18:4");
// empty when it has none.
std::string columnCheckSignature(const tsql::ObjectInfo& table);

// The statements creating a table's two triggers; empty when the table needs
// none. `temp`: triggers of the connection alone, which leave a data folder's
// files as they are (made only where missing); otherwise triggers kept in the
// table's own database (the in-memory databases are copied with them).
std::string columnCheckTriggers(const tsql::ObjectInfo& table, bool temp);

// The statements dropping a table's triggers, of either kind, where they exist.
std::string dropColumnChecks(const tsql::ObjectInfo& table);

// The name both triggers of a table start with; `isColumnCheck` tells them
// from any other trigger.
std::string columnCheckName(const tsql::ObjectInfo& table, bool insert);
bool isColumnCheck(const std::string& triggerName);

} // namespace hospitaldb
