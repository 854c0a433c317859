#include "ordering/SendRequestsPage.h"

#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "workspace/frmFinal.h"

SendRequestsPage::SendRequestsPage(frmFinal& workspace) : WorkspacePage(workspace, QStringLiteral("pageRequests"))
{
    mshflexOrders = new FlexGrid(this);
    mshflexOrders->setObjectName(QStringLiteral("mshflexOrders"));
    setTwipsGeometry(*mshflexOrders, 120, 3600, 11535, 2400);
}

void SendRequestsPage::initialize()
{
    mshflexOrders->Clear();
    mshflexOrders->setRows(2);
    mshflexOrders->setCols(18);
}

bool SendRequestsPage::hasUnsentWork() const
{
    // The grid keeps one empty row when nothing is picked.
    return mshflexOrders->Rows() > 2 || (mshflexOrders->Rows() == 2 && !mshflexOrders->TextMatrix(1, 1).isEmpty());
}

void SendRequestsPage::sendUnsentWork()
{
    workspace().cmdSave_Click();
}
