#include "app/Subsystems.h"

#include "app/mdiOrMenu.h"
#include "components/Register.h"
#include "controls/WindowCatalog.h"
#include "medication/Register.h"
#include "nursing/Register.h"
#include "ordering/Register.h"
#include "pharmacy/Register.h"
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
    registerMedication();
    registerPharmacy();
    catalogueWindow(QStringLiteral("mdiOrMenu"), [] { return new mdiOrMenu; });
}
