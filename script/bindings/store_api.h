// The script functions of the game data store, registered with the rest of the script interface.
#pragma once
#include <lua.hpp>

#include "zentlib/store/item_lists.h"

void RegisterStoreFunctions(lua_State* L);

// Calls the script function "DAT_GetStorageSettings"; true with the settings filled when it
// answered three numbers (base, maximum, step).
bool QueryStorageSettings(rothmel::storage_settings_t& settings);
