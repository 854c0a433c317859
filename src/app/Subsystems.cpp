#include "app/Subsystems.h"

#include "app/mdiOrMenu.h"
#include "assessments/Register.h"
#include "charges/Register.h"
#include "components/Register.h"
#include "controls/WindowCatalog.h"
#include "discharge/Register.h"
#include "medication/Register.h"
#include "nursing/Register.h"
#include "ordering/Register.h"
#include "pharmacy/Register.h"
#include "receivables/Register.h"
#include "results/Register.h"
#include "shell/Register.h"
#include "workspace/Register.h"

void registerSubsystems()
{
    registerComponents();
    registerShell();
    registerWorkspace();
    registerOrdering();
    registerResults();
    registerNursing();
    registerCharges();
    registerMedication();
    registerPharmacy();
    registerAssessments();
    registerReceivables();
    registerDischarge();
    registerDischargeQueues();
    catalogueWindow(QStringLiteral("mdiOrMenu"), [] { return new mdiOrMenu; });
}
