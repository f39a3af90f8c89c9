// The script functions of the game data store, registered with the rest of the script interface.
#pragma once
#include <functional>

#include <lua.hpp>

#include "zentlib/store/item_lists.h"

void RegisterStoreFunctions(lua_State* L);

// Calls the script function "DAT_GetStorageSettings"; true with the settings filled when it
// answered three numbers (base, maximum, step).
bool QueryStorageSettings(rothmel::storage_settings_t& settings);

// The player's maximum HP as the camp's data interface answers it, for "_BTL_TestStatus2";
// filled by the camp at start-up.
std::function<double()>& PlayerMaximumHpSource();
