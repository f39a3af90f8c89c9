// Condition 0x24000014 on the player: instead of a condition, each weapon the player wears that
// still has plus above the floor (tuning value 10) loses a point of it, told in the log.
#pragma once

#include "battle/act/action.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

inline constexpr std::int32_t kItemGuardCondition = 0x24000014;

// The unit is the player and wears such a weapon.
bool item_guard_applies(const unit::unit_t& unit);
// Lowers every such weapon by one with its log line and refreshes the unit; true when one was.
bool wear_down_weapons(act::action_t& order, unit::unit_t& unit);

}  // namespace rothmel::battle::logic
