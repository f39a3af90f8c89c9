// The title's and the gallery's script functions: item lists and batches, the title process,
// gallery names, flags, balloons and pages, the replay menu and the staff roll.
#pragma once
#include <lua.hpp>

void RegisterTitleScriptFunctions(lua_State* L);
