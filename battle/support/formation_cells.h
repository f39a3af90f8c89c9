// The cells of the companions' remembered formation: the saved form keeps a cell as its index on
// the floor (x + z * width).
#pragma once
#include <cstdint>
#include <optional>

#include "dungeon/floor_geometry.h"

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle {

// The cell an index names; missing coordinates for an index past the floor's cells or without a floor.
stratum::horizontal_t formation_cell(const stratum::floor_t* floor, std::uint32_t index);
// The index of a cell on the floor; none for a cell off it or without a floor.
std::optional<std::uint32_t> formation_index(const stratum::floor_t* floor, stratum::horizontal_t cell);

}  // namespace rothmel::battle
