/*
 * Lets Lua scripts read, write, test and erase script variables and global variables, and add
 * memory-variable names. A script call lands in one of the bindings, which first checks the kinds
 * and number of its arguments, then works on ScriptVariables, GlobalVariables or the memory names
 * and pushes at most one result. Nothing is changed before the check passes.
 * RegisterVariableFunctions must run on a Lua state before its scripts can call these functions.
 */
#include "script/variable_api.h"

#include <initializer_list>

#include <tolua++.h>

#include "script/host/script_arguments.h"
#include "script/host/script_variables.h"

namespace {

enum class argument_t { string, number };

// The arguments' kinds, and nothing after them.
bool Arguments(lua_State* L, std::initializer_list<argument_t> kinds, tolua_Error& error)
{
    // Lua counts arguments from 1. Two kinds leave index at 3, so the last check refuses a third
    // argument.
    int index = 1;
    for (const argument_t kind : kinds) {
        // The 0 means there is no default, so a missing argument fails here. A number passes as a
        // string, since Lua can convert it.
        const int ok = kind == argument_t::string ? tolua_isstring(L, index, 0, &error)
                                                  : tolua_isnumber(L, index, 0, &error);
        if (ok == 0)
            return false;
        ++index;
    }
    return tolua_isnoobj(L, index, &error) != 0;
}

// The text belongs to Lua and is sure to last only while the argument is on the stack, so use it
// before returning.
const char* Name(lua_State* L) { return tolua_tostring(L, 1, ""); }
std::int32_t IntArgument(lua_State* L, int index) { return ToIntArgument(tolua_tonumber(L, index, 0)); }

// Declares error and may return from the binding that uses it, so it stands first and once in
// each. With no kinds the list is empty, and a call with any argument is refused.
#define CHECK_ARGUMENTS(function, ...)                                  \
    tolua_Error error;                                                 \
    if (!Arguments(L, {__VA_ARGS__}, error))                           \
        return ArgumentError(L, function, error)

constexpr argument_t kString = argument_t::string;
constexpr argument_t kNumber = argument_t::number;

int BindGetVarF(lua_State* L)
{
    CHECK_ARGUMENTS("GetVarF", kString);
    tolua_pushnumber(L, ReadVariableDouble(ScriptVariables, Name(L)));
    return 1;
}

int BindGetVarB1st(lua_State* L)
{
    CHECK_ARGUMENTS("_GetVarB1st", kString);
    tolua_pushnumber(L, ReadVariableWords(ScriptVariables, Name(L)).first);
    return 1;
}

int BindGetVarB2nd(lua_State* L)
{
    CHECK_ARGUMENTS("_GetVarB2nd", kString);
    tolua_pushnumber(L, ReadVariableWords(ScriptVariables, Name(L)).second);
    return 1;
}

int BindSetVarF(lua_State* L)
{
    CHECK_ARGUMENTS("SetVarF", kString, kNumber);
    WriteVariableDouble(ScriptVariables, Name(L), tolua_tonumber(L, 2, 0));
    return 0;
}

int BindSetVarB(lua_State* L)
{
    CHECK_ARGUMENTS("_SetVarB", kString, kNumber, kNumber);
    // Argument 2 is the first word, the one _GetVarB1st returns, and argument 3 is the second.
    WriteVariableWords(ScriptVariables, Name(L), {IntArgument(L, 2), IntArgument(L, 3)});
    return 0;
}

int BindHasVar(lua_State* L)
{
    CHECK_ARGUMENTS("HasVar", kString);
    tolua_pushboolean(L, ScriptVariables.contains(Name(L)) ? 1 : 0);
    return 1;
}

int BindEraseVar(lua_State* L)
{
    CHECK_ARGUMENTS("EraseVar", kString);
    ScriptVariables.erase(Name(L));
    return 0;
}

int BindInitGlobalVar(lua_State* L)
{
    CHECK_ARGUMENTS("InitGlobalVar");
    GlobalVariables.clear();
    return 0;
}

int BindGetGlobalVar(lua_State* L)
{
    CHECK_ARGUMENTS("GetGlobalVar", kString);
    tolua_pushnumber(L, ReadVariableInt(GlobalVariables, Name(L)));
    return 1;
}

int BindSetGlobalVar(lua_State* L)
{
    CHECK_ARGUMENTS("SetGlobalVar", kString, kNumber);
    WriteVariableInt(GlobalVariables, Name(L), IntArgument(L, 2));
    return 0;
}

int BindHasGlobalVar(lua_State* L)
{
    CHECK_ARGUMENTS("HasGlobalVar", kString);
    tolua_pushboolean(L, GlobalVariables.contains(Name(L)) ? 1 : 0);
    return 1;
}

int BindAddMemoryVerName(lua_State* L)
{
    CHECK_ARGUMENTS("_AddMemoryVerName", kString);
    _AddMemoryVerName(Name(L));
    return 0;
}

#undef CHECK_ARGUMENTS

}  // namespace

void RegisterVariableFunctions(lua_State* L)
{
    // Scripts call the functions by these names. CHECK_ARGUMENTS repeats them for its error
    // reports, so change both together.
    tolua_function(L, "GetVarF", BindGetVarF);
    tolua_function(L, "_GetVarB1st", BindGetVarB1st);
    tolua_function(L, "_GetVarB2nd", BindGetVarB2nd);
    tolua_function(L, "SetVarF", BindSetVarF);
    tolua_function(L, "_SetVarB", BindSetVarB);
    tolua_function(L, "HasVar", BindHasVar);
    tolua_function(L, "EraseVar", BindEraseVar);
    tolua_function(L, "InitGlobalVar", BindInitGlobalVar);
    tolua_function(L, "GetGlobalVar", BindGetGlobalVar);
    tolua_function(L, "SetGlobalVar", BindSetGlobalVar);
    tolua_function(L, "HasGlobalVar", BindHasGlobalVar);
    tolua_function(L, "_AddMemoryVerName", BindAddMemoryVerName);
}
