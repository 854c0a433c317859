#pragma once
// Catalogues the shared dialogs of the shell; main() calls it once at
// start-up, with the other folders' register functions.
void registerShell();
