// The script functions of the particle scene view: its flags, its settings and area, its
// camera and field of view, starting and ending it.
#pragma once
#include <lua.hpp>

void RegisterSceneViewFunctions(lua_State* L);
