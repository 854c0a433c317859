#include "workspace/Register.h"

#include "components/Components.h"
#include "components/ICDCodeSearch.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmFinal.h"
#include "workspace/frmHtWt.h"
#include "workspace/frmInfo.h"
#include "workspace/frmPostDiet.h"
#include "workspace/frmPrecautions.h"
#include "workspace/frmSearch.h"

namespace {
// A dialog of the workspace, modal over it.
template <class Window> SubsystemWindowOpener dialogOver()
{
    return [](const SubsystemWindowInputs&) -> QWidget* {
        Window dialog(frmFinal::Get());
        showModal(dialog);
        return nullptr;
    };
}
} // namespace

void registerWorkspace()
{
    registerSubsystemWindow(QStringLiteral("frmHtWt"), dialogOver<frmHtWt>());
    registerSubsystemWindow(QStringLiteral("frmPostDiet"), dialogOver<frmPostDiet>());
    registerSubsystemWindow(QStringLiteral("frmCheckData"), dialogOver<frmCheckData>());
    catalogueWindow(QStringLiteral("frmSearch"), [] { return &frmSearch::Show(); });
    catalogueWindow(QStringLiteral("frmFinal"), [] {
        // As the patient list opens it: on its first patient, the header loaded.
        frmFinal& workspace = frmFinal::Get();
        const FlexGrid& list = *frmSearch::Show().mshflexList;
        if (list.Rows() > 1 && !list.TextMatrix(1, 2).isEmpty()) {
            workspace.OpenAdmission(list.TextMatrix(1, 1), list.TextMatrix(1, 2), 0);
            workspace.Timer1_Timer();
        }
        return &workspace;
    });
    catalogueWindow(QStringLiteral("frmInfo"), [] { return new frmInfo(*frmSearch::Show().mshflexList, 1); });
    catalogueWindow(QStringLiteral("frmHtWt"), [] { return new frmHtWt(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmPostDiet"), [] { return new frmPostDiet(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmCheckData"), [] { return new frmCheckData(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmPrecautions"), [] { return new frmPrecautions(frmFinal::Get()); });
    // F10: the ICD-10 search's own look-up; the workspace does not use what it finds.
    registerSubsystemWindow(QStringLiteral("ICDCodeSearch"), [](const SubsystemWindowInputs&) -> QWidget* {
        if (Components.ICDSearch)
            Components.ICDSearch->ValidateICDCode();
        return nullptr;
    });
}
