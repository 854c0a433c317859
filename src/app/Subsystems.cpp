#include "app/Subsystems.h"

#include "nursing/Register.h"
#include "ordering/Register.h"
#include "results/Register.h"
#include "workspace/Register.h"

void registerSubsystems()
{
    registerWorkspace();
    registerOrdering();
    registerResults();
    registerNursing();
}
