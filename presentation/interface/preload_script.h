// The script function that loads a unit's actor ahead of its first use, into the presentation of
// the battle that is running.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct lua_State;

namespace rothmel::Interface {

class implement_t;

struct preload_hooks_t {
    // The presentation of the running battle; expired without a battle.
    std::weak_ptr<implement_t> battle;
    // The actor record id of a unit-table id (its alternative id, or the id itself when the
    // alternative is unset); none without a unit-table record. Filled by the battle system.
    std::function<std::optional<std::int32_t>(std::int32_t unit_id)> actor_of_unit;
};
preload_hooks_t& preload_hooks();

// Registers "BTL_PreLoad" (id): loads the actor ahead; does nothing without a battle or record.
void RegisterPreloadScriptFunctions(lua_State* L);
void InstallPreloadScript();

}  // namespace rothmel::Interface
