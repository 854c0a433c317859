#pragma once
// The benchmarks of nurse_bench_workspace beside the workspace's initialisation.
#include <QString>

namespace db {
class Connection;
}
namespace hospitaldb {
class Server;
}
class frmFinal;

// Grants the signed-on employee the ordering right and registers
// "lab_tick_statements" on the generated hospital's busiest CCU stay.
void registerLabTickBenchmark(hospitaldb::Server& server, const QString& employeeId);

// Registers "other_departments_tick_statements" on the busiest CCU stay
// (the ordering right granted by registerLabTickBenchmark).
void registerOtherDepartmentsBenchmark(hospitaldb::Server& server);

// Registers the request grid's laboratory look-ups by first letters
// ("lab_search_first_letters_one", "..._list") on the given connection.
void registerCodeSearchBenchmarks(db::Connection connection);

// Registers "save_orders_20_lab_rows": the save of 20 laboratory rows, with
// the laboratory's direct charging, for the busiest CCU stay.
void registerSaveOrdersBenchmark(hospitaldb::Server& server, frmFinal& w, const QString& employeeId);

// Registers "pharmacy_code_lookup_statements": the statements of one code
// entered in the pharmacy request entry, on the busiest CCU stay's drug.
void registerPharmacyLookUpBenchmark(hospitaldb::Server& server);

// Registers "return_pick_statements" (one pick in the return window, on the
// CCU stay with the most pharmacy issues) and "is_credit_memo_used".
void registerReturnPickBenchmarks(hospitaldb::Server& server);
