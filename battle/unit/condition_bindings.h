// The two presentation sinks of a condition change: its nine reports bound to the order-list
// emitters or to the act record's suborder emitters, and the entry points that use them.
#pragma once
#include <cstdint>

#include "battle/battle_hooks.h"
#include "battle/unit/condition_core.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::unit {

// The doom death of a companion or an enemy whose doom condition ran out: true when the unit
// has been taken out of the battle (unset: it stays, said once on the log).
extern hook_t<bool(act::order_list_t&, unit_t&)> doom_death_hook;

// Reports into the order list, about the unit and the other party in the slot.
condition_callbacks_t bind_to_order_list(act::order_list_t& orders, unit_t& unit, unit_t* const* other);
// Reports into the action being recorded; a doom death is not decided inside an action.
condition_callbacks_t bind_to_act_record(act::action_t& action, unit_t& unit, std::int32_t default_timing);

// The entry points with their own sinks.
void unit_state_changes(act::order_list_t& orders, unit_t& unit, const condition_ids_t& before,
                        const condition_ids_t& after, const silent_ids_t& silent, unit_t* const* other,
                        std::uint8_t variant);
void apply_condition(act::action_t& action, unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                     const silent_ids_t& silent, std::uint8_t variant, std::int32_t default_timing);

// Takes the listed entries out of the unit's passive list and tells what conditions that ended
// into the action, the ids in `silent` without their line. True when the list changed.
bool change_passives(act::action_t& action, unit_t& unit, const passive_list_t& entries, const silent_ids_t& silent,
                     std::uint8_t variant, std::int32_t default_timing);

}  // namespace rothmel::battle::unit
