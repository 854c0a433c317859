// Times what the database answers for one pick in the return window, on the
// CCU stay with the most pharmacy issues: the quantity issued of the code in
// the cell, the list of everything issued to the stay, the list of one charge
// slip, the pending-request check, the item at the pharmacy, its unit amount
// on the slip and what is left of the issue for a quantity; and the credit-memo number check of the posting
// (`IsCreditMemoUsed`), for a number in use and a free one. Each median must
// stay under 2 ms (counter `under_2ms`).
#include "WorkspaceBenches.h"

#include "StepTimes.h"

#include "components/Components.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "shell/pricing.h"

#include <benchmark/benchmark.h>

namespace {

int readAll(const QString& statement)
{
    db::Recordset rs = sharedConnection().open(statement);
    int rows = 0;
    for (; !rs.eof(); rs.moveNext())
        ++rows;
    rs.close();
    return rows;
}

void returnPick(benchmark::State& state, const QString& idNum, const QString& code, const QString& slip)
{
    clsDrug drug; // not connected: it reads on the program's connection
    clsIssuedMedicines issued;
    bench::StepTimes times({"issued", "list", "slip_list", "pending", "item", "amount", "left"});
    int listed = 0;
    bool found = false;
    for (auto _ : state) {
        state.SetIterationTime(times.run({
            [&] { benchmark::DoNotOptimize(drug.Drug.QuantityIssued(idNum, code)); },
            [&] { listed = readAll(issued.listStatement(idNum, QString())); },
            [&] { benchmark::DoNotOptimize(readAll(issued.listStatement(idNum, slip))); },
            [&] { benchmark::DoNotOptimize(hasPendingReturnRequest(sharedConnection(), idNum, slip, code)); },
            [&] { found = drug.Drug.SearchDrug(code, QStringLiteral("20")); },
            [&] { benchmark::DoNotOptimize(readActualAmount(sharedConnection(), slip, code)); },
            [&] { benchmark::DoNotOptimize(readIssueBalance(sharedConnection(), idNum, slip, QStringLiteral("PH"), code).left()); },
        }));
    }
    times.report(state, 2);
    state.counters["listed"] = listed;
    state.counters["found"] = found ? 1 : 0;
}

void creditMemoUsed(benchmark::State& state, const QString& used)
{
    bench::StepTimes times({"used", "free"});
    bool answers = true;
    for (auto _ : state) {
        state.SetIterationTime(times.run({
            [&] { answers = IsCreditMemoUsed(used) && answers; },
            [&] { answers = !IsCreditMemoUsed(QStringLiteral("999999")) && answers; },
        }));
    }
    times.report(state, 2);
    state.counters["answers_right"] = answers ? 1 : 0;
}

} // namespace

void registerReturnPickBenchmarks(hospitaldb::Server& server)
{
    // The CCU stay with the most pharmacy issues, its most issued drug and the slip of its first issue.
    const db::ResultSet stay = server.querySqlite(QStringLiteral(
        "SELECT s.IdNum, s.ItemId, min(s.RefNum) FROM inventory.tbInvStockCard s JOIN patient_data.tbPatient p "
        "ON p.IDNum = s.IdNum WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL AND s.LocationID = '20' "
        "GROUP BY s.IdNum, s.ItemId ORDER BY count(*) DESC LIMIT 1"));
    const db::ResultSet memo = server.querySqlite(
        QStringLiteral("SELECT CreditMemoNum FROM inventory.tbInvStockCard WHERE CreditMemoNum IS NOT NULL LIMIT 1"));
    if (stay.rows.empty() || memo.rows.empty()) {
        bench::note(QStringLiteral("error: no pharmacy issue at the CCU, or no credit memo, to return against"));
        return;
    }
    const QString idNum = stay.rows[0][0].toString();
    const QString code = stay.rows[0][1].toString();
    const QString slip = stay.rows[0][2].toString();
    const QString used = memo.rows[0][0].toString();
    bench::note(QStringLiteral("return pick: %1 on %2 for stay %3; memo %4").arg(code, slip, idNum, used));
    benchmark::RegisterBenchmark("return_pick_statements",
                                 [idNum, code, slip](benchmark::State& st) { returnPick(st, idNum, code, slip); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("is_credit_memo_used", [used](benchmark::State& st) { creditMemoUsed(st, used); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}
