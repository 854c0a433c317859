// Times the save of a full orders grid on the generated hospital: 20
// laboratory examinations for the busiest CCU stay, written in one
// transaction with the laboratory's direct charging, then forwarded to the
// laboratory with the request form opened. The nurse waits for it after the
// requesting doctor; its median must stay under 50 ms (counter `under_50ms`).
// What a save writes is removed after it, so the hospital stays as generated.
#include "WorkspaceBenches.h"

#include "../BenchSupport.h"

#include "components/Components.h"
#include "components/clsPatientSearch.h"
#include "components/frmReportViewer.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "ordering/SaveOrders.h"
#include "ordering/SendRequestsPage.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/frmFinal.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// The save's median in milliseconds must fall below this for the `under_50ms` counter to read 1.
constexpr double kTargetMs = 50;
// The catalogue query asks for this many examinations, and registration gives up when fewer come
// back, so every save writes exactly this many grid rows.
constexpr int kRows = 20;

// One catalogue examination as the grid needs it. The description is cut to 45 characters when the
// list is built.
struct Exam {
    QString code, description, section;
};

// Brings the orders grid back to one blank data row, then adds a row per examination and fills
// columns 1 to 17. The seventh column is "Y" on every fifth row (i = 0, 5, 10, 15, so 4 of 20) and
// "N" elsewhere.
void fillGrid(SendRequestsPage& page, const std::vector<Exam>& exams)
{
    // The grid belongs to the workspace's Send Requests page, so the rows filled here are the ones
    // SaveOrders reads.
    FlexGrid& g = *page.mshflexOrders;
    // Blanking the one row that setRows(2) keeps means each iteration starts from the same grid,
    // whatever the previous save left.
    g.setRows(2);
    for (int c = 1; c < g.Cols(); ++c)
        g.setTextMatrix(1, c, QString());
    for (size_t i = 0; i < exams.size(); ++i) {
        const int row = page.addOrderRow();
        const QString cells[] = {"LB",
                                 exams[i].code,
                                 exams[i].description,
                                 "1",
                                 " 350",
                                 exams[i].section,
                                 i % 5 == 0 ? "Y" : "N",
                                 "",
                                 "lstListLaboratory",
                                 "",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "",
                                 ""};
        // cells[0] goes to column 1, and so on up to column 17; column 0 is not touched.
        for (int c = 1; c <= 17; ++c)
            g.setTextMatrix(row, c, cells[c - 1]);
    }
}

// Deletes each top-level report viewer, so the request forms opened by each save do not pile up
// over the iterations.
void closeViewers()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReportViewer*>(w))
            delete w;
}

// The generated hospital stays as it was generated: what a save wrote goes.
void removeSaves(hospitaldb::Server& server, const QString& employeeId)
{
    // Deletes by UserID from the five tables a save writes to. It runs once at registration and
    // after every save.
    server.runScript(QStringLiteral("DELETE FROM station.tbNurseLogBook WHERE UserID = '%1';"
                                    "DELETE FROM station.tbNurseCommunicationFile WHERE UserID = '%1';"
                                    "DELETE FROM station.tbNurse_StatRequest WHERE UserID = '%1';"
                                    "DELETE FROM laboratory.tbLabRequest WHERE UserID = '%1';"
                                    "DELETE FROM laboratory.tbLabRequestForm WHERE UserID = '%1';")
                         .arg(employeeId));
}

