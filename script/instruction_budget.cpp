// A script that never returns to the engine (an endless loop) would freeze the frame for good.
// A count hook stops it with a script error once one entry into Lua has used its budget.
#include "script/lua_host.h"

std::int64_t ScriptInstructionBudget = 2'000'000'000;

namespace {

constexpr int kHookInterval = 1'000'000;
std::int64_t instructionsUsed = 0;

void BudgetHook(lua_State* L, lua_Debug*)
{
    instructionsUsed += kHookInterval;
    if (instructionsUsed > ScriptInstructionBudget)
        luaL_error(L, "the script ran too long without returning to the engine; stopped.");
}

}  // namespace

void ResetScriptInstructionBudget(lua_State* L)
{
    instructionsUsed = 0;
    if (lua_gethook(L) != BudgetHook)
        lua_sethook(L, BudgetHook, LUA_MASKCOUNT, kHookInterval);
}
