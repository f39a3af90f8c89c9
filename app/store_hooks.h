// Joins the game data store to the script host at start-up: the host's variable initialisation
// resets the store (and with it the voices remembered for the last game), and the store's rules
// read the difficulty from the script variables.
#pragma once

void InstallStoreHooks();
