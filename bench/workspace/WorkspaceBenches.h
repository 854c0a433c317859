#pragma once
// The benchmarks of nurse_bench_workspace beside the workspace's initialisation.
#include <QString>

namespace hospitaldb {
class Server;
}

// Grants the signed-on employee the ordering right and registers
// "lab_tick_statements" on the generated hospital's busiest CCU stay.
void registerLabTickBenchmark(hospitaldb::Server& server, const QString& employeeId);
