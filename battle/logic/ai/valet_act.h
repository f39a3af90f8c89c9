// A companion's turn in one pass of the turn step: it follows up a use its leader made this
// turn, keeps the chain together, uses a skill of its own, takes a position beside its leader,
// or does nothing. The player steers it only through what the player does.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/order.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::unit {
class unit_t;
class valet_unit_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

// 0 nothing done, -1 moved (or a movement routine reported success), else the use's result.
// In passes of kind 3 the companion acts only to follow up the companion before it.
std::int32_t valet_act(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                       unit::valet_unit_t& valet, std::int32_t use_mode, unit::unit_t& player, std::int32_t phase_kind,
                       bool ordinary_pass, bool free_move_allowed, bool no_follow_up);

}  // namespace rothmel::battle::logic
