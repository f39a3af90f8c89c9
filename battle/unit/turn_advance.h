// One whole turn of the battle. The turn logic fills the hook with its turn step at start-up;
// where it is not filled (tests of the turn ends alone) a stand-in runs the turn: the player's part, each companion's and enemy's turn end (which takes
// its turn step) in unit-map order, the reservations' count-down, then the player's turn end.
#pragma once
#include <functional>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {

class player_unit_t;
struct skill_use_t;

// What the player does in the turn, recorded into the orders (empty: nothing).
using player_part_t = std::function<void(act::order_list_t&)>;

extern hook_t<void(system_t&, act::order_list_t&, const player_part_t&)> advance_turn_hook;
// The turn counting before every step, which the turn logic fills too (unset: nothing counted).
extern hook_t<void(system_t&)> count_turn_hook;

// The turn of a skill or item use the player chose, which the turn logic fills too (unset: the
// turn runs nothing).
extern hook_t<void(system_t&, act::order_list_t&, player_unit_t&, skill_use_t&)> use_turn_hook;

void advance_turn(system_t& battle, act::order_list_t& orders, const player_part_t& player_part);
void count_turn(system_t& battle);
void use_turn(system_t& battle, act::order_list_t& orders, player_unit_t& player, skill_use_t& use);

}  // namespace rothmel::battle::unit
