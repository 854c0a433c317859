#pragma once
// Hands the discharge subsystem's windows to the workspace and the catalogue.
void registerDischarge();

// The main window's station queues and the room-transfer windows.
void registerDischargeQueues();
