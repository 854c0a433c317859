#include "results/Register.h"

#include "controls/WindowCatalog.h"
#include "results/ViewResultsPage.h"
#include "results/frmAutoPrint.h"
#include "results/frmReprintLabForm.h"
#include "results/frmXray.h"
#include "workspace/SubsystemWindows.h"

void registerResults()
{
    registerWorkspacePage(2, [](frmFinal& workspace) -> WorkspacePage* { return new ViewResultsPage(workspace); });
    registerSubsystemWindow(QStringLiteral("frmAutoPrint"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmAutoPrint::Open();
        return nullptr;
    });
    registerSubsystemWindow(QStringLiteral("frmXray"), [](const SubsystemWindowInputs& inputs) -> QWidget* {
        frmXray::Open(inputs.caption);
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmAutoPrint"), [] { return new frmAutoPrint; });
    catalogueWindow(QStringLiteral("frmXray"), [] { return new frmXray; });
    catalogueWindow(QStringLiteral("frmReprintLabForm"), [] { return new frmReprintLabForm; });
}
