#pragma once
// Hands the discharge subsystem's windows to the workspace and the catalogue.
void registerDischarge();
