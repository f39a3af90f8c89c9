// The player's periodic summons (passive kind 14): every few turns the battle spawns units up to
// the passive's cap of summoned floor objects. The next summon's turn is kept in the dungeon
// record, so it survives a save.
#pragma once

#include "battle/act/order.h"

namespace rothmel::battle::unit {

class player_unit_t;
class unit_t;

// The first turn end with the passive only schedules; a later one at or after the scheduled turn
// spawns and schedules again. Without the passive the schedule is cleared.
void periodic_summons(player_unit_t& player, act::order_list_t& orders, unit_t* other);

}  // namespace rothmel::battle::unit
