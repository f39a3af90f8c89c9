// The death of a companion or an enemy whose doom condition ran out: its HP goes to 0, a log line
// names it, and it is taken out of the battle with its death's orders (the companion's fall, the
// enemy's death processing).
#pragma once

#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;

// True once the unit has been taken out of the battle: companions and enemies always are.
bool doom_death(act::order_list_t& orders, unit_t& unit);
// Fills the condition change's doom death hook with doom_death; start-up calls it.
void install_doom_deaths();

}  // namespace rothmel::battle::unit
