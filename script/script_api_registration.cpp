/*
 * Gathers the functions each registrar offers into one map by name, then moves the listed ones
 * from that map into a Lua table, leaving the rest in the map for the caller.
 */
#include "script/script_api_registration.h"

#include "base/debug_log.h"

namespace {

// The functions of the table on top of the stack, by name; anything else in it is no function
// of the interface and is left out.
void GatherTable(lua_State* L, ScriptFunctionSet& set)
{
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        const lua_CFunction function = lua_tocfunction(L, -1);
        // The key's type is tested first because lua_tostring would turn a number key into a
        // string in place and so confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && function != nullptr) {
            const char* name = lua_tostring(L, -2);
            if (!set.emplace(name, function).second)
                DebugPrintf("script function '%s' is registered twice; the second one is left out", name);
        }
        // Drops the value but keeps the key, from which lua_next continues.
        lua_pop(L, 1);
    }
}

}  // namespace

ScriptFunctionSet CollectScriptFunctions(lua_State* L, std::span<const ScriptRegistrar> registrars)
{
    ScriptFunctionSet set;
    for (const ScriptRegistrar& registrar : registrars) {
        if (!registrar)
            continue;
        lua_newtable(L);
        registrar(L);
        GatherTable(L, set);
        lua_pop(L, 1);
    }
    return set;
}

void RegisterNamedFunctions(lua_State* L, std::span<const char* const> names, ScriptFunctionSet& set,
                            std::vector<std::string>& registered)
{
    for (const char* name : names) {
        const auto found = set.find(name);
        if (found == set.end())
            continue;
        lua_pushstring(L, name);
        lua_pushcfunction(L, found->second);
        lua_rawset(L, -3);
        registered.emplace_back(name);
        // Once erased, a name listed again is skipped.
        set.erase(found);
    }
}
