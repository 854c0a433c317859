#pragma once
// Hands the nursing tabs (Vital Signs, Nurses Notes, Patient Profile,
// Clinical Summary) to the workspace; called once at start-up.
void registerNursing();
