// Where the battle's turns meet the turn step: each command's turn runs as one step, after the
// round's start when the last step closed its round, and after a catch-up step when a free step
// left its round open.
#pragma once
#include "battle/act/order.h"
#include "battle/logic/turn/player_action.h"
#include "battle/unit/turn_advance.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The battle's round start: the serial moves on, every controller's turn is reset, the player's
// turn end runs unless its slow phase skips it, and both groups are armed.
void begin_round(act::order_list_t& orders, system_t& battle);

// One command's turn: the player's part is its command, never an action of its own.
void run_command_turn(system_t& battle, act::order_list_t& orders, const unit::player_part_t& player_part);

// One command's step around the player's action: a catch-up step first when a free step left
// its round open, the round's start when the last step closed it, then the step itself.
act::order_list_t run_command_step(unit::unit_t& player, const player_action_t& action, bool companions_only,
                                   bool no_player_action);

// Fills the units' turn, turn-counting and use-turn hooks with the turn step, and joins the step
// and the uses' execution through each other's links; start-up calls it.
void install_turn_step();
// Empties everything `install_turn_step` filled.
void remove_turn_step();

}  // namespace rothmel::battle::logic
