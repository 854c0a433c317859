#include "discharge/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "discharge/frmSpecificProcedure.h"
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
    registerSubsystemWindow(QStringLiteral("frmHBPSCaseRate"), orderWindow<frmHBPSCaseRate>());
    catalogueWindow(QStringLiteral("frmHBPS"), [] { return new frmHBPS(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmHBPSCaseRate"), [] { return new frmHBPSCaseRate(frmFinal::Get()); });
    // The description dialogs write into an order window, which they own for the walk.
    catalogueWindow(QStringLiteral("frmSpecificDiagnosis"), [] {
        auto* order = new frmHBPSCaseRate(frmFinal::Get());
        auto* dialog = new frmSpecificDiagnosis(*order);
        QObject::connect(dialog, &QObject::destroyed, order, &QObject::deleteLater);
        return dialog;
    });
    catalogueWindow(QStringLiteral("frmSpecificProcedure"), [] {
        auto* order = new frmHBPSCaseRate(frmFinal::Get());
        auto* dialog = new frmSpecificProcedure(*order);
        QObject::connect(dialog, &QObject::destroyed, order, &QObject::deleteLater);
        return dialog;
    });
}
