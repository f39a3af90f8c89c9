// What one companion's act has found out about its place before it moves: its leader, where it
// stands, who shares its cell, and the pass it acts in. The following and positioning routines
// read it and may clear `moving`.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/skill_evaluation.h"
#include "battle/logic/targeting/meddling_scope.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::unit {
class valet_unit_t;
}

namespace rothmel::battle::logic {

struct companion_situation_t {
    companion_situation_t(act::order_list_t& orders, std::shared_ptr<act::action_t>& action, unit::valet_unit_t& unit,
                          unit::unit_t& player_unit)
        : out_orders(orders), out_action(action), valet(unit), player(player_unit)
    {
    }

    act::order_list_t& out_orders;
    std::shared_ptr<act::action_t>& out_action;
    unit::valet_unit_t& valet;
    unit::unit_t& player;
    // The nearest living companion before this one in the chain, else the player.
    unit_ptr leader;
    std::int32_t use_mode = 0;
    std::int32_t phase_kind = 0;
    unit::sight_t sight;
    // The leader still stands where the companion last saw it.
    bool leader_still = false;
    bool outside_rooms = false;
    bool near = false;
    bool target_seen = false;
    // The companion may still make its own move this pass.
    bool moving = false;
    std::int32_t room = -1;
    // The units on the companion's cell ahead of it, the nearest first, the player last.
    std::vector<unit_ptr> stacked;
    // The movement kind the positioning routines test steps with.
    std::int32_t position_step_kind = 0;
};

// Hidden units count on the cells where the companion last searched.
meddling_ptr search_cell_scope(const ai_t& controller);
// The companion's use of one of its skills, the player its opponent: after a use it keeps the
// turn serials it answered, so the same leader's use is not followed twice. The use's result.
std::int32_t companion_skill_use(companion_situation_t& situation, warpable_t& warp, std::int32_t pinned_direction,
                                 evaluation_flags_t flags);

}  // namespace rothmel::battle::logic
