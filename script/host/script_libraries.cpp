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

// Precompiled chunks are not checked by the virtual machine: one can read and write past its
// stacks. Scripts load source text only.
constexpr const char* kPrecompiledRefused = "precompiled chunks are refused; load source text";

bool IsPrecompiled(const char* text, std::size_t length) { return length > 0 && text[0] == LUA_SIGNATURE[0]; }

int LoadSourceString(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    if (IsPrecompiled(text, length)) {
        lua_pushnil(L);
        lua_pushstring(L, kPrecompiledRefused);
        return 2;
    }
    if (luaL_loadbuffer(L, text, length, luaL_optstring(L, 2, text)) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// `load`'s reader: the function at index 1 gives the pieces; the last piece is kept in slot 3 so
// that the collector leaves it alone while the parser reads it.
struct piece_reader_t {
    bool first = true;
};

const char* ReadSourcePiece(lua_State* L, void* data, std::size_t* size)
{
    auto* reader = static_cast<piece_reader_t*>(data);
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    const char* piece = lua_tolstring(L, 3, size);
    if (reader->first && IsPrecompiled(piece, *size))
        luaL_error(L, kPrecompiledRefused);
    reader->first = reader->first && *size == 0;
    return piece;
}

int LoadSourcePieces(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 3);
    piece_reader_t reader;
    if (lua_load(L, ReadSourcePiece, &reader, name) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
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
    lua_register(L, "loadstring", LoadSourceString);
    lua_register(L, "load", LoadSourcePieces);
    KeepOnlyTraceback(L);
    GuardPatternFunctions(L);
}
