#pragma once
// Hands the View Results tab to the workspace; called once at start-up.
void registerResults();
