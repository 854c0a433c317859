#pragma once
// The run-time functions of exact money and decimal arithmetic: +, - and * of
// money and decimal values, their rounding to a column's scale, their text,
// and SUM, total() and avg() added exactly.
struct sqlite3;

namespace hospitaldb::tsql::runtime {

void registerExactArithmetic(sqlite3* db);

} // namespace hospitaldb::tsql::runtime
