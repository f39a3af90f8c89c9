// What the movement routines of the NPCs share: the room a unit stands in, the floor's type, the
// movement kind of a step mode, and the basic attack's reach that threat counts use.
#pragma once
#include <cstdint>

#include "battle/logic/targeting/range_table.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::logic {

// The room index of the unit's low corner; -1 in a corridor or without a floor.
std::int32_t room_of_unit(const unit::unit_t& unit);
std::int32_t room_of_point(const system_t& battle, stratum::horizontal_t point);
// A cell that is no wall and belongs to no room; off the floor, or without one, the default
// cell decides.
bool is_corridor_cell(const stratum::floor_t* floor, stratum::horizontal_t point);
// The type byte of the battle's current floor record (3 a boss floor); -1 without one.
std::int32_t floor_type_of(const system_t* battle);
// Step mode 2 tests steps with movement kind 3, every other mode with kind 0.
std::int32_t movement_kind_of(std::int32_t step_mode);
// A watcher's basic attack and its current reach, worked out once for testing many placements of
// another unit (the reach does not depend on where that unit stands).
struct attack_reach_t {
    const info::skillinf_t* attack = nullptr;
    range_points_t cells;
};
attack_reach_t basic_attack_reach(unit::unit_t& watcher);
// Whether `watcher` perceives `unit` under its basic attack's relation; false without a basic
// attack.
bool basic_attack_sees(unit::unit_t& watcher, unit::unit_t& unit);
// Whether `watcher` perceives `unit` under its basic attack's relation and the attack's current
// reach touches the unit's area; false without a basic attack.
bool basic_attack_threatens(unit::unit_t& watcher, unit::unit_t& unit);
bool basic_attack_threatens(unit::unit_t& watcher, const attack_reach_t& reach, unit::unit_t& unit);
// Whether the unit's basic attack in the direction reaches `other`.
bool basic_attack_reaches_in(unit::unit_t& unit, unit::unit_t& other, std::int32_t direction);

}  // namespace rothmel::battle::logic
