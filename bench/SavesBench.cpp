// What a save costs on the generated hospital's data folder: the diet order,
// the program's most common save that spans two databases (the order in
// PATIENT_DATA, the station log in STATION, in one transaction), and the
// station log alone (one procedure call, one database). A save waits on the
// disk, so these show what the server's way of committing costs.
#include "HospitalGenerator.h"

#include "db/Error.h"
#include "hospitaldb/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Every row the saves insert carries this remark, so removeBenchRows can find and delete them by
// Remarks alone.
const QString kRemark = QStringLiteral("bench save");

// Shared by both benchmarks and opened on first use; a failed open leaves the error here, and
// every later call returns null and skips with it instead of trying again.
std::shared_ptr<hospitaldb::Server> saveServer;
QString saveServerError;
// The admitted CCU patient with the lowest IDNum, so each run saves for the same patient.
QString patient;

// Both %1 take kRemark, and both tables are cleared in one script.
void removeBenchRows(hospitaldb::Server& s)
{
    s.runScript(QStringLiteral("DELETE FROM patient_data.tbDietOrder WHERE Remarks = '%1';"
                               "DELETE FROM station.tbStationLogs WHERE Remarks = '%1';")
                    .arg(kRemark));
}

hospitaldb::Server* server()
{
    // Only a db::Error is caught below; any other exception leaves server() and the server stays
    // unopened.
    if (!saveServer && saveServerError.isEmpty()) {
        try {
            auto s = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
            const db::ResultSet r = s->querySqlite(QStringLiteral(
                "SELECT IDNum FROM patient_data.tbPatient WHERE StationID = 'CCU' AND DischargeDate IS NULL "
                "ORDER BY IDNum LIMIT 1"));
            if (r.rows.empty())
                throw db::Error(QStringLiteral("no patient at the CCU"));
            patient = r.rows[0][0].toString();
            saveServer = s;
            // Runs when the Qt application shuts down, while Qt is still there: the rows the saves
            // left are deleted first, then the server is closed.
            qAddPostRoutine([] {
                if (saveServer)
                    removeBenchRows(*saveServer);
                saveServer.reset();
            });
        } catch (const db::Error& e) {
            saveServerError = e.message();
        }
    }
    return saveServer.get();
}

// Takes a copy and sorts it; an even count averages the middle two, so {3, 1, 4, 2} sorts to {1,
// 2, 3, 4} and gives (2 + 3) / 2 = 2.5, and no samples give 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void runSave(benchmark::State& state, bool twoDatabases)
{
    hospitaldb::Server* s = server();
    if (!s) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + saveServerError));
        return;
    }
    const QString diet =
        QStringLiteral("STATION..Nurse_AppendDiet '%1','','REG','03/08/2025 02:00 PM','%2','BENCH',''")
            .arg(patient, kRemark);
    const QString log =
        QStringLiteral("STATION..sp_Save_Station_Logs '%1','%2','E001','CCU'").arg(patient, kRemark);
    std::vector<double> times;
    try {
        for (auto _ : state) {
            // The clock covers the whole save, commit included; SetIterationTime hands it to the
            // library, which is why both are registered with UseManualTime.
            const auto t0 = std::chrono::steady_clock::now();
            // Both calls share one transaction, so the single commit covers the order in
            // PATIENT_DATA and the log in STATION.
            if (twoDatabases) {
                s->beginTransaction();
                s->execute(diet);
                s->execute(log);
                s->commit();
            } else {
                s->execute(log);
            }
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            times.push_back(t);
            state.SetIterationTime(t);
        }
    } catch (const db::Error& e) {
        // Rolled back on failure so the shared server is not left inside a transaction for the
        // benchmark that runs next.
        if (s->inTransaction())
            s->rollback();
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + e.message()));
        return;
    }
    state.counters["save_us"] = median(times) * 1e6;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("save_two_databases", [](benchmark::State& st) { runSave(st, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("save_one_database", [](benchmark::State& st) { runSave(st, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
