// The script functions of the fast-forward: `InterruptSkip`.
#pragma once
#include <lua.hpp>

void RegisterSceneReplayFunctions(lua_State* L);
