// Enemies with passive kind 84 may fall asleep at their turn end, out of everyone's sight and
// away from the room's exits, and wake when the player or a companion stands next to them.
#pragma once

#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;
class enemy_unit_t;

inline constexpr std::int32_t kSleepCondition = 0x24000019;
inline constexpr std::int32_t kSleepKind = 84;

// True when the enemy is asleep after the call and the rest of its turn end is skipped.
bool enemy_sleep_check(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other);
// Takes the sleep's entries off the unit; true when it had any.
bool wake_up(unit_t& unit, act::order_list_t& orders, unit_t* other);

}  // namespace rothmel::battle::unit
