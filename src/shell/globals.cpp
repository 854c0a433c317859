#include "shell/globals.h"
#include "shell/clsParameters.h"
#include "shell/settings.h"

ShellGlobals Shell;

void resetProgramState()
{
    Shell = ShellGlobals{};
    HospitalSettings = HospitalSettingsValues{};
    Parameters = clsParameters{};
    resetComponents();
}
