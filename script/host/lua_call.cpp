#include "script/host/lua_call.h"

#include <new>
#include <typeinfo>

#include "script/host/fpu_precision.h"
#include "script/host/lua_host.h"
#include "script/host/script_variables.h"

namespace rothmel::lua {

namespace {

// Marks the metatables this layer makes (a key no script can reach: the tables are hidden).
const char kOwnMetatableKey = 0;

// A userdata that holds a strong reference: the right size and one of our metatables.
std::shared_ptr<void>* HeldReference(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(std::shared_ptr<void>) ||
        !lua_getmetatable(L, index))
        return nullptr;
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnMetatableKey));
    lua_rawget(L, -2);
    const bool own = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return own ? static_cast<std::shared_ptr<void>*>(lua_touserdata(L, index)) : nullptr;
}

// Leaves an empty reference behind, so that a second call finds nothing to release.
int ReleaseUserdata(lua_State* L)
{
    if (lua_gettop(L) >= 1) {
        if (std::shared_ptr<void>* held = HeldReference(L, 1))
            held->reset();
    }
    lua_settop(L, 0);
    return 0;
}

// The class's metatable: its methods in a table of their own behind "__index", and the
// metatable itself hidden from scripts, so that no script reaches "__gc".
void FillMetatable(lua_State* L, int metatable)
{
    lua_pushcfunction(L, ReleaseUserdata);
    lua_setfield(L, metatable, "__gc");
    lua_pushboolean(L, 0);
    lua_setfield(L, metatable, "__metatable");
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnMetatableKey));
    lua_pushboolean(L, 1);
    lua_rawset(L, metatable);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, metatable, "__index");
}

// The marker of run_once_per_state: the address of this object.
const char kRunOnceMarker = 0;

}  // namespace

call_t::call_t(lua_State* L) : state_(L), base_(lua_gettop(L)) {}

call_result_t call_t::call_if_present(bool optional)
{
    if (base_ != -1 && optional && lua_isnil(state_, base_ + 1)) {
        const int base = base_;
        lua_settop(state_, base);
        base_ = -1;
        return {state_, base, 0, true};
    }
    return call();
}

call_result_t call_t::call()
{
    lua_State* L = state_;
    const int base = base_;
    if (lua_gettop(L) <= base)
        lua_pushnil(L);
    const LuaHost* host = CurrentLuaHost();
    const bool withHandler = host && host->error_handler;
    if (withHandler) {
        lua_pushcfunction(L, host->error_handler);
        lua_insert(L, base + 1);
    }
    const int arguments = lua_gettop(L) - base - (withHandler ? 2 : 1);
    int status = 0;
    {
        ScriptEntryScope entry(L);
        DoublePrecisionGuard precision;
        status = lua_pcall(L, arguments, LUA_MULTRET, withHandler ? base + 1 : 0);
    }
    if (withHandler)
        lua_remove(L, base + 1);
    base_ = -1;
    return {L, base, lua_gettop(L) - base, status == 0};
}

stack_index_t absolute_index(lua_State* L, int index)
{
    if (index >= -9999 && index <= -1)
        index = lua_gettop(L) + index + 1;
    return {L, index};
}

void stack_restore(const stack_index_t& index)
{
    lua_settop(index.state, index.index);
}

void full_userdata_t::push(lua_State* L)
{
    std::shared_ptr<void> strong(self_);
    if (!strong) {
        lua_pushnil(L);
        return;
    }
    void* memory = lua_newuserdata(L, sizeof(std::shared_ptr<void>));
    new (memory) std::shared_ptr<void>(std::move(strong));
    if (luaL_newmetatable(L, typeid(*this).name())) {
        const int metatable = lua_gettop(L);
        FillMetatable(L, metatable);
        const int methods = lua_gettop(L);
        register_methods(L, methods, metatable, methods);
        lua_settop(L, metatable);
    }
    lua_setmetatable(L, -2);
}

void run_once_per_state(lua_State* L, const char* name,
                        const std::function<void(lua_State*)>& initialiser)
{
    if (!L)
        return;
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    const bool done = lua_islightuserdata(L, -1) && lua_touserdata(L, -1) == &kRunOnceMarker;
    lua_settop(L, top);
    if (done)
        return;
    lua_pushlightuserdata(L, const_cast<char*>(&kRunOnceMarker));
    lua_setglobal(L, name);
    lua_settop(L, top);
    initialiser(L);
    lua_settop(L, top);
}

}  // namespace rothmel::lua

void SetBattleResultVariables(std::int32_t param, bool result)
{
    SetVar("BtlParam", param);
    SetVar("BtlResult", result ? 1 : 0);
}
