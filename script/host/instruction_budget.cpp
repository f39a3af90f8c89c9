// A script that never returns to the engine (an endless loop) would freeze the frame for good.
// A count hook stops it with a script error once one entry into Lua has used its budget of
// instructions or of CPU time. From then on every hook call fails again, at every instruction,
// until the entry has returned to the host: a `pcall` in the script cannot swallow the stop.
#include <ctime>

#include "script/host/lua_host.h"

std::int64_t ScriptInstructionBudget = 300'000'000;
double ScriptCpuSecondsBudget = 1.0;

namespace {

constexpr int kHookInterval = 1'000;
constexpr const char* kStopMessage = "the script ran too long without returning to the engine; stopped.";

struct EntryBudget
{
    bool armed = false;
    bool exceeded = false;
    std::int64_t instructions_used = 0;
    double cpu_start = 0.0;
};

EntryBudget budget;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool OverBudget(int instructionsSinceLastCall)
{
    budget.instructions_used += instructionsSinceLastCall;
    return budget.instructions_used > ScriptInstructionBudget ||
           ThreadCpuSeconds() - budget.cpu_start > ScriptCpuSecondsBudget;
}

// Each thread (coroutine) keeps its own hook count: it is set where the hook fires.
void SetHookInterval(lua_State* L, int interval);

void BudgetHook(lua_State* L, lua_Debug*)
{
    if (!budget.armed)
        return;
    if (!budget.exceeded && !OverBudget(lua_gethookcount(L))) {
        SetHookInterval(L, kHookInterval);
        return;
    }
    budget.exceeded = true;
    SetHookInterval(L, 1);
    luaL_error(L, "%s", kStopMessage);
}

void SetHookInterval(lua_State* L, int interval)
{
    if (lua_gethook(L) != BudgetHook || lua_gethookcount(L) != interval)
        lua_sethook(L, BudgetHook, LUA_MASKCOUNT, interval);
}

}  // namespace

void ArmScriptBudget(lua_State* L)
{
    budget = EntryBudget{true, false, 0, ThreadCpuSeconds()};
    SetHookInterval(L, kHookInterval);
}

void DisarmScriptBudget() { budget = EntryBudget{}; }

bool IsScriptBudgetSpent() { return budget.exceeded; }

namespace {

// The script's message handler, skipped for the stop: raised from the hook, the stop would run
// the handler with the hook switched off, where an endless handler could never be stopped.
int GuardedMessageHandler(lua_State* L)
{
    if (budget.exceeded)
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

}  // namespace

int GuardedXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, GuardedMessageHandler, 1);
    lua_insert(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}
