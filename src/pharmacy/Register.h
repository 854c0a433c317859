#pragma once
// Hands the pharmacy and supplies menu to the workspace's side buttons
// "&Pharmacy" and "&Central Supply"; called once at start-up.
void registerPharmacy();
