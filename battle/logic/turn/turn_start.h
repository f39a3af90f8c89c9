// Where the battle's turns meet the turn step: each command's turn runs as one step, after the
// round's start when the last step closed its round, and after a catch-up step when a free step
// left its round open.
#pragma once
#include "battle/act/order.h"
#include "battle/unit/turn_advance.h"

namespace rothmel::battle::logic {

// The battle's round start: the serial moves on, every controller's turn is reset, the player's
// turn end runs unless its slow phase skips it, and both groups are armed.
void begin_round(act::order_list_t& orders, system_t& battle);

// One command's turn: the player's part is its command, never an action of its own.
void run_command_turn(system_t& battle, act::order_list_t& orders, const unit::player_part_t& player_part);

// Fills the units' turn and turn-counting hooks with the turn step; start-up calls it.
void install_turn_step();

}  // namespace rothmel::battle::logic
