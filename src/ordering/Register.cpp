#include "ordering/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "ordering/SaveOrders.h"
#include "ordering/SendRequestsPage.h"
#include "ordering/frmAudio.h"
#include "ordering/frmCTfile.h"
#include "ordering/frmHeart.h"
#include "ordering/frmNeuRoExams.h"
#include "ordering/frmNotificationforHemodialysis.h"
#include "ordering/frmNuclear.h"
#include "ordering/frmPTFile.h"
#include "ordering/frmPrintRequestForm.h"
#include "ordering/frmRTfile.h"
#include "ordering/frmRemarks.h"
#include "ordering/frmRequest.h"
#include "workspace/SubsystemWindows.h"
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
    catalogueWindow(QStringLiteral("frmNotificationforHemodialysis"),
                    []() -> QWidget* { return new frmNotificationforHemodialysis(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmPrintRequestForm"),
                    []() -> QWidget* { return new frmPrintRequestForm(frmFinal::Get()); });
    registerSubsystemWindow(QStringLiteral("frmNotificationforHemodialysis"),
                            [](const SubsystemWindowInputs& in) -> QWidget* {
                                frmFinal* workspace = frmFinal::Loaded();
                                if (!workspace)
                                    return nullptr;
                                frmNotificationforHemodialysis window(*workspace, workspace);
                                window.IDNum = in.idNum;
                                window.HospNum = in.hospNum;
                                window.Form_Load();
                                showModal(window);
                                return nullptr;
                            });
    registerSubsystemWindow(QStringLiteral("frmPrintRequestForm"),
                            [](const SubsystemWindowInputs&) -> QWidget* {
                                frmFinal* workspace = frmFinal::Loaded();
                                if (!workspace)
                                    return nullptr;
                                frmPrintRequestForm prompt(*workspace, workspace);
                                showModal(prompt);
                                return nullptr;
                            });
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
