#pragma once
// Hands the Send Requests tab to the workspace; called once at start-up.
void registerOrdering();
