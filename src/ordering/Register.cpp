#include "ordering/Register.h"

#include "ordering/SendRequestsPage.h"

void registerOrdering()
{
    registerWorkspacePage(0, [](frmFinal& workspace) -> WorkspacePage* { return new SendRequestsPage(workspace); });
}
