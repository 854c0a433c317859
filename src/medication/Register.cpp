#include "medication/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "medication/frmAdministeredMeds.h"
#include "medication/frmMedQuantity.h"
#include "medication/frmReturn.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmFinal.h"

namespace {

// The request menu's "Post Returned Medicines" / "Post Returned Supplies".
void registerReturnWindow()
{
    registerSubsystemWindow(QStringLiteral("frmReturn"), [](const SubsystemWindowInputs& inputs) -> QWidget* {
        frmReturn window(frmFinal::Loaded());
        window.isCSRMode = inputs.revenue.trimmed() != QLatin1String("PH");
        window.PatientID = inputs.idNum;
        window.ReturnOrAdjustment = 1;
        window.Form_Load();
        showModal(window);
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmReturn"), [] { return new frmReturn; });
}

} // namespace

void registerMedication()
{
    registerSubsystemWindow(QStringLiteral("frmAdministeredMeds"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmAdministeredMeds window(frmFinal::Get());
        showModal(window);
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmAdministeredMeds"), [] { return new frmAdministeredMeds(frmFinal::Get()); });
    // The advance dialog belongs to a window of its own; the catalogue's copy
    // owns its window, which goes with it.
    catalogueWindow(QStringLiteral("frmMedQuantity"), []() -> QWidget* {
        auto* owner = new frmAdministeredMeds(frmFinal::Get());
        auto* dialog = new frmMedQuantity(*owner);
        dialog->setParent(nullptr, dialog->windowFlags());
        QObject::connect(dialog, &QObject::destroyed, owner, [owner] { owner->deleteLater(); });
        return dialog;
    });

    registerReturnWindow();
}
