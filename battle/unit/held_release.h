// Before a unit's death or removal is settled, the entries that its hold granted go: first from
// the unit holding it, then from the unit itself, each change shown like any other change of
// conditions. A unit the AI drives is also stopped and shown again.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;

// The source of the entries a hold grants.
inline constexpr std::int32_t kHoldCondition = 0x24000007;

// `other` is the slot of the other party of the event (it may hold null).
void refresh_unit_and_link(act::order_list_t& orders, unit_t& unit, unit_t* const* other);
void refresh_unit_and_link_in_action(act::action_t& action, unit_t& unit);

// One unit's step: nothing is shown when it had no such entries.
void release_chain_condition(act::order_list_t& orders, unit_t* const* other, unit_t& unit);
void release_chain_condition_in_action(act::action_t& action, unit_t& unit);

}  // namespace rothmel::battle::unit
