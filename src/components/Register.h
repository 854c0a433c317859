#pragma once
// Catalogues the components' own windows; main() calls it once at start-up,
// with the other folders' register functions.
void registerComponents();
