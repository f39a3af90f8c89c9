/*
 * Queues the arrival of a unit's actor, with everything that reads the unit's place running inside
 * the captured-place step. The hook builds the actor, and the drop-in is chained behind the start
 * it returns.
 */
#include "battle/act/add_unit_actor.h"

#include "battle/act/queue_point.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::act {

namespace {

// The actor appears 10 units up and falls onto its cells with its entry effect.
void queue_drop_in(Interface::interface_t& facade, const start_t& built, const unit::unit_t& battle_unit)
{
    const auto id = static_cast<std::int32_t>(battle_unit.serial);
    // Read while the unit stands at its captured place, so effect 41 lands there even if the unit
    // has since moved on.
    const stratum::both_edge_t cells = battle_unit.area();
    built->push(facade.set_height(id, 10.0f))->push(facade.subside(id, 1.0))->push(facade.singly(41, cells, id, cells));
}

}  // namespace

hook_t<start_t(Interface::interface_t&, const start_t&, unit::unit_t&)> actor_entry_command{"actor_entry_command"};

void add_unit_actor_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    run_at_captured_place([this, &facade, &start](unit::unit_t& battle_unit) {
        const start_t built = actor_entry_command.call_or(start, facade, start, battle_unit);
        if (entry == 1)
            queue_drop_in(facade, built, battle_unit);
    });
    // Taken from the original start, not from the fall's chain, so what follows does not wait for
    // the drop.
    out = start_node(start);
}

}  // namespace rothmel::battle::act
