// Times what the database answers for one tick in the laboratory list of the
// Send Requests tab, before the remarks dialog opens and after it closes: the
// nurse's right, the laboratory's clearance, the pending and repeat checks,
// the profile's members and the price. The nurse waits for all of them
// together; their median must stay under 5 ms (counter `under_5ms`).
#include "WorkspaceBenches.h"

#include "StepTimes.h"

#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "hospitaldb/Server.h"
#include "ordering/OrderingStatements.h"
#include "shell/accountchecks.h"
#include "shell/examchecks.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kTargetMs = 5;
// The lipid profile of the generated catalogue: four members.
const QString kExam = QStringLiteral("LIPD");

void labTick(benchmark::State& state, const QString& idNum, const QString& rateClass)
{
    FlexGrid profiles;
    profiles.setCols(5);
    bench::StepTimes times({"right", "clearance", "pending", "repeat", "profile", "price"});
    int boxes = 0;
    // A pending or processed exam asks; the nurse goes on.
    const MsgBoxHook previous = setMsgBoxHook([&](const QString&, int, const QString&) {
        ++boxes;
        return vbYes;
    });
    for (auto _ : state) {
        profiles.Clear();
        profiles.setRows(2);
        state.SetIterationTime(times.run({
            [&] { benchmark::DoNotOptimize(HasUserRight(QStringLiteral("1"))); },
            [&] { benchmark::DoNotOptimize(IsDepartmentCleared(idNum, QStringLiteral("LB"))); },
            [&] { benchmark::DoNotOptimize(IsExamPending(idNum, kExam, QStringLiteral("LB"))); },
            [&] { benchmark::DoNotOptimize(ConfirmRepeatProcessed(idNum, kExam, QStringLiteral("LB"))); },
            [&] { benchmark::DoNotOptimize(LoadProfileExams(kExam, profiles)); },
            [&] {
                benchmark::DoNotOptimize(readExamAmount(sharedConnection(), QStringLiteral("LB"), rateClass, kExam));
            },
        }));
    }
    setMsgBoxHook(previous);

    times.report(state, kTargetMs);
    state.counters["members"] = profiles.Rows() - 1;
    state.counters["priced"] = readExamAmount(sharedConnection(), QStringLiteral("LB"), rateClass, kExam).isEmpty() ? 0 : 1;
    state.counters["boxes"] = boxes;
}

} // namespace

void registerLabTickBenchmark(hospitaldb::Server& server, const QString& employeeId)
{
    server.runScript(QStringLiteral("INSERT OR REPLACE INTO station.tbNurseUserRights (EmployeeID, EmployeeRights) "
                                    "VALUES ('%1', '|1|2|3|16')")
                         .arg(employeeId));
    // The CCU stay with the most request lines: the pending and repeat checks
    // have the most to look through.
    const db::ResultSet stay = server.querySqlite(QStringLiteral(
        "SELECT p.IDNum, r.RoomClassID FROM patient_data.tbPatient p JOIN patient_data.tbRoom r ON r.RoomID = p.RoomID "
        "WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL "
        "ORDER BY (SELECT count(*) FROM station.tbNurseCommunicationFile c WHERE c.IDNum = p.IDNum) DESC LIMIT 1"));
    if (stay.rows.empty()) {
        bench::note(QStringLiteral("error: no stay at the CCU to tick an exam for"));
        return;
    }
    const QString idNum = stay.rows[0][0].toString();
    // The generated rooms carry ward letters rather than price classes: the
    // CCU's private-room class then, so that the look-up finds a price.
    QString rateClass = stay.rows[0][1].toString().trimmed();
    if (rateClass.size() != 1 || rateClass < QLatin1String("A") || rateClass > QLatin1String("H"))
        rateClass = QStringLiteral("E");
    bench::note(QStringLiteral("laboratory tick: %1 for stay %2, price class %3").arg(kExam, idNum, rateClass));
    benchmark::RegisterBenchmark("lab_tick_statements",
                                 [idNum, rateClass](benchmark::State& st) { labTick(st, idNum, rateClass); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}
