#include "workspace/StatBypass.h"

#include "controls/MsgBox.h"
#include "shell/actinguser.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

namespace {

// Clears the flag however the window opened under it ends.
struct BypassScope {
    BypassScope() { Workspace.StatBypassActive = true; }
    ~BypassScope() { Workspace.StatBypassActive = false; }
};

} // namespace

void OfferStatBypass(const QString& department, const std::function<void()>& open, const QString& retryTitle,
                     const QString& proceedQuestion)
{
    Workspace.StatBypassActive = false;
    if (!HospitalSettings.IsAllowByPassClinicalDepartmentCashBasis)
        return;
    const QString lfcr = QStringLiteral("\n\r");
    if (MsgBox(QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.") + lfcr
                   + QStringLiteral("Provided that you will enter the reason for the STAT request and a Supervisor "
                                    "Log-in.")
                   + lfcr + lfcr + proceedQuestion,
               vbYesNo + vbInformation, QStringLiteral("Confirmation"))
        != vbYes)
        return;
    if (!ApproveBySupervisor(QStringLiteral("Selected transaction will not continue! ") + QStringLiteral("\r\n")
                                 + QStringLiteral("Are you sure you want to by pass the cash basis condition if the "
                                                  "request is really a 'STAT'?"),
                             vbYesNo + vbInformation, retryTitle))
        return;
    Shell.ValidatedUserID = Shell.SupervisorID;
    Shell.StatBypassDepartment = department;
    BypassScope bypass;
    open();
}
