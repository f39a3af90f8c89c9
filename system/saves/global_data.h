// The global game data file: a copy of the newest auto save whose script chunk also carries the
// memory variables, the script variables that belong to the player rather than to one save.
#pragma once
#include <optional>
#include <string>

#include <lua.hpp>

namespace rothmel::saves {

// Writes the current value of one memory variable (every one when given none) into the file's
// script chunk: in place where the chunk has the name, appended where it lacks it. False when the
// file is missing or damaged, an empty name is given, or the write fails.
bool _RedefinitionMemoryVar(const std::optional<std::string>& name);

// The system area's script functions, registered into every Lua state.
void RegisterSaveScriptFunctions(lua_State* L);

}  // namespace rothmel::saves
