// The one entry through which the turn step lets a unit other than the player act in a pass:
// an enemy goes to the enemy's decision, a companion to the companion's.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/order.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Counts the order stamp on for every call. 0 nothing done, negative moved or passed, else the
// use's result. An enemy that did anything lets its evasive steps' targets go.
std::int32_t npc_act(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
                     std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                     bool free_move_allowed, bool no_follow_up);

// Fills the turn step's NPC act with npc_act (start-up, after install_turn_step), and empties it.
void install_npc_act();
void remove_npc_act();

}  // namespace rothmel::battle::logic
