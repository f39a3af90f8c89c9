// The Lua libraries scripts get on the script state.
#pragma once
#include <cstddef>

#include <lua.hpp>

// The longest pattern the string library's matching functions take, in bytes: the matcher
// recurses once per pattern item on the C stack.
inline constexpr std::size_t kMaxScriptPatternBytes = 1024;

// Opens the base library without its file loaders (`dofile`, `loadfile`), the table, string,
// math and coroutine libraries, and of the debug library `debug.traceback` alone. No io or os:
// the game's scripts neither read nor write files beside the engine, nor run programs, and the
// rest of the debug library would reach every local, metatable and the hook of the entry budget.
// `string.find`, `match`, `gmatch` and `gsub` refuse patterns past kMaxScriptPatternBytes.
void OpenScriptLibraries(lua_State* L);
