/*
 * Registers a table of numeric constants in its written order and, by a separate call, a variable
 * whose value comes from a getter.
 */
#include "script/script_constants.h"

#include <bit>
#include <cstdint>

#include <tolua++.h>

namespace {

struct ScriptConstant {
    const char* name;
    lua_Number value;
};

constexpr ScriptConstant kConstants[] = {
    {"EFFTEST_H", 1},  {"EFFRSL_NONE", 0}, {"EFFRSL_MENU", 1},   {"EFFRSL_EVENT", 2},
    {"EFFRSL_DEBUG", 99}, {"TAG_Map", -1},  {"TAG_Player", -10}, {"TAG_Camera", -20},
};

int GetQuietNaN(lua_State* L)
{
    // The exact bits are given; as a NaN, the value is unequal even to itself in Lua.
    tolua_pushnumber(L, std::bit_cast<double>(std::uint64_t{0x7FF8000000000000}));
    return 1;
}

}  // namespace

void RegisterScriptConstants(lua_State* L)
{
    for (const ScriptConstant& constant : kConstants)
        tolua_constant(L, constant.name, constant.value);
}

void RegisterQuietNaN(lua_State* L) { tolua_variable(L, "QuietNaN", GetQuietNaN, nullptr); }
