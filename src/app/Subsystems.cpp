#include "app/Subsystems.h"

#include "ordering/register.h"
#include "results/register.h"
#include "workspace/register.h"

void registerSubsystems()
{
    registerWorkspace();
    registerOrdering();
    registerResults();
}