void saveOrders(benchmark::State& state, SendRequestsPage& page, const std::vector<Exam>& exams,
                hospitaldb::Server& server)
{
    int boxes = 0;
    // Counts every message box and writes its text to the log, answering vbOK so that no dialog
    // stops a timed save.
    const MsgBoxHook previous = setMsgBoxHook([&](const QString& text, int, const QString&) {
        ++boxes;
        bench::note(QStringLiteral("message: ") + text);
        return vbOK;
    });
    std::vector<double> times;
    for (auto _ : state) {
        fillGrid(page, exams);
        // Set before each save, so every timed save runs with the laboratory's direct charging.
        HospitalSettings.IsLBDirectCharging = true;
        // Only SaveOrders is timed. Filling the grid, closing viewers, counting and the clean-up
        // fall outside the measured time.
        const double seconds = bench::timed([&] { SaveOrders(page); });
        times.push_back(seconds);
        state.SetIterationTime(seconds);
        closeViewers();
        // Counted before removeSaves deletes the rows. It is overwritten each iteration, so the
        // counter shows the last save's lines under its laboratory reference number.
        state.counters["batch_lines"] =
            server
                .querySqlite(
                    QStringLiteral("SELECT count(*) FROM laboratory.tbLabRequest WHERE RefNum = '%1'")
                        .arg(LabReferenceNum))
                .rows[0][0]
                .toDouble();
        // Shell.ValidatedUserID is the employeeId set at registration, the same ID removeSaves
        // used there.
        removeSaves(server, Shell.ValidatedUserID);
    }
    setMsgBoxHook(previous);
    // For example, a median of 0.042 s gives 42 ms, and `under_50ms` reads 1.
    const double ms = bench::median(times) * 1e3;
    state.counters["median_ms"] = ms;
    state.counters["under_50ms"] = ms < kTargetMs ? 1 : 0;
    state.counters["boxes"] = boxes; // 0: nothing failed
}

} // namespace

void registerSaveOrdersBenchmark(hospitaldb::Server& server, frmFinal& w, const QString& employeeId)
{
    // Picks the open CCU stay with the most communication-file lines, the same choice the other
    // workspace benchmarks make.
    const db::ResultSet stay =
        server.querySqlite(QStringLiteral("SELECT p.IDNum, p.HospNum, p.RoomID FROM patient_data.tbPatient p "
                                          "WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL "
                                          "ORDER BY (SELECT count(*) FROM station.tbNurseCommunicationFile c "
                                          "WHERE c.IDNum = p.IDNum) DESC LIMIT 1"));
    // Takes the first 20 active examinations by code whose codes are at most 10 characters long.
    const db::ResultSet catalogue = server.querySqlite(
        QStringLiteral(
            "SELECT LabexamID, LabExam, SectionCode FROM build_file.tbCoLabExam WHERE Status = 'A' "
            "AND length(LabexamID) <= 10 ORDER BY LabexamID LIMIT %1")
            .arg(kRows));
    if (stay.rows.empty() || catalogue.rows.size() < static_cast<size_t>(kRows)) {
        bench::note(QStringLiteral("error: no CCU stay or too few laboratory exams to save"));
        return;
    }
    // The forwarding reads the account and room of the current admission.
    static clsPatientSearch search;
    // The static search outlives this function, which the benchmark needs because it runs after
    // registration returns. It is installed only when no search is set yet and its connection
    // opens.
    if (!Components.PatientSearch && search.InitConnection(sharedConnection()))
        Components.PatientSearch = &search;
    // Clears what an interrupted earlier run may have left, so the saved rows come only from this
    // run.
    removeSaves(server, employeeId);
    // The workspace's first page is taken as the Send Requests page whose grid fillGrid fills.
    auto* page = qobject_cast<SendRequestsPage*>(w.pages[0]);
    // The header gets the stay's IDNum, HospNum and RoomID in the query's column order.
    w.txtId->setText(stay.rows[0][0].toString());
    w.txtPno->setText(stay.rows[0][1].toString());
    w.txtRoom->setText(stay.rows[0][2].toString());
    Shell.ValidatedUserID = employeeId;
    // The header notes the nurse waits for this save after the requesting doctor; a fixed doctor
    // stands in place of that choice.
    RequestingDoctor = {QStringLiteral("0"), QStringLiteral("BENCH DOCTOR")};
    std::vector<Exam> exams;
    for (const auto& row : catalogue.rows)
        exams.push_back({row[0].toString(), row[1].toString().left(45), row[2].toString()});
    bench::note(
        QStringLiteral("save of %1 laboratory rows for stay %2").arg(kRows).arg(stay.rows[0][0].toString()));
    // The lambda copies the page pointer and the exams but holds the server by reference, so the
    // server must live until RunSpecifiedBenchmarks returns.
    benchmark::RegisterBenchmark(
        "save_orders_20_lab_rows",
        [page, exams, &server](benchmark::State& st) { saveOrders(st, *page, exams, server); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
}
