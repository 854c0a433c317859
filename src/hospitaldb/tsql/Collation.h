#pragma once
// The TSQL collation, shared by the emitted SQL (as a SQLite collation and the
// sort keys of indexes) and the run-time functions.
#include <optional>
#include <string>
#include <string_view>

namespace hospitaldb::tsql {

// The collation of every text column and every emitted text comparison, as
// SQL Server's default (SQL_Latin1_General_CP1_CI_AS): case-insensitive,
// blind to trailing blanks, in dictionary order (an accented letter beside
// its base letter, the accent deciding only between texts that are otherwise
// the same: PENA, PEÑA, PENB), and accent-sensitive (PEÑA is not PENA).
inline constexpr const char* kCollation = "TSQL";
int compareText(std::string_view a, std::string_view b);

// Raised whenever the collation's order changes: a data folder whose indexes
// were built under an earlier order has them rebuilt as it opens.
inline constexpr int kCollationVersion = 1;

// Appends to `key` one part of a sort key whose bytes, compared as bytes,
// order as compareText orders the parts, part by part, a NULL first: a sort
// on one such key compares bytes where a sort on the parts would call the
// collation for each of them. `part` empty: NULL.
void appendSortKey(std::string& key, std::optional<std::string_view> part);

} // namespace hospitaldb::tsql

namespace hospitaldb::tsql::detail {

// LIKE with SQL Server's wildcards (% _ [set] [^set]), case-insensitive, as
// for varchar: the value's trailing blanks need not match, the pattern's must.
bool likeMatch(std::string_view value, std::string_view pattern);

} // namespace hospitaldb::tsql::detail
