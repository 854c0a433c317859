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
#include "ordering/frmRequest.h"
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
    catalogueWindow(QStringLiteral("frmRemarks"), []() -> QWidget* {
        frmRemarks::DeptID = QStringLiteral("XR"); // every row on show, the portable machine's included
        return new frmRemarks(frmFinal::Get());
    });
    catalogueWindow(QStringLiteral("frmRequest"), []() -> QWidget* {
        auto* page = qobject_cast<SendRequestsPage*>(frmFinal::Get().pages[0]);
        if (!page)
            return nullptr;
        auto* window = new frmRequest(*page);
        window->setWindowTitle(QStringLiteral("Centre for Women Request Entry"));
        return window;
    });
}
