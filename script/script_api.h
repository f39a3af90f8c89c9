// The script interface: the engine's functions registered into every new Lua state through the
// binding run time, so scripts can call them as globals.
#pragma once
#include <lua.hpp>

// Registers the interface into the state's global table; returns 1.
int RegisterScriptApi(lua_State* L);
