// View of the Clinical Summary tab for a patient with ten stays: the bench's
// CCU patient gets seven earlier admissions of the bench's own (the generated
// hospital gives every patient three) before each run, removed after it.
// Timed from the click on View on the current stay until the event loop is
// idle; the tab's confinement list is loaded before, untimed.
#include "WindowBench.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "controls/FlexGrid.h"
#include "hospitaldb/Server.h"
#include "nursing/ClinicalSummaryPage.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kExtraStays = 7;

hospitaldb::Server& server()
{
    return *Components.CurrentUser->embeddedServer();
}

void removeExtraStays()
{
    if (Components.CurrentUser && Components.CurrentUser->embeddedServer())
        server().runScript(QStringLiteral("DELETE FROM patient_data.tbPatient WHERE IDNum LIKE 'BENCHSTAY%'"));
}

// Seven earlier stays for the patient of `idNum`, copies of that stay a
// month apart each, discharged after four days.
void addExtraStays(const QString& idNum)
{
    removeExtraStays();
    for (int n = 1; n <= kExtraStays; ++n)
        server().runScript(QStringLiteral(
            "CREATE TEMP TABLE bench_stay AS SELECT * FROM patient_data.tbPatient WHERE IDNum = '%1';"
            "UPDATE bench_stay SET IDNum = 'BENCHSTAY%2',"
            " AdmissionDate = strftime('%Y-%m-%d %H:%M:%f', AdmissionDate, '-%3 days'),"
            " DischargeDate = strftime('%Y-%m-%d %H:%M:%f', AdmissionDate, '-%4 days'), BillingDate = NULL;"
            "INSERT INTO patient_data.tbPatient SELECT * FROM bench_stay;"
            "DROP TABLE bench_stay;")
                               .arg(idNum)
                               .arg(n)
                               .arg(400 + 30 * n)
                               .arg(396 + 30 * n));
}

ClinicalSummaryPage& page()
{
    return *qobject_cast<ClinicalSummaryPage*>(frmFinal::Get().pages[6]);
}

const bool registered = bench::benchStep(
    {QStringLiteral("clinical_summary_view_10_stays"), 100, bench::WindowGroup::Tabs,
     [](const bench::BenchAdmission& a) {
         addExtraStays(a.idNum);
         bench::ensureWorkspace(a);
         frmFinal& ws = frmFinal::Get();
         ws.tabSSTab1->setCurrentIndex(0);
         Workspace.ReloadClinicalSummary = true;
         ws.tabSSTab1->setCurrentIndex(6); // the confinements, as the nurse sees them
         bench::untilIdle();
         page().mshflexClin->setRow(1);
     },
     [](const bench::BenchAdmission&) { page().cmdClinical[0]->click(); },
     removeExtraStays});

} // namespace
