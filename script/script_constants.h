// The numeric constants and the read-only variable `QuietNaN` of the script interface.
#pragma once
#include <lua.hpp>

// Registers EFFTEST_H, EFFRSL_NONE, EFFRSL_MENU, EFFRSL_EVENT, EFFRSL_DEBUG, TAG_Map, TAG_Player
// and TAG_Camera, in this order, into the module on top of the stack.
void RegisterScriptConstants(lua_State* L);
// Registers `QuietNaN`, a getter without a setter: an assignment stores an ordinary global that
// hides it from then on. The module must have been opened with variable support.
void RegisterQuietNaN(lua_State* L);
