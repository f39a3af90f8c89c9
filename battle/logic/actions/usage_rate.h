// Kind 65, the usage rate: a row with no effect of its own that steers the AI. Its test reads the
// skill's "usage-rate" object of "btParam": a use is held back while the NPC's HP stands at or
// above "life" of its maximum, and otherwise allowed by chances that grow with the friendly
// units ("friendly-unit") and the revealed traps ("ignited-trap") and shrink with the traps
// ("trap"), all scaled by the player's distance ("distance").
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

class usage_rate_t : public action_t {
public:
    using action_t::action_t;
};

// The AI target test of kind 65: 0 use the skill, 1 hold it back.
std::int32_t check_usage_rate(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);
// The living units on the unit's side (friendly or hostile) in the battle, itself included.
std::int32_t count_side_units(const unit::unit_t& unit, const system_t& system);

}  // namespace rothmel::battle::logic
