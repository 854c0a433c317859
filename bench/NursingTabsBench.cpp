// The loads of the workspace's nursing tabs for one admission of the large
// hospital: every read a tab makes when the nurse chooses it, through the
// client layer and the in-house components exactly as the tab makes them.
// A tab must load in well under what a person notices: counter `under_20ms`
// is 1 when the median load takes less than 20 ms.
#include "HospitalGenerator.h"
#include "TabLoads.h"

#include "components/ComponentConnection.h"
#include "components/clsConfinement.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "db/Error.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "nursing/NursingStatements.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using bench::readAll;

struct Nursing {
    std::shared_ptr<hospitaldb::Server> server;
    db::Connection connection;
    QString idNum, hospNum; // a CCU patient in the ward with a profile and earlier stays
    std::unique_ptr<clsPatientSearch> search;
    std::unique_ptr<clsRequest> requests;
    std::unique_ptr<clsConfinement> confinements;
};

std::unique_ptr<Nursing> nursing;
QString nursingError;

Nursing* setUp()
{
    if (nursing || !nursingError.isEmpty())
        return nursing.get();
    try {
        auto n = std::make_unique<Nursing>();
        n->server = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
        n->connection = db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(n->server));
        const db::ResultSet pick = n->server->querySqlite(QStringLiteral(
            "SELECT p.IDNum, p.HospNum FROM patient_data.tbPatient AS p "
            "JOIN station.tbNurseProfile AS f ON f.IDNum = p.IDNum AND f.Hospnum = p.HospNum "
            "WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL "
            "ORDER BY (SELECT count(*) FROM patient_data.tbPatient AS q WHERE q.HospNum = p.HospNum) DESC, p.IDNum "
            "LIMIT 1"));
        if (pick.rows.empty())
            throw db::Error(QStringLiteral("no CCU patient with a nursing profile: regenerate the hospital"));
        n->idNum = pick.rows[0][0].toString();
        n->hospNum = pick.rows[0][1].toString();
        // The components work on the bench's connection.
        const db::Connection connection = n->connection;
        setComponentConnectionResolver([connection](const QString&, db::Connection& out) {
            out = connection;
            return true;
        });
        n->search = std::make_unique<clsPatientSearch>();
        n->search->InitConnection(n->connection);
        if (!n->search->ValidateAdmission(n->idNum))
            throw db::Error(QStringLiteral("admission %1 not found").arg(n->idNum));
        n->requests = std::make_unique<clsRequest>(QString());
        n->confinements = std::make_unique<clsConfinement>(QString());
        nursing = std::move(n);
        qAddPostRoutine([] { nursing.reset(); }); // closed while Qt is still there
    } catch (const db::Error& e) {
        nursingError = e.message();
    } catch (const std::exception& e) {
        nursingError = QString::fromUtf8(e.what());
    }
    return nursing.get();
}

void loadVitalSigns(Nursing& n)
{
    readAll(n.requests->GetRequests(n.connection.connectionString(), n.idNum, QStringLiteral("4")));
}

void loadNurseNotes(Nursing& n)
{
    readAll(n.connection.open(QStringLiteral("select GETDATE() AS Tdate")));
    db::Recordset notes = openNurseNotes(n.connection, n.idNum);
    const QString first = notes.eof() ? QString() : notes.field(4).text();
    readAll(std::move(notes));
    // ... and a click on the first note.
    if (std::optional<db::Recordset> note = openNurseNote(n.connection, first))
        readAll(std::move(*note));
}

void loadPatientProfile(Nursing& n)
{
    readAll(openMasterAllergies(n.connection, n.hospNum));
    readAll(openNurseProfile(n.connection, n.hospNum, n.idNum));
    readAll(openAdmissionHistoryTexts(n.connection, n.idNum));
}

void loadClinicalSummary(Nursing& n)
{
    n.search->Admission.Patient.Refresh();
    readAll(n.confinements->GetConfinementPeriod(n.connection.connectionString(), n.hospNum,
                                                 n.search->Admission.AdmissionDate));
}

void runLoad(benchmark::State& state, const std::function<void(Nursing&)>& load)
{
    Nursing* n = setUp();
    if (!n) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + nursingError));
        return;
    }
    bench::timeLoad(state, [&] { load(*n); }, 20);
}

const bool registered = [] {
    const std::pair<const char*, void (*)(Nursing&)> tabs[] = {{"tab_vital_signs", loadVitalSigns},
                                                              {"tab_nurse_notes", loadNurseNotes},
                                                              {"tab_patient_profile", loadPatientProfile},
                                                              {"tab_clinical_summary", loadClinicalSummary}};
    for (const auto& [name, load] : tabs)
        benchmark::RegisterBenchmark(name, [load](benchmark::State& st) { runLoad(st, load); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
