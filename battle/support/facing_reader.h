// What the facing reader weighs: a unit's sight as the target searches take it, and how far a
// unit stands from the cell one step away in a direction.
#pragma once
#include <cstdint>

#include "battle/unit/unit.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

// The unit's sight, blind while it stands on an open cell outside every room.
unit::sight_t effective_sight(unit::unit_t& unit);
// From the cell one step from the point in the direction (an invalid one counts as north) to the
// centre of the unit's rectangle.
float step_distance_to_unit(stratum::horizontal_t from, std::int32_t direction, const unit::unit_t& unit);

}  // namespace rothmel::battle
