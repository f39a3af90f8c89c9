// Calls of registered script functions as a script could make them, shared by the targets that
// fuzz the script interface: the first byte picks a function, each following byte (up to 20) an
// argument (NaN, huge numbers, numeric and other strings, nil, booleans, a table, the three user
// types), so calls come with too few, too many and wrong arguments.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "script/host/script_user_types.h"
#include "script/script_api.h"

inline void PushScriptArgument(lua_State* L, std::uint8_t kind)
{
    static const int kReferenced = 0;
    constexpr double kHuge = std::numeric_limits<double>::max();
    switch (kind % 16) {
    case 0: lua_pushnumber(L, std::numeric_limits<double>::quiet_NaN()); break;
    case 1: lua_pushnumber(L, kHuge); break;
    case 2: lua_pushnumber(L, -kHuge); break;
    case 3: lua_pushnumber(L, std::numeric_limits<double>::infinity()); break;
    case 4: lua_pushstring(L, "12"); break;
    case 5: lua_pushstring(L, "-0x7fffffff"); break;
    case 6: lua_pushstring(L, "*BG"); break;
    case 7: lua_pushstring(L, ""); break;
    case 8: lua_pushnil(L); break;
    case 9: lua_pushboolean(L, kind & 0x10); break;
    case 10: lua_newtable(L); break;
    case 11: PushUserIconInfo(L, USERICONINF{}); break;
    case 12: PushBoolObject(L, kind); break;
    case 13: PushConstReference(L, &kReferenced); break;
    case 14: lua_pushnumber(L, static_cast<double>(kind >> 4) - 4.5); break;
    default: lua_pushnumber(L, 4294967296.0 * (kind >> 4)); break;
    }
}

// One call of a function of the list; every call returns or raises the frame's error.
inline void RunScriptCall(lua_State* L, const std::vector<std::string>& functions, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (functions.empty())
        std::abort();
    const int top = lua_gettop(L);
    lua_getglobal(L, functions[data[0] % functions.size()].c_str());
    if (!lua_isfunction(L, -1))
        std::abort();
    const std::size_t count = std::min<std::size_t>(size - 1, 20);
    for (std::size_t i = 0; i < count; ++i)
        PushScriptArgument(L, data[1 + i]);
    lua_pcall(L, static_cast<int>(count), LUA_MULTRET, 0);
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
}

// A Lua state with the registrars' functions and the names of those the calls may pick.
struct ScriptCalls {
    lua_State* L = nullptr;
    std::vector<std::string> functions;
};

inline ScriptCalls OpenScriptCalls(std::span<const ScriptRegistrar> registrars, const std::set<std::string_view>& left_out)
{
    ScriptCalls made;
    made.L = luaL_newstate();
    luaL_openlibs(made.L);
    for (const std::string& name : RegisterScriptInterface(made.L, registrars).names)
        if (left_out.count(name) == 0)
            made.functions.push_back(name);
    return made;
}
