#include "shell/clsParameters.h"
#include "components/clsPatientSearch.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <cmath>

clsParameters Parameters;

const char* const clsParameters::FlagKeys[clsParameters::FlagCount] = {
    "ChkUnpaidAssessDOrder",  "EnableCCUHMORate",     "DisableRoomTransferNotice", "NurseHideCSPHRequestAmt",
    "CCUUseICURatePostCharge", "UseICURatesClinical", "ClinAssessRequireDx",       "HidePackageItemPrice",
    "OnlyShowPackageCSlip",   "DontMixPackages",      "NoDirectReturnSupplies",    "NoPackageRevoke",
    "NoPackageItemExclude",   "DisablePackageIfNotTagged", "DisableAutoUCaseHBPS", "InventoryRoomClassRate",
};

void clsParameters::LoadParameters()
{
    *this = clsParameters{};
    portableAmount_ = 100;
    db::Recordset rs =
        sharedConnection().open(QStringLiteral("select * from STATION..tbNurseSetup where status = '1'"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = rs[QStringLiteral("Field")].text();
        const QString value = rs[QStringLiteral("value")].text();
        bool matched = false;
        for (int i = 0; i < FlagCount && !matched; ++i) {
            if (key == QLatin1String(FlagKeys[i])) {
                matched = true;
                if (value == QLatin1String("1"))
                    flags_[i] = true;
            }
        }
        if (matched || value.isEmpty())
            continue;
        if (key == QLatin1String("CCUOXTankItemCode")) {
            oxTankItemCode_ = value;
        } else if (key == QLatin1String("RadioPortableAmount")) {
            // A whole number, as a 32-bit integer takes it; anything else is
            // a typing slip of the administrator and is skipped.
            bool ok = false;
            const double d = value.trimmed().toDouble(&ok);
            const double r = std::nearbyint(d);
            if (ok && r >= -2147483648.0 && r <= 2147483647.0)
                portableAmount_ = int(r);
        }
    }
    rs.close();
}

bool clsParameters::PatientBilled()
{
    if (!Components.PatientSearch)
        return false;
    clsAdmission& admission = Components.PatientSearch->Admission;
    admission.Refresh();
    if (admission.BillingDate.isNull())
        return false;
    MsgBox(QStringLiteral("The patient's account has already been closed. \n\nIf you have transactions to make, "
                          "please notify the Billing staff immediately for further instructions."),
           vbExclamation, QStringLiteral("Notification"));
    return true;
}
