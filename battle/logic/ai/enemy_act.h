// One enemy's decision for one pass of the turn step: a back step from a unit next to it, a
// skill use chosen by the evaluation, or a step: chasing what it perceives, keeping away when it
// must not fight, patrolling its room or wandering the corridors. It acts at most once a call.
// Every draw of its own comes from the controller's move engine.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The skill the back step uses.
inline constexpr std::int32_t kBackStepSkill = 0x10000083;

// 0 nothing done, -1 moved or ended the act without a use, else the use's result.
std::int32_t enemy_act(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& enemy,
                       std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                       bool free_move_allowed);

}  // namespace rothmel::battle::logic
