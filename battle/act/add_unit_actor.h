// The order that adds a unit's actor where the unit stood when the order was made.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/captured_place.h"
#include "battle/act/order.h"
#include "battle/battle_hooks.h"

namespace rothmel::battle::act {

// Builds the unit's actor behind the start through the battle system and hands back the start
// (unset: no actor is built).
extern hook_t<start_t(Interface::interface_t&, const start_t&, unit::unit_t&)> actor_entry_command;

// Entry 1 drops the actor in from above. Takes no time on the units' track.
class add_unit_actor_t final : public toppable_t, public base_add_unit_actor_t {
public:
    explicit add_unit_actor_t(const std::shared_ptr<unit::unit_t>& battle_unit)
        : toppable_t(0), base_add_unit_actor_t(battle_unit)
    {
    }
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t entry = 0;
};

}  // namespace rothmel::battle::act
