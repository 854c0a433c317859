#pragma once
// Text columns that this version declares wider than a data folder of an
// earlier version does. The server checks a value's length against the width
// its folder's file declares, and SQLite cannot change a column's type in
// place: such a table is made anew, its rows copied, the old one dropped and
// the new one renamed, with its indexes and triggers made again.
#include <string>
#include <vector>

struct sqlite3;

namespace hospitaldb {

struct DeclaredColumn {
    std::string table;
    std::string name;
    std::string type; // as this version declares it: "varchar(153)"
};

// The statements that rebuild each table of the attached file `schema` one of
// whose (var)char columns the file declares narrower than `wanted` says;
// empty when none is. To run inside the open's write transaction, before
// any other change to those tables.
std::string widenColumns(sqlite3* db, const std::string& schema, const std::vector<DeclaredColumn>& wanted);

} // namespace hospitaldb
