// The one routine through which an enemy or a companion uses a skill on its own initiative: it
// builds and orders the unit's candidate skills, picks them one by one under their usage chance,
// finds the facing and the target each reaches from where the unit stands, and performs the use.
// The unit never moves here. Draws come from copies of its controller's engines, which advance
// only when a use was made, so two evaluations without a use see the same draws.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/ai/reserved_position.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class warpable_t;

struct evaluation_flags_t {
    // With a pinned direction, only non-directional skills.
    std::uint8_t only_non_directional = 0;
    // After a use, the controller forgets the enemy it saw.
    std::uint8_t forget_seen_enemy = 0;
    // With a pinned direction and the enemy kept, a seen enemy makes the use's callback.
    std::uint8_t seen_enemy_callback = 0;
};

// `held` (may be null) is released right before the use. `min_candidates` (2 or 3) is the list
// size from which the last-used skill is not repeated; any value other than 2 also drops the
// candidates that are never used by chance. `pinned_direction` -1 lets the unit choose its facing.
// Returns the first use's result (see execute_skill), 0 when nothing was used.
std::int32_t evaluate_skill_use(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                                unit::unit_t& unit, unit::unit_t& opponent, std::int32_t use_mode, warpable_t& warp,
                                bool keep_facing, std::unique_ptr<reserved_position_t>* held,
                                std::uint32_t min_candidates, std::int32_t pinned_direction,
                                evaluation_flags_t flags);

}  // namespace rothmel::battle::logic
