/*
 * Runs Lua code for the host, either a global function found by name or a chunk held in memory.
 * Both ways clear the error count, put the error handler on the stack below the code to run, and
 * make a protected call inside an entry scope and a precision guard. Failures are logged and
 * counted, and the stack returns to the height it had on entry. True is returned only when the
 * count is still 0 at the end, so an error counted while the script ran also fails a call that
 * itself returned normally.
 */
#include "script/host/lua_host.h"

#include <cstdio>

#include "base/debug_log.h"
#include "script/host/fpu_precision.h"
#include "script/host/script_text.h"

std::int32_t ScriptErrorCount = 0;

namespace {

// Context texts are bounded as the error lines always were.
constexpr std::size_t kContextLimit = 300;
constexpr std::size_t kMessageLimit = 4096;

// The result stays below 300 bytes, so a very long name is cut and loses its closing bracket. A
// null name gives "calling function<>".
std::string CallContext(const char* name)
{
    std::string context = "calling function<";
    context += name ? name : "";
    context += '>';
    if (context.size() >= kContextLimit)
        context.resize(kContextLimit - 1);
    return context;
}

const char* ErrorKindText(int status)
{
    switch (status) {
    case LUA_ERRRUN: return "SCRIPT RUNTIME ERROR";
    case LUA_ERRSYNTAX: return "SCRIPT SYNTAX ERROR";
    case LUA_ERRMEM: return "SCRIPT MEMORY ERROR";
    case LUA_ERRFILE: return "SCRIPT FILE ERROR";
    // Reached for an error raised inside the message handler, for one; the log line then has an
    // empty kind.
    default: return "";
    }
}

void PushArgument(lua_State* L, const ScriptValue& value)
{
    switch (value.type) {
    case ScriptValue::kBoolean: lua_pushboolean(L, value.boolean ? 1 : 0); break;
    case ScriptValue::kNumber: lua_pushnumber(L, value.number); break;
    case ScriptValue::kString: lua_pushlstring(L, value.text.data(), value.text.size()); break;
    // Pushing nil for other types keeps the number of pushed values equal to the argument count
    // given to lua_pcall.
    default: lua_pushnil(L); break;
    }
}

// The type is tested before reading, so the string "12" stays a string and is not turned into a
// number. Tables, functions and other kinds come back as nil.
ScriptValue ReadResult(lua_State* L, int index)
{
    ScriptValue value;
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        value.type = ScriptValue::kBoolean;
        value.boolean = lua_toboolean(L, index) != 0;
        break;
    case LUA_TNUMBER:
        value.type = ScriptValue::kNumber;
        value.number = lua_tonumber(L, index);
        break;
    case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        value.type = ScriptValue::kString;
        value.text.assign(text, size);
        break;
    }
    default: break;
    }
    return value;
}

// Nesting of entries into Lua: the budget belongs to the outermost one.
int entryDepth = 0;

}  // namespace

ScriptEntryScope::ScriptEntryScope(lua_State* L)
{
    // With host, Lua, host, Lua nested, the depth goes 1, 2, 1, 0: only the first step arms the
    // budget and only the last disarms it, so an inner call spends what the outer one has left.
    if (entryDepth++ == 0)
        ArmScriptBudget(L);
}

ScriptEntryScope::~ScriptEntryScope()
{
    // The depth must return to 0, or later entries would never arm a budget. A Lua error must
    // therefore be caught by a protected call inside the scope, not jump past it.
    if (--entryDepth == 0)
        DisarmScriptBudget();
}

void AppendNumber(ScriptValueList& list, double value)
{
    ScriptValue entry;
    entry.type = ScriptValue::kNumber;
    entry.number = value;
    list.push_back(std::move(entry));
}

void AppendString(ScriptValueList& list, const char* text)
{
    ScriptValue entry;
    entry.type = ScriptValue::kString;
    // Null becomes an empty string, so the script receives a string and not nil.
    entry.text = text ? text : "";
    list.push_back(std::move(entry));
}

void AppendBoolean(ScriptValueList& list, bool value)
{
    ScriptValue entry;
    entry.type = ScriptValue::kBoolean;
    entry.boolean = value;
    list.push_back(std::move(entry));
}

// Numbers are not converted and give null. The pointer belongs to the list entry and lasts only
// while that entry is unchanged.
const char* GetResultString(const ScriptValueList& list, std::size_t index)
{
    if (index >= list.size() || list[index].type != ScriptValue::kString)
        return nullptr;
    return list[index].text.c_str();
}

