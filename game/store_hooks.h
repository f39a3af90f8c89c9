// Joins the game data store to the layers above it at start-up: the host's variable
// initialisation resets the store and restores the memory variables, the reset runs the steps of
// the shell, the framework and the sound cache, and the store's rules read the difficulty and
// the storage settings from the scripts.
#pragma once

void InstallStoreHooks();
