// Placing the script interface's functions in their order: every group's registrar registers
// its functions into a table of its own, and the interface then stores them into the global
// table run by run in the order of its list of names. A group that is not built has no
// registrar, so its names are simply absent.
#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <lua.hpp>

using ScriptRegistrar = std::function<void(lua_State*)>;
using ScriptFunctionSet = std::map<std::string, lua_CFunction, std::less<>>;

// The functions the registrars offer. A name offered by a second registrar is logged and keeps
// the first registrar's function.
ScriptFunctionSet CollectScriptFunctions(lua_State* L, std::span<const ScriptRegistrar> registrars);

// Stores into the module on top of the stack those functions of the set that the names list, in
// the list's order, takes them out of the set and appends their names to `registered`.
void RegisterNamedFunctions(lua_State* L, std::span<const char* const> names, ScriptFunctionSet& set,
                            std::vector<std::string>& registered);
