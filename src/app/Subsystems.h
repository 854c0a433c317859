#pragma once
// Every folder hands its windows and workspace pages to the registries and
// catalogues its window classes; main() calls this once before the main
// window loads (and so does the test program that builds the whole program).
void registerSubsystems();
