#include "discharge/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "discharge/frmHBPS.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmFinal.h"

namespace {
// A discharge window over the workspace, modal; a failed load leaves it unshown.
template <class Window> SubsystemWindowOpener orderWindow()
{
    return [](const SubsystemWindowInputs&) -> QWidget* {
        Window dialog(frmFinal::Get());
        if (dialog.Form_Load())
            showModal(dialog);
        return nullptr;
    };
}
} // namespace

void registerDischarge()
{
    registerSubsystemWindow(QStringLiteral("frmHBPS"), orderWindow<frmHBPS>());
    catalogueWindow(QStringLiteral("frmHBPS"), [] { return new frmHBPS(frmFinal::Get()); });
}

// ---- the main window's station queues and the room-transfer windows ----------

#include "controls/ChildWindows.h"
#include "discharge/frmClaimBillSLip.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDischargeComm.h"

namespace {
// A queue window over the main window, modal; a failed load leaves it unshown.
template <class Window> SubsystemWindowOpener queueWindow()
{
    return [](const SubsystemWindowInputs&) -> QWidget* {
        Window dialog(hostWindow());
        if (dialog.Form_Load())
            showModal(dialog);
        return nullptr;
    };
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
}
