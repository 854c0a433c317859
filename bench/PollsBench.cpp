// The four station-queue polls that every workstation of the unit runs every
// five to ten seconds: each procedure through the embedded server, as the main
// window sends it, against its own body run by hand in SQLite. A poll is cheap
// only when it stays cheap on a hospital's whole history, so the queues here
// hold years of finished work and a handful of open entries; every poll must
// answer in well under a millisecond (counter `under_1ms` is 1 when it does).
#include "BenchSupport.h"
#include "HospitalGenerator.h"
#include "SqliteRunner.h"

#include "db/Error.h"
#include "hospitaldb/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using bench::median;
using bench::timed;

std::shared_ptr<hospitaldb::Server> pollServer;
QString pollServerError;

long long scalar(hospitaldb::Server& s, const QString& sql)
{
    const db::ResultSet r = s.querySqlite(sql);
    return r.rows.empty() || r.rows[0].empty() ? 0 : r.rows[0][0].toLongLong();
}

// The generated hospital has no result queue and no instruction sheets: give
// them the history a station accumulates (one printed result for every
// processed laboratory and imaging request line, a sheet for every stay that
// ended at the coronary and stroke units), plus a few open entries at the CCU.
void fillQueues(hospitaldb::Server& s)
{
    if (scalar(s, QStringLiteral("SELECT count(*) FROM station.tbNurseResultQueue")) == 0) {
        std::fprintf(stderr, "polls: filling the result queue and the instruction sheets\n");
        s.runScript(
            QStringLiteral("BEGIN;"
                           "INSERT INTO station.tbNurseResultQueue (RequestNum, RevenueID, StationID, IDNum, "
                           "HospNum, ItemID, ExamName,"
                           "  ChargeSlip, ResultDate, Printed, PrintedDate)"
                           " SELECT c.Requestnum, c.RevenueID, c.StationID, c.IDNum, c.HospNum, c.ItemID, "
                           "c.Description, c.Requestnum,"
                           "  c.ProcessDate, 1, c.ProcessDate"
                           " FROM station.tbNurseCommunicationFile AS c"
                           " WHERE c.RecordStatus = 'X' AND c.RevenueID IN ('LB', 'XR', 'US', 'CT');"
                           "INSERT OR IGNORE INTO station.tbNurseDischargeSheet (IDNum, Instructions, "
                           "Medications, UserID, TransDate)"
                           " SELECT p.IDNum, 'Rest at home.', 'As prescribed.', 'E001', p.DischargeDate"
                           " FROM patient_data.tbPatient AS p WHERE p.StationID IN ('CCU', 'ACSU') AND "
                           "p.DischargeDate IS NOT NULL;"
                           "COMMIT;"
                           "ANALYZE station;"));
    }
    // A few results and claim slips of today still open at the CCU.
    s.runScript(QStringLiteral(
        "UPDATE station.tbNurseResultQueue SET Printed = 0, PrintedDate = NULL WHERE QueueID IN"
        " (SELECT QueueID FROM station.tbNurseResultQueue WHERE StationID = 'CCU' ORDER BY QueueID DESC "
        "LIMIT 4)"
        " AND NOT EXISTS (SELECT 1 FROM station.tbNurseResultQueue WHERE StationID = 'CCU' AND Printed = 0);"
        "UPDATE billing.tbBillClaimSlip SET status = NULL WHERE rowid IN"
        " (SELECT rowid FROM billing.tbBillClaimSlip WHERE StationID = 'CCU' ORDER BY rowid DESC LIMIT 3)"
        " AND NOT EXISTS (SELECT 1 FROM billing.tbBillClaimSlip WHERE StationID = 'CCU' AND status IS "
        "NULL);"));
}

hospitaldb::Server* server()
{
    if (!pollServer && pollServerError.isEmpty()) {
        try {
            auto s = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
            fillQueues(*s);
            pollServer = s;
            qAddPostRoutine([] { pollServer.reset(); }); // closed while Qt is still there
        } catch (const db::Error& e) {
            pollServerError = e.message();
        } catch (const std::exception& e) {
            pollServerError = QString::fromUtf8(e.what());
        }
    }
    return pollServer.get();
}

// The procedure's own body with its argument bound, as the server binds it.
bench::SqliteStatement body(const QString& database, const QString& name, const QString& argument)
{
    QDirIterator it(QStringLiteral(":/hospitaldb/procedures/") + database, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            break;
        return {QString::fromUtf8(f.readAll()).toStdString(), {argument}, {}};
    }
    return {};
}

using bench::median;
using bench::timed;

void runPoll(benchmark::State& state, const QString& tsql, const QString& procedure)
{
    hospitaldb::Server* s = server();
    if (!s) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + pollServerError));
        return;
    }
    const bench::SqliteStatement handWritten =
        body(QStringLiteral("STATION"), procedure, QStringLiteral("CCU"));
    if (handWritten.sql.empty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no SQL body for STATION..") + procedure));
        return;
    }
    db::ResultSet a;
    QString diff;
    if (!bench::setUpOrSkip(state, [&] {
            a = s->execute(tsql); // warms the translation cache
            diff = bench::compareResults(a, bench::runSqlite(s->handle(), handWritten));
        }))
        return;
    if (!diff.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("results differ: ") + diff));
        return;
    }
    std::vector<double> ta, tb;
    bench::timeInTurns(
        state, [&] { benchmark::DoNotOptimize(s->execute(tsql)); },
        [&] { benchmark::DoNotOptimize(bench::runSqlite(s->handle(), handWritten)); }, ta, tb);
    const double ma = median(ta), mb = median(tb);
    state.counters["rows"] = double(a.rows.size());
    state.counters["tsql_us"] = ma * 1e6;
    state.counters["sqlite_us"] = mb * 1e6;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
    state.counters["under_1ms"] = ma < 1e-3 ? 1 : 0;
}

struct PollCase {
    const char* name;
    const char* tsql;
    const char* procedure;
};

const PollCase pollCases[] = {
    {"poll_results", "Station..sp_Nurse_Get_ResultsAutoPrint 'CCU'", "sp_Nurse_Get_ResultsAutoPrint"},
    {"poll_discharge", "Station..sp_Nurse_Get_Patient_ForDischarge 'CCU'",
     "sp_Nurse_Get_Patient_ForDischarge"},
    {"poll_claim_slips", "Station..sp_Nurse_Get_Patient_ClaimSlip 'CCU'", "sp_Nurse_Get_Patient_ClaimSlip"},
    {"poll_instruction_sheets",
     "Station..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet 'CCU'",
     "sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"},
};

const bool registered = [] {
    for (const PollCase& c : pollCases)
        benchmark::RegisterBenchmark(c.name,
                                     [c](benchmark::State& st) {
                                         runPoll(st, QString::fromLatin1(c.tsql),
                                                 QString::fromLatin1(c.procedure));
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
