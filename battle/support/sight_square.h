// Whether something lies within a margin of a unit: the square the player sees
// around itself in a corridor or while blind, and the nearness tests of
// targeting. A negative margin counts as 0.
#pragma once
#include <cstdint>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

namespace unit {
class object_t;
class unit_t;
}  // namespace unit

// The area overlaps `around` grown by the margin on every side.
bool area_within_margin(const stratum::both_edge_t& around, const stratum::both_edge_t& area, std::int32_t margin);
// The object's area overlaps the unit's area grown by the margin on every side.
bool object_within_margin(const unit::unit_t& unit, const unit::object_t& object, std::int32_t margin);
// The same for another unit; with `follow_hold` a held unit counts where its
// holder stands.
bool unit_overlaps_unit(const unit::unit_t& unit, const unit::unit_t& other, std::int32_t margin, bool follow_hold);

}  // namespace rothmel::battle
