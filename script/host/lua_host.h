// The Lua host: the single Lua state, loading chunks from memory, calling global script
// functions by name with typed values, and reporting script errors with the Lua call stack.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <lua.hpp>

struct LuaHost
{
    lua_State* state = nullptr;
    // Message handler of every protected call; TracebackHandler once a state exists.
    lua_CFunction error_handler = nullptr;
};

// Script errors since the last call into Lua; RunScript does nothing while it is not 0.
extern std::int32_t ScriptErrorCount;

// The source path every script error line carries.
inline constexpr const char* kLuaScriptSource = "script/LuaScript";

// One typed value passed to or returned from a script function (Lua type numbers).
struct ScriptValue
{
    enum : std::uint32_t { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };
    std::uint32_t type = kNil;
    double number = 0.0;
    bool boolean = false;
    std::string text;  // thread code page
};
using ScriptValueList = std::vector<ScriptValue>;

void AppendNumber(ScriptValueList& list, double value);
void AppendString(ScriptValueList& list, const char* text);
void AppendBoolean(ScriptValueList& list, bool value);
// The text of entry `index` when it exists and is a string, else null.
const char* GetResultString(const ScriptValueList& list, std::size_t index);

// The host of the running script system, or null.
LuaHost* CurrentLuaHost();

bool CallFunction(const char* name, ScriptValueList* results, int resultCount,
                  const ScriptValueList* arguments);
bool LoadBuffer(const void* data, std::size_t size, const char16_t* chunkName);
void ReportScriptError(lua_State* L, int status, const char* context);

int TracebackHandler(lua_State* L);
// The error value at the top of `L` followed by the Lua call stack of `co` (or of `L`).
std::string BuildTraceback(lua_State* L, lua_State* co = nullptr);
void DumpLuaCallStack(std::ostream& out, lua_State* L);

struct LuaValueContext
{
    bool expand_nested = false;
    bool expand_this = false;
    int index = 0;
    lua_State* state = nullptr;
};
void WriteLuaValue(std::ostream& out, const LuaValueContext& context);

std::string NormalizeSourcePath(const char* text);

int ScriptPrint(lua_State* L);      // the global `print`
int ResumeCoroutine(lua_State* L);  // the global `coroutine_resume`
void PushWideString(lua_State* L, const char16_t* text, int length = -1);

// The budget of one entry into Lua: a script that runs longer without returning to the engine
// (this many instructions or this much CPU time of its thread, whichever comes first), or that
// allocates more than this many bytes in all, is stopped with a script error, so that a frame
// cannot hang. A single C call (a string pattern, say) cannot be cut short: the budget is checked
// between instructions and, for calls that allocate as they go, between allocations; an
// allocation past the budget is refused at once.
extern std::int64_t ScriptInstructionBudget;
extern double ScriptCpuSecondsBudget;
extern std::size_t ScriptAllocationBudget;
// The allocator of the script state: counts what an entry allocates against its budget.
void* ScriptAllocator(void* unused, void* block, std::size_t oldSize, std::size_t newSize);
// Starts the budget of a new entry into Lua.
void ArmScriptBudget(lua_State* L);
// The entry has returned to the host: the stop ends with it.
void DisarmScriptBudget();
// The running entry has spent its budget and is being stopped.
bool IsScriptBudgetSpent();
// The last entry into Lua, now left, was stopped because it spent its budget.
bool WasLastScriptEntryStopped();
// While the host builds an error report its allocations are not refused: a refusal leaves the
// host's C++ code by a long jump, past the destructors of what it holds.
void AllowScriptErrorReport(bool reporting);
// Why the running entry is being stopped (its time or its bytes spent), null while it is not.
const char* ScriptStopMessage();
// The global `xpcall`: as Lua's, but the stop of a spent budget skips the script's handler.
int GuardedXpcall(lua_State* L);

// Held around every entry into Lua: the outermost one arms the budget and disarms it on leaving.
class ScriptEntryScope
{
public:
    explicit ScriptEntryScope(lua_State* L);
    ~ScriptEntryScope();
    ScriptEntryScope(const ScriptEntryScope&) = delete;
    ScriptEntryScope& operator=(const ScriptEntryScope&) = delete;
};
