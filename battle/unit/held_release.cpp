/*
 * Takes away the entries granted by the hold condition and shows the difference, either as orders
 * or as suborders of a running action. Both routes go through the same removal and keep the same
 * sequence: the holder first, then the unit itself, then the reveal of an NPC.
 */
#include "battle/unit/held_release.h"

#include <memory>
#include <optional>
#include <utility>

#include "battle/unit/condition_bindings.h"
#include "battle/unit/hold.h"
#include "battle/unit/npc_hiding.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::unit {

namespace {

const silent_ids_t kSilentHold{kHoldCondition};

// The entry ids before the removal, or none when nothing was removed.
std::optional<condition_ids_t> take_hold_entries(unit_t& unit)
{
    // The removal hands back the earlier ids because the unit no longer has them afterwards, and
    // the callers need them to work out the change against the current sources.
    entries_change_t removed = remove_passives_of(unit, kHoldCondition);
    if (!removed.changed)
        return std::nullopt;
    return std::move(removed.before);
}

}  // namespace

void release_chain_condition(act::order_list_t& orders, unit_t* const* other, unit_t& unit)
{
    if (const std::optional<condition_ids_t> before = take_hold_entries(unit))
        unit_state_changes(orders, unit, *before, entry_sources(unit), kSilentHold, other, 0);
}

void release_chain_condition_in_action(act::action_t& action, unit_t& unit)
{
    if (const std::optional<condition_ids_t> before = take_hold_entries(unit))
        apply_condition(action, unit, *before, entry_sources(unit), kSilentHold, 0, 0);
}

void refresh_unit_and_link(act::order_list_t& orders, unit_t& unit, unit_t* const* other)
{
    // Null when nobody holds the unit or the holder no longer exists. A unit that is itself
    // holding another loses only its own entries here; its partner is not visited.
    if (const std::shared_ptr<unit_t> holder = lock_chain(unit))
        release_chain_condition(orders, other, *holder);
    release_chain_condition(orders, other, unit);
    if (auto* npc = dynamic_cast<npc_unit_t*>(&unit)) {
        npc->active = false;
        npc_reveal(*npc, orders, true, nullptr);
    }
}

void refresh_unit_and_link_in_action(act::action_t& action, unit_t& unit)
{
    if (const std::shared_ptr<unit_t> holder = lock_chain(unit))
        release_chain_condition_in_action(action, *holder);
    release_chain_condition_in_action(action, unit);
    // The cast gives null for any unit that is not an NPC, which ends the work here. For an NPC,
    // `active` is already false when the reveal runs.
    if (auto* npc = dynamic_cast<npc_unit_t*>(&unit)) {
        npc->active = false;
        npc_reveal_so(*npc, action, true);
    }
}

}  // namespace rothmel::battle::unit
