// View of the Clinical Summary tab: the summary document of the latest stay
// of the hospital's patient with the most stays (at least ten), its
// confinements listed in the tab as its loader lists them. Timed from the
// click on View until the event loop is idle.
#include "WindowBench.h"

#include "components/Components.h"
#include "components/clsConfinement.h"
#include "components/clsCurrentuser.h"
#include "controls/FlexGrid.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"
#include "nursing/ClinicalSummaryPage.h"
#include "workspace/frmFinal.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// The hospital number of the patient with the most stays.
QString patientWithMostStays()
{
    static QString hospNum;
    if (!hospNum.isEmpty())
        return hospNum;
    const db::ResultSet r = Components.CurrentUser->embeddedServer()->querySqlite(QStringLiteral(
        "SELECT HospNum, count(*) AS Stays FROM patient_data.tbPatient GROUP BY HospNum ORDER BY Stays DESC LIMIT 1"));
    if (r.rows.empty() || r.rows[0][1].toInt() < 10)
        throw db::Error(QStringLiteral("no patient with ten stays: regenerate the hospital"));
    hospNum = r.rows[0][0].toString();
    return hospNum;
}

const bool registered = bench::benchStep(
    {QStringLiteral("clinical_summary_view_10_stays"), 100, bench::WindowGroup::Tabs,
     [](const bench::BenchAdmission& a) {
         bench::ensureWorkspace(a);
         frmFinal& ws = frmFinal::Get();
         ws.tabSSTab1->setCurrentIndex(6);
         auto* page = qobject_cast<ClinicalSummaryPage*>(ws.pages[6]);
         // The confinements of that patient, as the tab's loader lists them.
         FlexGrid& g = *page->mshflexClin;
         db::Recordset rs = Components.NurseConfinement->GetConfinementPeriod(
             Components.CurrentUser->sqlconnection().connectionString(), patientWithMostStays(), QDateTime());
         g.setRows(2);
         for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
             if (row >= g.Rows())
                 g.setRows(row + 1);
             for (int c = 1; c <= 4; ++c)
                 g.setTextMatrix(row, c, rs.field(c - 1).text());
         }
         g.setRow(1);
         page->cmdClinical[0]->setEnabled(true);
     },
     [](const bench::BenchAdmission&) {
         qobject_cast<ClinicalSummaryPage*>(frmFinal::Get().pages[6])->cmdClinical[0]->click();
     },
     {}});

} // namespace
