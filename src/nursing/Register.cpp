#include "nursing/Register.h"

#include "nursing/ClinicalSummaryPage.h"
#include "nursing/NurseNotesPage.h"
#include "nursing/PatientProfilePage.h"
#include "nursing/VitalSignsPage.h"

void registerNursing()
{
    registerWorkspacePage(3, [](frmFinal& workspace) -> WorkspacePage* { return new VitalSignsPage(workspace); });
    registerWorkspacePage(4, [](frmFinal& workspace) -> WorkspacePage* { return new NurseNotesPage(workspace); });
    registerWorkspacePage(5, [](frmFinal& workspace) -> WorkspacePage* { return new PatientProfilePage(workspace); });
    registerWorkspacePage(6, [](frmFinal& workspace) -> WorkspacePage* { return new ClinicalSummaryPage(workspace); });
}
