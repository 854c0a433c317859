#include "charges/Register.h"

#include "charges/frmCharge.h"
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
