// Times what the database answers for one tick in the "Other Departments"
// list before the department's window opens, and for the first tick in a pick
// list: the nurse's right, the department's clearance, the MRI flag of the
// admission, the cash-basis procedure of a department without a flag of its
// own, and the pick list's two prices (at the price class and at rateF).
// The nurse waits for them together; their median must stay under 5 ms.
#include "WorkspaceBenches.h"

#include "StepTimes.h"

#include "db/Connection.h"
#include "hospitaldb/Server.h"
#include "ordering/OrderingStatements.h"
#include "shell/accountchecks.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kTargetMs = 5;

void othersTick(benchmark::State& state, const QString& idNum, const QString& ctExam)
{
    bench::StepTimes times({"right", "clearance", "mri_flag", "cash_basis", "price", "rate_f"});
    for (auto _ : state) {
        db::Connection& conn = sharedConnection();
        state.SetIterationTime(times.run({
            [&] { benchmark::DoNotOptimize(HasUserRight(QStringLiteral("1"))); },
            [&] { benchmark::DoNotOptimize(IsDepartmentCleared(idNum, QStringLiteral("MR"))); },
            [&] { benchmark::DoNotOptimize(readOtherDepartmentFlag(conn, idNum, QStringLiteral("MI"))); },
            [&] {
                benchmark::DoNotOptimize(readOtherDepartmentCashBasis(conn, idNum, QStringLiteral("MR")));
            },
            [&] {
                benchmark::DoNotOptimize(
                    readExamAmount(conn, QStringLiteral("CT"), QStringLiteral("E"), ctExam));
            },
            [&] { benchmark::DoNotOptimize(readRateFAmount(conn, QStringLiteral("CT"), ctExam)); },
        }));
    }
    times.report(state, kTargetMs);
    state.counters["answered"] =
        readOtherDepartmentCashBasis(sharedConnection(), idNum, QStringLiteral("MR")) ? 1 : 0;
}

} // namespace

void registerOtherDepartmentsBenchmark(hospitaldb::Server& server)
{
    const db::ResultSet stay = server.querySqlite(QStringLiteral(
        "SELECT p.IDNum FROM patient_data.tbPatient p WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL "
        "ORDER BY (SELECT count(*) FROM station.tbNurseCommunicationFile c WHERE c.IDNum = p.IDNum) DESC "
        "LIMIT 1"));
    const db::ResultSet exam = server.querySqlite(
        QStringLiteral("SELECT CtExamID FROM build_file.tbCoCTExam ORDER BY CtExamID LIMIT 1"));
    if (stay.rows.empty() || exam.rows.empty()) {
        bench::note(QStringLiteral("error: no CCU stay or CT examination for the other departments"));
        return;
    }
    const QString idNum = stay.rows[0][0].toString();
    const QString ctExam = exam.rows[0][0].toString();
    bench::note(QStringLiteral("other departments tick: stay %1, CT exam %2").arg(idNum, ctExam));
    benchmark::RegisterBenchmark("other_departments_tick_statements",
                                 [idNum, ctExam](benchmark::State& st) { othersTick(st, idNum, ctExam); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}
