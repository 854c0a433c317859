#include "charges/Register.h"

#include "charges/frmCdfViewing.h"
#include "charges/frmCharge.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmListPackage.h"
#include "charges/frmPipe.h"
#include "controls/Modal.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "controls/ChildWindows.h"
#include "controls/WindowCatalog.h"
#include "workspace/SubsystemWindows.h"

void registerCharges()
{
    registerSubsystemWindow(QStringLiteral("frmCharge"), [](const SubsystemWindowInputs& in) -> QWidget* {
        frmCharge* window = frmCharge::Loaded();
        if (!window)
            window = new frmCharge;
        window->applyInputs(in);
        showChildMaximized(window);
        return window;
    });
    registerSubsystemWindow(QStringLiteral("frmChargeSlipSetting"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmChargeSlipVerification dialog(hostWindow());
        showModal(dialog);
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmChargeSlipVerification"), []() -> QWidget* { return new frmChargeSlipVerification; });
    catalogueWindow(QStringLiteral("frmCdfViewing"), []() -> QWidget* { return new frmCdfViewing; });
    catalogueWindow(QStringLiteral("frmListPackage"), []() -> QWidget* { return new frmListPackage; });
    catalogueWindow(QStringLiteral("frmPipe"), []() -> QWidget* {
        return new frmPipe(QStringLiteral("OX01"), QStringLiteral("OXYGEN, PIPED-IN, PER HOUR"), QStringLiteral("2510246"),
                           QStringLiteral("00123388"));
    });
    catalogueWindow(QStringLiteral("frmCharge"), []() -> QWidget* { return new frmCharge; });
    catalogueWindow(QStringLiteral("frmDoctorsFee"), []() -> QWidget* {
        frmDoctorsFee::DoctorCode = QStringLiteral("D001");
        frmDoctorsFee::DoctorName = QStringLiteral("CRUZ, JUAN");
        return new frmDoctorsFee;
    });
    catalogueWindow(QStringLiteral("frmPSIReading"), []() -> QWidget* {
        return new frmPSIReading(nullptr, 1, QStringLiteral("OX02"), QStringLiteral("OXYGEN TANK, LARGE (PER PSI)"));
    });
}
