#include "discharge/Register.h"

#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "discharge/frmSpecificProcedure.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <algorithm>

namespace {
// A discharge window over the workspace, modal; a failed load leaves it unshown.
template <class Window> SubsystemWindowOpener orderWindow()
{
    return [](const SubsystemWindowInputs&) -> QWidget* {
        Window dialog(CurrentStay());
        if (dialog.Form_Load())
            showModal(dialog);
        return nullptr;
    };
}

// A description dialog as the nurse meets it: opened from a row of the order's
// diagnosis grid (its pop-up menu or its code editor), which the dialog writes
// into. The order is not loaded here, so its grid gets the columns the load
// lays out and that one row.
template <class Dialog> QWidget* descriptionDialog()
{
    auto* order = new frmHBPSCaseRate(CurrentStay());
    FlexGrid& grid = *order->mshflxICD;
    grid.setCols(std::max(grid.Cols(), 9));
    grid.setRows(std::max(grid.Rows(), 2));
    grid.setRow(1);
    grid.setCol(1);
    auto* dialog = new Dialog(*order);
    QObject::connect(dialog, &QObject::destroyed, order, &QObject::deleteLater);
    return dialog;
}
} // namespace

void registerDischarge()
{
    registerSubsystemWindow(QStringLiteral("frmHBPS"), orderWindow<frmHBPS>());
    registerSubsystemWindow(QStringLiteral("frmHBPSCaseRate"), orderWindow<frmHBPSCaseRate>());
    catalogueWindow(QStringLiteral("frmHBPS"), [] { return new frmHBPS(CurrentStay()); });
    catalogueWindow(QStringLiteral("frmHBPSCaseRate"), [] { return new frmHBPSCaseRate(CurrentStay()); });
    // The description dialogs write into an order window, which they own for the walk.
    catalogueWindow(QStringLiteral("frmSpecificDiagnosis"), [] { return descriptionDialog<frmSpecificDiagnosis>(); });
    catalogueWindow(QStringLiteral("frmSpecificProcedure"), [] { return descriptionDialog<frmSpecificProcedure>(); });
}

// ---- the main window's station queues and the room-transfer windows ----------

#include "controls/ChildWindows.h"
#include "controls/ErrorBox.h"
#include "discharge/frmClaimBillSLip.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmCancelMaintainedRoom.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmMaintainedRoom.h"
#include "discharge/frmProcessNotification.h"

#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <optional>

namespace {
// A window over the main window, modal; a failed load leaves it unshown.
template <class Window> SubsystemWindowOpener queueWindow()
{
    return [](const SubsystemWindowInputs&) -> QWidget* {
        Window dialog(hostWindow());
        if (dialog.Form_Load())
            showModal(dialog);
        return nullptr;
    };
}

// The workspace closes after a room transfer. The transfer itself is done;
// orders ticked and not yet sent are offered as on every other road out (send
// or drop), and a No to the exit keeps them and the workspace. With nothing
// left to send it closes without asking.
void closeWorkspace()
{
    frmFinal* ws = frmFinal::Loaded();
    if (!ws)
        return;
    std::optional<ClosingWithoutQuestions> unasked;
    if (!ws->hasUnsentWork())
        unasked.emplace();
    // Closed, it hands the focus to the patient list; kept, its header loads
    // again to show the new room.
    if (!closeWindow(*ws))
        ws->Timer1->start();
}

QWidget* openDischargeMenu(const SubsystemWindowInputs& in)
{
    bool closes = false;
    {
        frmDischargeMenu dialog(CurrentStay());
        if (!dialog.Form_Load())
            return nullptr;
        if (in.fromFunctionKey && in.admissionDate.isValid()) {
            dialog.txtADMDate->setText(QLocale::c().toString(in.admissionDate, QStringLiteral("MM/dd/yyyy")));
            dialog.txtADMTime->setText(QLocale::c().toString(in.admissionDate, QStringLiteral("hh:mm:ss AP")));
        }
        showModal(dialog);
        closes = dialog.closesWorkspace();
    }
    if (closes)
        closeWorkspace();
    return nullptr;
}

QWidget* openProcessNotification(const SubsystemWindowInputs& in)
{
    frmProcessNotification dialog(hostWindow());
    dialog.ShowType = in.showType;
    if (reportErrors([&dialog] { dialog.Form_Load(); }))
        showModal(dialog);
    return nullptr;
}
} // namespace

void registerDischargeQueues()
{
    registerSubsystemWindow(QStringLiteral("frmDischargeComm"), queueWindow<frmDischargeComm>());
    registerSubsystemWindow(QStringLiteral("frmClaimBillSLip"), queueWindow<frmClaimBillSLip>());
    registerSubsystemWindow(QStringLiteral("frmDCRInstructionMedicationSheet"),
                            queueWindow<frmDCRInstructionMedicationSheet>());
    catalogueWindow(QStringLiteral("frmDischargeComm"), [] { return new frmDischargeComm(hostWindow()); });
    catalogueWindow(QStringLiteral("frmClaimBillSLip"), [] { return new frmClaimBillSLip(hostWindow()); });
    catalogueWindow(QStringLiteral("frmDCRInstructionMedicationSheet"),
                    [] { return new frmDCRInstructionMedicationSheet(hostWindow()); });

    registerSubsystemWindow(QStringLiteral("frmDischargeMenu"), openDischargeMenu);
    registerSubsystemWindow(QStringLiteral("frmProcessNotification"), openProcessNotification);
    registerSubsystemWindow(QStringLiteral("frmMaintainedRoom"), queueWindow<frmMaintainedRoom>());
    registerSubsystemWindow(QStringLiteral("frmCancelMaintainedRoom"), queueWindow<frmCancelMaintainedRoom>());
    catalogueWindow(QStringLiteral("frmDischargeMenu"), [] { return new frmDischargeMenu(CurrentStay()); });
    catalogueWindow(QStringLiteral("frmProcessNotification"), [] { return new frmProcessNotification(hostWindow()); });
    catalogueWindow(QStringLiteral("frmMaintainedRoom"), [] { return new frmMaintainedRoom(hostWindow()); });
    catalogueWindow(QStringLiteral("frmCancelMaintainedRoom"), [] { return new frmCancelMaintainedRoom(hostWindow()); });
}
