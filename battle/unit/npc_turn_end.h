// The turn ends of companions and enemies: the controller's randomness of the turn used up, the
// NPC's turn step, one turn's advance of its conditions, its per-turn HP changes applied, and,
// for a companion, its regeneration from the HP accumulator; an enemy may fall asleep first.
#pragma once

#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;
class valet_unit_t;
class enemy_unit_t;

// With `full` false only the per-turn HP changes are collected and applied.
void valet_turn_end(valet_unit_t& valet, act::order_list_t& orders, unit_t* other, bool full);
void enemy_turn_end(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other);

// The battle's latest result is decided: no turn end runs any more.
bool battle_result_decided();

}  // namespace rothmel::battle::unit
