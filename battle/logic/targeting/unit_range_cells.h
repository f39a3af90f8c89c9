// The cells a unit reaches with a range key, and with its basic attack.
#pragma once
#include <cstdint>

#include "battle/logic/targeting/range_table.h"
#include "battle/logic/targeting/unit_range_memo.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The range key of the unit's basic attack: the attack skill's range id (the bare attack's
// without a skill), its range-extending passives when the skill allows them, and its flag.
range_key_t attack_range_key(unit::unit_t& unit);
// The basic attack's mode: by its skill row, full mode without one.
std::int32_t attack_line_mode(unit::unit_t& unit);

// The key's record for the unit's volume, its offsets for the mode and direction, placed and cut
// at the unit's area.
range_points_t range_cells_for(const range_key_t& key, unit::unit_t& unit, std::int32_t mode, std::int32_t direction,
                               std::int32_t add_linked);
// The basic attack's cells in one direction, and in all directions at once.
range_points_t unit_attack_cells(unit::unit_t& unit, std::int32_t direction);
range_points_t unit_range_cells(unit::unit_t& unit);
// The same cells without a copy: those the turn step keeps, valid until the unit's reach is
// asked for again, else worked out into `unkept`.
const range_points_t& unit_range_cells(unit::unit_t& unit, range_points_t& unkept);
// What the basic attack's cells of a unit in a battle are worked out from: within a step the
// same source gives the same cells.
unit_range_source_t unit_range_source(unit::unit_t& unit);

}  // namespace rothmel::battle::logic
