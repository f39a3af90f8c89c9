// The script functions of the user icon sheet: _LoadUserIcon, _ReleaseUserIcon,
// _GetUserIconPath and _GetUserIconInfo.
#pragma once
#include <lua.hpp>

void RegisterUserIconFunctions(lua_State* L);
