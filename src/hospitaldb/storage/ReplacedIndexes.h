#pragma once
// Indexes that an earlier version's schema made and this one replaced by
// others: a folder of that version still has them, and every write to their
// tables would keep them up to date for nothing. The open drops them, as the
// SQL Server scripts do.
#include <QString>
#include <vector>

namespace hospitaldb {

// The replaced indexes of `database` ("STATION"), by name.
const std::vector<QString>& replacedIndexes(const QString& database);

} // namespace hospitaldb
