// The scene commands that place pictures, sprites, stands, faces, links and Rig2D characters,
// registered together.
#pragma once
#include <lua.hpp>

void RegisterSceneStageFunctions(lua_State* L);

// A scene reset: links, stand touch areas and timers, character reactions and faces go.
void ResetSceneStage();
