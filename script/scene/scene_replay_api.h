// The script functions of the fast-forward and the save points: `InterruptSkip` and `_save`.
#pragma once
#include <lua.hpp>

void RegisterSceneReplayFunctions(lua_State* L);
