// Calls of the script interface as a script could make them: the first byte picks a registered
// function, each following byte an argument (NaN, huge numbers, numeric and other strings, nil,
// booleans, a table, the three user types), so calls come with too few, too many and wrong
// arguments. Every call returns or raises the frame's error; none may crash.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "base/debug_log.h"
#include "script/host/script_user_types.h"
#include "script/script_api.h"

namespace {

// Functions that end the program, open menus or dialogs, or reach the network.
const std::set<std::string_view> kLeftOut = {
    "_QuitGame",      "_SaveMenu",         "_LoadMenu",          "_ImportMenu",     "_ExportMenu",
    "_OpenConfig",    "_ChangeScreen",     "_SaveGameFile",      "_LoadGameFile",   "_LoadGameData",
    "_GetLoginParam", "_RequestGameServer", "RequestGameServer", "_ShowWebSite",    "CheckUpdate",
    "_FromStartScript", "_InitVar",        "_GetTestStage",
};

struct Interface {
    lua_State* L = nullptr;
    std::vector<std::string> functions;
};

Interface& Open()
{
    static Interface api = [] {
        Interface made;
        made.L = luaL_newstate();
        luaL_openlibs(made.L);
        const std::vector<ScriptRegistrar> registrars = ScriptApiRegistrars();
        for (const std::string& name : RegisterScriptInterface(made.L, registrars).names)
            if (kLeftOut.count(name) == 0)
                made.functions.push_back(name);
        return made;
    }();
    return api;
}

void PushArgument(lua_State* L, std::uint8_t kind)
{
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
    case 13: PushConstReference(L, &kLeftOut); break;
    case 14: lua_pushnumber(L, static_cast<double>(kind >> 4) - 4.5); break;
    default: lua_pushnumber(L, 4294967296.0 * (kind >> 4)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size == 0)
        return 0;
    Interface& api = Open();
    if (api.functions.empty())
        std::abort();
    lua_State* L = api.L;
    const int top = lua_gettop(L);
    lua_getglobal(L, api.functions[data[0] % api.functions.size()].c_str());
    if (!lua_isfunction(L, -1))
        std::abort();
    const std::size_t count = std::min<std::size_t>(size - 1, 20);
    for (std::size_t i = 0; i < count; ++i)
        PushArgument(L, data[1 + i]);
    lua_pcall(L, static_cast<int>(count), LUA_MULTRET, 0);
    lua_settop(L, top);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
