#include "script/host/script_libraries.h"

#include <cstring>

namespace {

// The characters that make a pattern more than plain text to `string.find`.
constexpr const char* kPatternSpecials = "^$*+?.([%-";

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void RemoveGlobal(lua_State* L, const char* name)
{
    lua_pushnil(L);
    lua_setglobal(L, name);
}

// The global `debug` becomes a table holding only the library's `traceback`.
void KeepOnlyTraceback(lua_State* L)
{
    lua_getglobal(L, LUA_DBLIBNAME);
    lua_newtable(L);
    lua_getfield(L, -2, "traceback");
    lua_setfield(L, -2, "traceback");
    lua_setglobal(L, LUA_DBLIBNAME);
    lua_pop(L, 1);
}

bool HasPatternSpecials(const char* pattern, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (pattern[i] != '\0' && std::strchr(kPatternSpecials, pattern[i]) != nullptr)
            return true;
    return false;
}

// The library's function (upvalue 1) on the same arguments, unless argument 2 is a pattern
// longer than the matcher may take. Upvalue 2 is true for `find`, which matches plain text (its
// fourth argument, or a pattern without special characters) without the matcher.
int CheckedPatternFunction(lua_State* L)
{
    const lua_CFunction library = lua_tocfunction(L, lua_upvalueindex(1));
    const bool plainFind = lua_toboolean(L, lua_upvalueindex(2)) != 0;
    std::size_t length = 0;
    const char* pattern = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    if (pattern != nullptr && length > kMaxScriptPatternBytes &&
        !(plainFind && (lua_toboolean(L, 4) || !HasPatternSpecials(pattern, length))))
        return luaL_error(L, "pattern too long (%d bytes; patterns are limited to %d)", static_cast<int>(length),
                          static_cast<int>(kMaxScriptPatternBytes));
    return library(L);
}

void GuardPatternFunction(lua_State* L, const char* name, bool plainFind)
{
    lua_getfield(L, -1, name);
    if (!lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushboolean(L, plainFind);
    lua_pushcclosure(L, CheckedPatternFunction, 2);
    lua_setfield(L, -2, name);
}

void GuardPatternFunctions(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    GuardPatternFunction(L, "find", true);
    // "gfind" is the old name of "gmatch", where the library still has it.
    for (const char* name : {"match", "gmatch", "gfind", "gsub"})
        GuardPatternFunction(L, name, false);
    lua_pop(L, 1);
}

}  // namespace

void OpenScriptLibraries(lua_State* L)
{
    OpenLibrary(L, "", luaopen_base);
    OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    OpenLibrary(L, LUA_DBLIBNAME, luaopen_debug);
    RemoveGlobal(L, "dofile");
    RemoveGlobal(L, "loadfile");
    KeepOnlyTraceback(L);
    GuardPatternFunctions(L);
}
