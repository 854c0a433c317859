#include "ordering/Register.h"

#include "controls/WindowCatalog.h"
#include "ordering/SaveOrders.h"
#include "ordering/SendRequestsPage.h"
#include "ordering/frmAudio.h"
#include "ordering/frmCTfile.h"
#include "ordering/frmHeart.h"
#include "ordering/frmNeuRoExams.h"
#include "ordering/frmNuclear.h"
#include "ordering/frmPTFile.h"
#include "ordering/frmRTfile.h"
#include "ordering/frmRemarks.h"
#include "workspace/frmFinal.h"

namespace {
template <class Window> void catalogue(const char* name)
{
    catalogueWindow(QString::fromLatin1(name), [] { return new Window; });
}
} // namespace

void registerOrdering()
{
    registerWorkspacePage(0, [](frmFinal& workspace) -> WorkspacePage* { return new SendRequestsPage(workspace); });
    registerSendRequestsSave();
    catalogue<frmAudio>("frmAudio");
    catalogue<frmCTfile>("frmCTfile");
    catalogue<frmHeart>("frmHeart");
    catalogue<frmNeuRoExams>("frmNeuRoExams");
    catalogue<frmNuclear>("frmNuclear");
    catalogue<frmPTFile>("frmPTFile");
    catalogue<frmRTfile>("frmRTfile");
    // The remarks dialog belongs to the workspace that asks it.
    catalogueWindow(QStringLiteral("frmRemarks"), [] { return new frmRemarks(frmFinal::Get()); });
}
