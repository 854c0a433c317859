#pragma once
// Hands the charge-posting windows to the registry; called once at start-up.
void registerCharges();
