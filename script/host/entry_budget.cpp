// A script that never returns to the engine (an endless loop) would freeze the frame for good,
// and one that keeps allocating (a huge `string.rep` in a loop) would freeze it in a few long C
// calls, between which the instruction count hardly moves. Each entry into Lua therefore has a
// budget of instructions, of CPU time and of bytes allocated. A count hook stops the script with
// a script error once the entry has used up the first two; the allocator refuses the allocation
// that passes the third, or that finds the time spent, and the hook then stops the script as
// well. From then on every hook call fails again, at every instruction, until the entry has
// returned to the host: a `pcall` in the script cannot swallow the stop.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "script/host/lua_host.h"

std::int64_t ScriptInstructionBudget = 300'000'000;
double ScriptCpuSecondsBudget = 1.0;
std::size_t ScriptAllocationBudget = std::size_t{256} << 20;

namespace {

constexpr int kHookInterval = 1'000;
constexpr const char* kTimeStopMessage = "the script ran too long without returning to the engine; stopped.";
// What an entry may still allocate once it is stopped, so that its error and traceback can be
// built.
constexpr std::size_t kErrorReserve = std::size_t{4} << 20;
// A C call that allocates as it goes (a huge string) runs between two hook calls: the time is
// checked after every this many bytes too.
constexpr std::size_t kTimeCheckBytes = std::size_t{8} << 20;

enum class Stop { kNone, kTime, kMemory };

struct EntryBudget
{
    bool armed = false;
    bool exceeded = false;  // the stop was raised
    bool reporting = false;  // the host builds an error report: its allocations are never refused
    Stop stop = Stop::kNone;
    std::int64_t instructions_used = 0;
    double cpu_start = 0.0;
    std::size_t bytes_allocated = 0;
    std::size_t bytes_at_time_check = 0;
};

EntryBudget budget;
bool lastEntryStopped = false;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool OverTime() { return ThreadCpuSeconds() - budget.cpu_start > ScriptCpuSecondsBudget; }

bool OverBudget(int instructionsSinceLastCall)
{
    budget.instructions_used += instructionsSinceLastCall;
    if (budget.stop == Stop::kNone && (budget.instructions_used > ScriptInstructionBudget || OverTime()))
        budget.stop = Stop::kTime;
    return budget.stop != Stop::kNone;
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
    // No C++ object may live here: the error leaves the hook by a long jump.
    luaL_error(L, "%s", ScriptStopMessage());
}

void SetHookInterval(lua_State* L, int interval)
{
    if (lua_gethook(L) != BudgetHook || lua_gethookcount(L) != interval)
        lua_sethook(L, BudgetHook, LUA_MASKCOUNT, interval);
}

// Counts a growth against the entry's budget; false refuses it, and the entry is stopped.
bool TakeAllocation(std::size_t growth)
{
    const bool stopped = budget.stop != Stop::kNone;
    const std::size_t limit = stopped ? ScriptAllocationBudget + kErrorReserve : ScriptAllocationBudget;
    if (budget.bytes_allocated > limit || growth > limit - budget.bytes_allocated) {
        if (!stopped)
            budget.stop = Stop::kMemory;
        return false;
    }
    budget.bytes_allocated += growth;
    if (!stopped && budget.bytes_allocated - budget.bytes_at_time_check >= kTimeCheckBytes) {
        budget.bytes_at_time_check = budget.bytes_allocated;
        if (OverTime()) {
            budget.stop = Stop::kTime;
            return false;
        }
    }
    return true;
}

}  // namespace

void* ScriptAllocator(void*, void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (budget.armed && !budget.reporting && newSize > oldSize && !TakeAllocation(newSize - oldSize))
        return nullptr;
    return std::realloc(block, newSize);
}

void ArmScriptBudget(lua_State* L)
{
    budget = EntryBudget{};
    lastEntryStopped = false;
    budget.armed = true;
    budget.cpu_start = ThreadCpuSeconds();
    SetHookInterval(L, kHookInterval);
}

void DisarmScriptBudget()
{
    lastEntryStopped = budget.exceeded;
    budget = EntryBudget{};
}

bool WasLastScriptEntryStopped() { return lastEntryStopped; }

bool IsScriptBudgetSpent() { return budget.exceeded; }

void AllowScriptErrorReport(bool reporting) { budget.reporting = reporting; }

const char* ScriptStopMessage()
{
    if (budget.stop == Stop::kNone)
        return nullptr;
    if (budget.stop == Stop::kTime)
        return kTimeStopMessage;
    static char text[128];
    std::snprintf(text, sizeof text, "the script allocated more than %zu bytes without returning to the engine; stopped.",
                  ScriptAllocationBudget);
    return text;
}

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
