// Times what the database answers for one code entered in the pharmacy
// request entry: the item at the pharmacy, the generic name tried first, the
// pending and repeat checks, the refresh of the stay's medicine list with the
// not-administered check, the company account and price, and the high-alert
// tags. The nurse waits for all of them together; their median must stay
// under 5 ms (counter `under_5ms`).
#include "WorkspaceBenches.h"

#include "StepTimes.h"

#include "components/Components.h"
#include "components/clsDrug.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "pharmacy/PharmacyStatements.h"
#include "shell/accountchecks.h"
#include "shell/examchecks.h"

#include <benchmark/benchmark.h>

namespace {

void pharmacyLookUp(benchmark::State& state, const QString& idNum, const QString& code)
{
    clsDrug drug; // not connected: it reads on the program's connection
    bench::StepTimes times({"item", "generic", "pending", "repeat", "administered", "account", "price", "alert"});
    int boxes = 0;
    const MsgBoxHook previous = setMsgBoxHook([&](const QString&, int, const QString&) {
        ++boxes;
        return vbYes;
    });
    bool found = false;
    for (auto _ : state) {
        state.SetIterationTime(times.run({
            [&] { found = drug.Drug.SearchDrug(code, QStringLiteral("20")); },
            [&] { benchmark::DoNotOptimize(drug.Drug.Generic.Search(code)); },
            [&] { benchmark::DoNotOptimize(IsExamPending(idNum, code, QStringLiteral("PH"))); },
            [&] { benchmark::DoNotOptimize(ConfirmRepeatProcessed(idNum, code, QStringLiteral("PH"))); },
            [&] {
                refreshPatientMedicines(sharedConnection(), idNum);
                benchmark::DoNotOptimize(HasNotAdministeredMeds(idNum, code, 2));
            },
            [&] { benchmark::DoNotOptimize(chargedToCompany(sharedConnection(), idNum)); },
            [&] { benchmark::DoNotOptimize(readCompanyPrice(sharedConnection(), code, QStringLiteral("20"))); },
            [&] { benchmark::DoNotOptimize(highAlertNotice(sharedConnection(), code)); },
        }));
    }
    setMsgBoxHook(previous);
    times.report(state, 5);
    state.counters["found"] = found ? 1 : 0;
    state.counters["boxes"] = boxes;
}

} // namespace

void registerPharmacyLookUpBenchmark(hospitaldb::Server& server)
{
    // The CCU stay with the most pharmacy requests, and the drug it asked for most.
    const db::ResultSet stay = server.querySqlite(QStringLiteral(
        "SELECT c.IDNum, c.ItemID FROM station.tbNurseCommunicationFile c JOIN patient_data.tbPatient p "
        "ON p.IDNum = c.IDNum WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL AND c.RevenueID = 'PH' "
        "GROUP BY c.IDNum, c.ItemID ORDER BY count(*) DESC LIMIT 1"));
    if (stay.rows.empty()) {
        bench::note(QStringLiteral("error: no pharmacy request at the CCU to look up"));
        return;
    }
    const QString idNum = stay.rows[0][0].toString();
    const QString code = stay.rows[0][1].toString();
    bench::note(QStringLiteral("pharmacy look-up: %1 for stay %2").arg(code, idNum));
    benchmark::RegisterBenchmark("pharmacy_code_lookup_statements",
                                 [idNum, code](benchmark::State& st) { pharmacyLookUp(st, idNum, code); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}
