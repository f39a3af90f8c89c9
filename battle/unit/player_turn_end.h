// The player's turn end: field effects whose turns ran out end, the per-turn HP changes are
// collected, fullness (TP) falls with hunger, and the player regenerates or, starving or on a
// draining floor, loses HP through its accumulator; the whole change is then applied.
#pragma once

#include "battle/act/order.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {

class unit_t;
class player_unit_t;

// The battle's step when the player's move is over: every controller's turn reset, the player's
// turn end unless its slow phase skips it, both turn-end bytes set. The orders to play.
act::order_list_t end_player_turn(system_t& battle);

void player_turn_end(player_unit_t& player, act::order_list_t& orders, unit_t* other);

}  // namespace rothmel::battle::unit
