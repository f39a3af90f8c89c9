// Two small services of the turn step: the presentation of what a unit picked up from its cell
// (each item taken pops up, loses its actor, sounds and is named in the log; each item left lying
// is named too), and the way a unit must face for a skill to reach its target, turning by at
// most three eighths of a turn.
#pragma once
#include <cstdint>

#include "battle/act/order.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {

class unit_t;

// The sound of an item taken.
inline constexpr char16_t kPickupSound[] = u"sb050";

struct skill_facing_t {
    const info::skillinf_t* skill = nullptr;  // null: the skill cannot be used on the target
    std::int32_t direction = 0;
};

// True when the pick-up leaves the step free (the rest of the turn does not run).
bool emit_pickup_orders(act::order_list_t& orders, unit_t& unit);
// The unit's own direction is left as it is.
skill_facing_t choose_skill_facing(unit_t& unit, unit_t& target, const info::skillinf_t* skill, bool forced);

}  // namespace rothmel::battle::unit
