// The aim of the object range: the cell at the centre of the chosen floor objects.
#pragma once
#include <optional>
#include <span>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle::logic {

// The centre of the bounding sphere of the cells' middle points, truncated toward zero to a
// cell. None for no cells, or when the sphere cannot be computed or its centre is not a finite
// number that a cell coordinate can hold.
std::optional<stratum::horizontal_t> sphere_centre_cell(std::span<const stratum::horizontal_t> cells);

}  // namespace rothmel::battle::logic
