// The patient workspace: its opening from the patient list, each tab's first
// visit after an opening, and the dialogs it opens.
#include "WindowBench.h"

#include "controls/FlexGrid.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"
#include "workspace/frmInfo.h"
#include "workspace/frmSearch.h"

#include <QTabWidget>

namespace {

const bool registered = [] {
    // A click on the admission's row of the list and a double-click: the
    // header, the activity lists and the first tab.
    bench::benchStep({QStringLiteral("workspace_open"), 100, bench::WindowGroup::Workspace,
                      [](const bench::BenchAdmission& a) {
                          bench::closeWorkspace();
                          frmSearch::Show().mshflexList->setRow(bench::listRowOf(a));
                      },
                      [](const bench::BenchAdmission&) {
                          frmSearch& list = frmSearch::Show();
                          if (list.mshflexList_Click())
                              list.mshflexList_DblClick();
                      },
                      {}});

    const char* tabs[] = {"tab_send_requests", "tab_activity_requests", "tab_results", "tab_vital_signs",
                          "tab_nurses_notes", "tab_patient_profile", "tab_clinical_summary", "tab_schedule"};
    for (int i = 0; i < 8; ++i)
        bench::benchStep({QString::fromLatin1(tabs[i]), 50, bench::WindowGroup::Tabs,
                          [i](const bench::BenchAdmission& a) {
                              bench::ensureWorkspace(a);
                              frmFinal::Get().tabSSTab1->setCurrentIndex(i == 0 ? 1 : 0);
                              Workspace.setAllReloadFlags(true); // as after an opening from the list
                          },
                          [i](const bench::BenchAdmission&) { frmFinal::Get().tabSSTab1->setCurrentIndex(i); },
                          {}});

    bench::benchWindow(QStringLiteral("dialog_diet"), QStringLiteral("frmPostDiet"));
    bench::benchWindow(QStringLiteral("dialog_height_and_weight"), QStringLiteral("frmHtWt"));
    bench::benchWindow(QStringLiteral("dialog_precautions"), QStringLiteral("frmPrecautions"));
    bench::benchWindow(QStringLiteral("dialog_check_data"), QStringLiteral("frmCheckData"));
    bench::benchWindow(QStringLiteral("dialog_patient_information"), [](const bench::BenchAdmission& a) {
        return new frmInfo(*frmSearch::Show().mshflexList, bench::listRowOf(a));
    });
    bench::benchWindow(QStringLiteral("dialog_access_code"), QStringLiteral("frmAccessCode"));
    return true;
}();

} // namespace
