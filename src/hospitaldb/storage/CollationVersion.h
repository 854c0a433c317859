#pragma once
// The order of the TSQL collation that the indexes of a data folder's files
// were built under, kept as each database file's user_version: an index built
// under an earlier order is out of order under the current one, and a look-up
// through it misses rows.
#include <string>
#include <vector>

struct sqlite3;

namespace hospitaldb {

// The statements that rebuild every index under the collation's current
// order and mark the files `schemas` as built so, when one of them is not
// yet; empty when all are. To run inside the open's write transaction.
std::string collationUpgrade(sqlite3* db, const std::vector<std::string>& schemas);

// The statements that mark the files `schemas` as built under the current
// order (a new folder, whose indexes are).
std::string collationMark(const std::vector<std::string>& schemas);

} // namespace hospitaldb
