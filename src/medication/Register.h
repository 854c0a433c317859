#pragma once
// Hands the administered-medicines window to the workspace's side button
// "Medicines Administered"; called once at start-up.
void registerMedication();
