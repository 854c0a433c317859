#pragma once
// The station nurse of the benchmarks that sign on: the generated staff have
// no access codes, so the benchmarks add one of their own, with the rights
// of a head nurse so that every tab and window opens for her.
#include <QString>

namespace hospitaldb { class Server; }

namespace bench {

inline const QString kBenchNurse = QStringLiteral("BENCH");
inline const QString kBenchAccessCode = QStringLiteral("bench");

// Adds (or renews) the nurse at the CCU with her access code and rights.
void addBenchNurse(hospitaldb::Server& server);

} // namespace bench
