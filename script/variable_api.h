// The script functions over the script variables (besides GetVar and SetVar), the global
// variables and the memory-variable names.
#pragma once
#include <lua.hpp>

void RegisterVariableFunctions(lua_State* L);
