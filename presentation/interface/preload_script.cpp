/*
 * Connects the Lua function BTL_PreLoad with the running battle through a shared hook record: the
 * binding maps the unit id to an actor id and asks the battle to preload it.
 */
#include "presentation/interface/preload_script.h"

#include <tolua++.h>

#include "presentation/interface/implement.h"
#include "script/host/script_arguments.h"
#include "script/host/script_engine.h"

namespace rothmel::Interface {

namespace {

int BindPreLoad(lua_State* L)
{
    tolua_Error error;
    // Exactly one number is accepted; a second argument is an error as well.
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "BTL_PreLoad", error);
    const preload_hooks_t& hooks = preload_hooks();
    const std::shared_ptr<implement_t> battle = hooks.battle.lock();
    if (!battle || !hooks.actor_of_unit)
        return 0;
    if (const std::optional<std::int32_t> actor = hooks.actor_of_unit(ToIntArgument(tolua_tonumber(L, 1, 0))))
        battle->preload(*actor);
    return 0;
}

}  // namespace

// Created on the first call, so it can be filled from start-up code in any order.
preload_hooks_t& preload_hooks()
{
    static preload_hooks_t hooks;
    return hooks;
}

void RegisterPreloadScriptFunctions(lua_State* L)
{
    tolua_function(L, "BTL_PreLoad", BindPreLoad);
}

// Appends the registration function to the engine's list; each call adds another entry.
void InstallPreloadScript()
{
    GetScriptEngineHooks().script_api_groups.push_back(RegisterPreloadScriptFunctions);
}

}  // namespace rothmel::Interface
