// The save of a nurse note on the large hospital: the server's clock, the one
// transaction of the new note and the reload of the admission's list, for an
// admission with a thousand notes, through the statements the tab sends.
// Counter `under_20ms` is 1 when the median save and reload take less than
// 20 ms. The notes the benchmark adds are deleted again when it ends.
#include "HospitalGenerator.h"
#include "TabLoads.h"

#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "nursing/NursingStatements.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using bench::readAll;

// A ward admission of the hospital with a thousand notes of the bench's own,
// told apart by their station.
const QString kBenchStation = QStringLiteral("BENCH");

void saveNoteAndReload(benchmark::State& state)
{
    std::shared_ptr<hospitaldb::Server> server;
    try {
        server = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    db::Connection connection(std::make_shared<hospitaldb::EmbeddedDriver>(server));
    const db::ResultSet pick = server->querySqlite(QStringLiteral(
        "SELECT IDNum FROM patient_data.tbPatient WHERE StationID = 'CCU' AND DischargeDate IS NULL "
        "ORDER BY IDNum LIMIT 1"));
    if (pick.rows.empty()) {
        state.SkipWithError("no CCU patient in the ward: regenerate the hospital");
        return;
    }
    const QString idNum = pick.rows[0][0].toString();
    const auto removeOwn = [&] {
        server->runScript(QStringLiteral("DELETE FROM station.tbNurseNotes WHERE StationID = '%1'").arg(kBenchStation));
    };
    removeOwn();
    const long long existing =
        server->querySqlite(QStringLiteral("SELECT count(*) FROM station.tbNurseNotes WHERE IDNum = '%1'").arg(idNum))
            .rows[0][0]
            .toLongLong();
    server->runScript(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO station.tbNurseNotes (IDNum, TransDate, Dayshift, Notes, UserID, StationID) "
                          "SELECT '%2', datetime('2025-03-01', '+' || (i * 10) || ' minutes'), '6AM-2PM', "
                          "'Routine observation ' || i, 'E001', '%3' FROM n")
                          .arg(std::max(0LL, 1000 - existing))
                          .arg(idNum, kBenchStation));

    const auto saveAndReload = [&] {
        readAll(connection.open(QStringLiteral("select GETDATE() AS Tdate")));
        connection.beginTrans();
        saveNurseNote(connection, idNum, QStringLiteral("03/08/2025 01:30:00 PM"),
                      QStringLiteral("Vital signs stable, no complaints."), QStringLiteral("6AM-2PM"),
                      QStringLiteral("E001"), kBenchStation);
        connection.commitTrans();
        readAll(connection.open(QStringLiteral("select GETDATE() AS Tdate")));
        readAll(openNurseNotes(connection, idNum));
    };
    bench::timeLoad(state, saveAndReload, 20);
    removeOwn();
}

const bool registered = [] {
    benchmark::RegisterBenchmark("save_nurse_note_1000_notes", saveNoteAndReload)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
