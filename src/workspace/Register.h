#pragma once
// Hands the workspace's own dialogs to the window registry; main() calls it
// once at start-up, with the other subsystems' register functions.
void registerWorkspace();
