// Choosing the nearest of several candidates for the battle driver's cursor: a unit reached by
// a direction from a cell, or a cell point. Ties keep the earlier candidate; a distance that is
// not a number (missing coordinates) never counts as smaller, so it never displaces one.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

struct direction_candidate_t {
    std::int32_t direction = 0;  // 8 or more: no offset
    std::shared_ptr<unit::unit_t> unit;
};

// The candidate whose unit's area centre lies nearest to the target cell moved one step in the
// candidate's direction; the end for an empty range.
std::span<const direction_candidate_t>::iterator nearest_direction_candidate(
    std::span<const direction_candidate_t> candidates, stratum::horizontal_t target);

// The point nearest to the target by squared distance; the end for an empty range.
std::span<const stratum::horizontal_t>::iterator nearest_point(std::span<const stratum::horizontal_t> points,
                                                                stratum::horizontal_t target);

}  // namespace rothmel::battle