// `resultCount` is exact: Lua fills missing results with nil and drops extra ones. Results are
// appended to the list, which is not cleared first.
bool CallFunction(const char* name, ScriptValueList* results, int resultCount,
                  const ScriptValueList* arguments)
{
    LuaHost* host = CurrentLuaHost();
    if (!host || !host->state)
        return false;
    lua_State* L = host->state;
    ScriptErrorCount = 0;
    const int top = lua_gettop(L);
    // Must come before the function, so that its slot, top + 1, stays fixed below the call and can
    // be named to lua_pcall.
    lua_pushcfunction(L, host->error_handler);
    lua_getfield(L, LUA_GLOBALSINDEX, name ? name : "");
    // A table with a "__call" metamethod is refused here too.
    if (!lua_isfunction(L, -1)) {
        DebugPrintf("%s : %s : %s", kLuaScriptSource, CallContext(name).c_str(),
                    "the function not found.");
        ++ScriptErrorCount;
        lua_settop(L, top);
        return false;
    }
    ScriptEntryScope entry(L);
    DoublePrecisionGuard precision;
    const int argumentCount = arguments ? static_cast<int>(arguments->size()) : 0;
    if (!lua_checkstack(L, argumentCount + resultCount + 1)) {
        precision.Restore();
        DebugPrintf("%s : %s : %s", kLuaScriptSource, CallContext(name).c_str(),
                    "too many arguments.");
        ++ScriptErrorCount;
        lua_settop(L, top);
        return false;
    }
    if (arguments) {
        for (const ScriptValue& value : *arguments)
            PushArgument(L, value);
    }
    const int status = lua_pcall(L, argumentCount, resultCount, top + 1);
    if (status != 0) {
        // The caller's precision comes back before the report, so the logging code does not run
        // under the script's setting.
        precision.Restore();
        ReportScriptError(L, status, CallContext(name).c_str());
        lua_settop(L, top);
        return false;
    }
    if (results) {
        // Counts down to keep the order: three results are read at -3, -2 and -1, the first one
        // first.
        for (int i = resultCount; i >= 1; --i)
            results->push_back(ReadResult(L, -i));
    }
    precision.Restore();
    lua_settop(L, top);
    return ScriptErrorCount == 0;
}

bool LoadBuffer(const void* data, std::size_t size, const char16_t* chunkName)
{
    LuaHost* host = CurrentLuaHost();
    if (!host || !host->state)
        return false;
    lua_State* L = host->state;
    std::string name;
    if (chunkName)
        name = WideToAnsi(chunkName);
    ScriptErrorCount = 0;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, host->error_handler);
    // Compiling only leaves the chunk on the stack as a function, so the entry scope opens later,
    // when it is run. Without a name Lua calls the chunk "?".
    int status = luaL_loadbuffer(L, static_cast<const char*>(data), size,
                                 chunkName ? name.c_str() : nullptr);
    if (status != 0) {
        ReportScriptError(L, status, "loading buffer");
        lua_settop(L, top);
        return false;
    }
    ScriptEntryScope entry(L);
    DoublePrecisionGuard precision;
    // Values the chunk returns are discarded.
    status = lua_pcall(L, 0, 0, top + 1);
    if (status != 0) {
        precision.Restore();
        ReportScriptError(L, status, "executing buffer");
        lua_settop(L, top);
        return false;
    }
    precision.Restore();
    lua_settop(L, top);
    return ScriptErrorCount == 0;
}

// Reads the error value at the top of the stack but leaves it there; the callers here reset the
// stack afterwards. An error value that is neither a string nor a number adds no text.
void ReportScriptError(lua_State* L, int status, const char* context)
{
    const char* value = lua_tostring(L, -1);
    std::string message = ErrorKindText(status);
    message += " : ";
    // Lua says only "not enough memory" of an allocation the entry's budget refused.
    const char* stop = status == LUA_ERRMEM ? ScriptStopMessage() : nullptr;
    message += stop ? stop : value ? value : "";
    if (message.size() >= kMessageLimit)
        message.resize(kMessageLimit - 1);
    DebugPrintf("%s : %s : %s", kLuaScriptSource, context ? context : "", message.c_str());
    ++ScriptErrorCount;
}
