// The assessment lists that the clinical and cash assessment windows reload on
// every activation, after every save and revoke: one admission's lines out of
// a station's whole assessment history, through the embedded server exactly
// as the windows send them. The nurse waits on it each time she comes back to
// the window, so it must stay well under 5 ms (counter `under_5ms`).
#include "BenchSupport.h"
#include "HospitalGenerator.h"

#include "db/Error.h"
#include "hospitaldb/Server.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using bench::median;
using bench::timed;

std::shared_ptr<hospitaldb::Server> assessServer;
QString assessServerError;
QString busiestAdmission;

// The generated hospital holds no assessments: give every laboratory and
// imaging request of the station's history an assessment line, five lines to
// a number, so that the table has the size years of cash-basis stays give.
void fillAssessments(hospitaldb::Server& s)
{
    const db::ResultSet n = s.querySqlite(QStringLiteral("SELECT count(*) FROM station.tbCCUAssessment"));
    if (n.rows.at(0).at(0).toLongLong() == 0) {
        std::fprintf(stderr, "assessments: filling the assessment history\n");
        s.runScript(QStringLiteral(
            "BEGIN;"
            "INSERT INTO station.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, "
            "Description,"
            "  Quantity, AssessNum, Amount, UserID, RevenueID, Remarks, StationID, Status)"
            " SELECT c.HospNum, c.IDNum, 'PATIENT', c.RequestDate, c.ItemID, c.Description, 1,"
            "  'CU' || (c.rowid / 5), 100, 'E001', c.RevenueID, '', c.StationID,"
            "  CASE c.rowid % 7 WHEN 0 THEN 'REVOKED' WHEN 1 THEN 'Pending' ELSE 'Given' END"
            " FROM station.tbNurseCommunicationFile AS c WHERE c.RevenueID IN ('LB', 'XR', 'US', 'CT');"
            "COMMIT;"
            "ANALYZE station;"));
    }
    // Walk-in assessments: one number of two lines for every hundredth request,
    // all under "CASH", which the walk-in window lists whole.
    const db::ResultSet walkIns = s.querySqlite(
        QStringLiteral("SELECT count(*) FROM station.tbCCUAssessment WHERE IDNum = 'CASH'"));
    if (walkIns.rows.at(0).at(0).toLongLong() == 0) {
        std::fprintf(stderr, "assessments: filling the walk-in history\n");
        s.runScript(QStringLiteral(
            "BEGIN;"
            "INSERT INTO station.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, Description,"
            "  Quantity, AssessNum, Amount, UserID, RevenueID, Remarks, StationID, Status)"
            " SELECT 'CASH', 'CASH', 'WALK IN ' || (c.rowid / 200), c.RequestDate, c.ItemID, c.Description, 1,"
            "  'C' || (c.rowid / 200) || 'A', 100, 'E001', c.RevenueID, '', c.StationID,"
            "  CASE c.rowid % 7 WHEN 0 THEN 'REVOKED' WHEN 1 THEN 'Pending' ELSE 'Given' END"
            " FROM station.tbNurseCommunicationFile AS c WHERE c.rowid % 100 IN (0, 1);"
            "COMMIT;"
            "ANALYZE station;"));
    }
    const db::ResultSet busiest = s.querySqlite(QStringLiteral(
        "SELECT IDNum FROM station.tbCCUAssessment WHERE IDNum <> 'CASH' GROUP BY IDNum ORDER BY count(*) DESC "
        "LIMIT 1"));
    busiestAdmission = busiest.rows.empty() ? QString() : busiest.rows.at(0).at(0).toString();
}

hospitaldb::Server* server()
{
    if (!assessServer && assessServerError.isEmpty()) {
        try {
            auto s = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
            fillAssessments(*s);
            assessServer = s;
            qAddPostRoutine([] { assessServer.reset(); });
        } catch (const db::Error& e) {
            assessServerError = e.message();
        } catch (const std::exception& e) {
            assessServerError = QString::fromUtf8(e.what());
        }
    }
    return assessServer.get();
}

// `idNum` empty: the busiest admission.
void runList(benchmark::State& state, const QString& callTemplate, const QString& idNum = QString())
{
    hospitaldb::Server* s = server();
    if (!s || busiestAdmission.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + assessServerError));
        return;
    }
    const QString tsql = callTemplate.arg(idNum.isEmpty() ? busiestAdmission : idNum);
    db::ResultSet rows;
    try {
        rows = s->execute(tsql); // warms the translation cache
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + e.message()));
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(timed([&] { benchmark::DoNotOptimize(s->execute(tsql)); }));
        state.SetIterationTime(times.back());
    }
    const double m = median(times);
    state.counters["rows"] = double(rows.rows.size());
    state.counters["median_ms"] = m * 1e3;
    state.counters["under_5ms"] = m < 5e-3 ? 1 : 0;
}

const bool registered = [] {
    benchmark::RegisterBenchmark(
        "assessment_list_clinical",
        [](benchmark::State& st) {
            runList(st, QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus '%1','CU'"));
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "assessment_list_cash",
        [](benchmark::State& st) { runList(st, QStringLiteral("STATION..sp_CCU_AssessmentStatus '%1'")); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // The walk-in window's "List of Assessment Entered" and its refresh after a cancel.
    benchmark::RegisterBenchmark("assessment_list_walkin",
                                 [](benchmark::State& st) {
                                     runList(st, QStringLiteral("STATION..sp_CCU_AssessmentStatus '%1'"),
                                             QStringLiteral("CASH"));
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
