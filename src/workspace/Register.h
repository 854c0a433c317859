#pragma once
// Hands the workspace's own dialogs to the window registry and catalogues
// its windows; main() calls it once at start-up, with the other folders'
// register functions.
void registerWorkspace();
