#include "results/Register.h"

#include "results/ViewResultsPage.h"

void registerResults()
{
    registerWorkspacePage(2, [](frmFinal& workspace) -> WorkspacePage* { return new ViewResultsPage(workspace); });
}
