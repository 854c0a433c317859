#include "workspace/Register.h"

#include "components/Components.h"
#include "components/ICDCodeSearch.h"
#include "controls/Modal.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmFinal.h"
#include "workspace/frmHtWt.h"
#include "workspace/frmPostDiet.h"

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
    // F10: the ICD-10 search's own look-up; the workspace does not use what it finds.
    registerSubsystemWindow(QStringLiteral("ICDCodeSearch"), [](const SubsystemWindowInputs&) -> QWidget* {
        if (Components.ICDSearch)
            Components.ICDSearch->ValidateICDCode();
        return nullptr;
    });
}
