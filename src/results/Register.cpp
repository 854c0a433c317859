#include "results/Register.h"

#include "controls/WindowCatalog.h"
#include "results/ViewResultsPage.h"
#include "results/frmAutoPrint.h"
#include "workspace/SubsystemWindows.h"

void registerResults()
{
    registerWorkspacePage(2, [](frmFinal& workspace) -> WorkspacePage* { return new ViewResultsPage(workspace); });
    registerSubsystemWindow(QStringLiteral("frmAutoPrint"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmAutoPrint::Open();
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmAutoPrint"), [] { return new frmAutoPrint; });
}
