// The script functions of the build and the online services: the login state, requests to the
// information service, Base64 and URL coding, web pages, the program's names, the update check,
// and the constants of the series and of features this build does not have.
#pragma once
#include <lua.hpp>

namespace rothmel::launcher {

void RegisterOnlineScriptFunctions(lua_State* L);

// Whether a script may have an address opened: https: only, never a local file or program.
bool ScriptMayOpenAddress(std::u16string_view address);

} // namespace rothmel::launcher
