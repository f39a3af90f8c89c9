/*
 * Gives scripts a set of native functions and installs them as globals in the Lua state. The file
 * searches share one worker that returns a Lua array, and the number tests share one that turns a
 * predicate into a boolean. The argument helpers work on the Lua stack itself, where values are
 * numbered from 1 and the count a C function returns tells Lua how many values from the top are
 * its results. Registration needs a script system; a system that has no state yet is accepted and
 * gets nothing.
 */
#include "script/host/global_functions.h"

#include <cmath>

#include "base/file_names.h"
#include "platform/fs.h"
#include "script/host/lua_call.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"

namespace {

constexpr std::uint32_t kFileAttributeHidden = 0x2;
// Global under which run_once_per_state keeps its mark. The colons keep a script from writing it
// as a plain variable name.
constexpr const char* kBattleBindingMarker = "_rothmel::bind_to_global_for_lua";

bool IsHidden(const rothmel::platform::find_data_t& entry)
{
    return (entry.attributes & kFileAttributeHidden) != 0 ||
           (!entry.name.empty() && entry.name[0] == u'.');
}

// Lists the disk entries matching the pattern (last argument, "*" without one), folders or not.
int FindEntries(lua_State* L, bool folders)
{
    // Checked before any object with a destructor exists: a Lua error unwinds past this frame.
    const char* text = "*";
    std::size_t size = 1;
    if (lua_gettop(L) >= 1)
        text = luaL_checklstring(L, lua_gettop(L), &size);
    const std::u16string pattern = ThreadToWide(std::string_view(text, size));
    const std::u16string path = CreateFileName(0, pattern.c_str());
    // `text` points into a string owned by Lua, so the pattern had to be copied before this clears
    // the stack.
    lua_settop(L, 0);
    lua_newtable(L);
    std::vector<rothmel::platform::find_data_t> found;
    // An unusable pattern or a failed search gives an empty table, so a script can loop over the
    // result without a nil check.
    if (path.empty() || rothmel::platform::FindFiles(path, found) != 0)
        return 1;
    int index = 0;
    for (const auto& entry : found) {
        const bool folder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (IsHidden(entry) || folder != folders || entry.name == u"." || entry.name == u"..")
            continue;
        PushWideString(L, entry.name.c_str(), static_cast<int>(entry.name.size()));
        // The index grows only for entries that are kept, so skipped ones leave no holes in the
        // array.
        lua_rawseti(L, -2, ++index);
    }
    return 1;
}

// The number class of argument 1 (numbers in strings count); nullopt when it is none.
bool ReadNumber(lua_State* L, double& value)
{
    if (lua_gettop(L) < 1 || !lua_isnumber(L, 1))
        return false;
    value = lua_tonumber(L, 1);
    return true;
}

// Anything that is not a number answers false without running the test, so "abc" is neither
// finite, infinite nor NaN.
int PushClass(lua_State* L, bool (*test)(double))
{
    double value = 0;
    const bool result = ReadNumber(L, value) && test(value);
    lua_settop(L, 0);
    lua_pushboolean(L, result ? 1 : 0);
    return 1;
}

}  // namespace

int ScriptFindFile(lua_State* L) { return FindEntries(L, false); }
int ScriptFindDir(lua_State* L) { return FindEntries(L, true); }

int ScriptArgc(lua_State* L)
{
    lua_pushinteger(L, lua_gettop(L));
    return 1;
}

int ScriptArgv(lua_State* L)
{
    const int top = lua_gettop(L);
    lua_Integer n = lua_tointeger(L, 1);
    // `top` counts the index argument too, which makes -1 the last value: _argv(-1, "a", "b", "c")
    // has top 4, n becomes 3, and stack slot 4 holds "c".
    if (n < 0)
        n += top;
    // Zero, a non-numeric index (read as 0) and positions outside the list give nil. The check
    // also bounds n before the cast to int.
    if (n <= 0 || n >= top) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, static_cast<int>(n) + 1);
    return 1;
}

// A positive count drops values from the front, a negative one from the back: _reduce(1, "a", "b",
// "c") returns "b", "c" and _reduce(-1, "a", "b", "c") returns "a", "b". A count beyond the list
// returns nothing.
int ScriptReduce(lua_State* L)
{
    if (lua_gettop(L) == 0)
        return luaL_error(L, "There is nothing in the arguments.");
    const lua_Integer n = lua_tointeger(L, 1);
    lua_remove(L, 1);
    const int count = lua_gettop(L);
    if (n < 0) {
        const lua_Integer keep = std::max<lua_Integer>(0, count + n);
        lua_settop(L, static_cast<int>(keep));
        return static_cast<int>(keep);
    }
    const int drop = static_cast<int>(std::min<lua_Integer>(n, count));
    for (int i = 0; i < drop; ++i)
        lua_remove(L, 1);
    return lua_gettop(L);
}

// Only nil is passed over; false counts as a value, so (nil, false, 1) gives false.
int ScriptNilCoalescing(lua_State* L)
{
    const int top = lua_gettop(L);
    for (int i = 1; i <= top; ++i) {
        if (!lua_isnil(L, i)) {
            lua_pushvalue(L, i);
            return 1;
        }
    }
    return luaL_error(L, "There is no non-nil arguments.");
}

int ScriptIsFinite(lua_State* L)
{
    return PushClass(L, [](double x) { return std::isfinite(x); });
}

int ScriptIsInfinite(lua_State* L)
{
    return PushClass(L, [](double x) { return !std::isfinite(x) && !std::isnan(x); });
}

int ScriptIsNaN(lua_State* L)
{
    return PushClass(L, [](double x) { return std::isnan(x); });
}

bool RegisterGlobalFunctions()
{
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return false;
    lua_State* L = system->host.state;
    if (!L)
        return true;
    static const luaL_Reg kFunctions[] = {
        {"_find_file", ScriptFindFile},
        {"_find_dir", ScriptFindDir},
        {"_input_text", ScriptInputText},
        {"_inputed_text", ScriptInputedText},
        {"_argc", ScriptArgc},
        {"_argv", ScriptArgv},
        {"_reduce", ScriptReduce},
        {"_nil_coalescing", ScriptNilCoalescing},
        {"_remove_no_print_char", ScriptRemoveNoPrintChar},
        {"IsFinite", ScriptIsFinite},
        {"IsInfinite", ScriptIsInfinite},
        {"IsNaN", ScriptIsNaN},
    };
    for (const luaL_Reg& entry : kFunctions)
        lua_register(L, entry.name, entry.func);
    // The functions above are set again on each call, but the binder is skipped once its mark is
    // in this state.
    if (const auto& binder = GetScriptEngineHooks().register_battle_functions)
        rothmel::lua::run_once_per_state(L, kBattleBindingMarker, binder);
    return true;
}
