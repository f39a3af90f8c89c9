// The script interface: the engine's functions registered into every new Lua state through the
// binding run time, so scripts can call them as globals, with the interface's user types,
// constants and `QuietNaN`.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <lua.hpp>

#include "script/script_api_registration.h"

// Registers the interface into the state's global table; returns 1.
int RegisterScriptApi(lua_State* L);

// The registrars of every group built: the script area's own, then those handed in at start-up.
std::vector<ScriptRegistrar> ScriptApiRegistrars();

struct ScriptApiRegistration {
    std::vector<std::string> names;  // the functions in the order they were registered
    std::size_t listed = 0;          // how many of them the interface's list names
};
// The whole registration with the given registrars: the interface's functions in the list's
// order, then the program's own functions outside the list, by name.
ScriptApiRegistration RegisterScriptInterface(lua_State* L, std::span<const ScriptRegistrar> registrars);
