// Whether something lies near a unit: a floor object or unit overlapping the unit's area grown
// by a margin of cells on every side (a negative margin counts as none).
#pragma once
#include <cstdint>

namespace rothmel::battle::unit {
class object_t;
class unit_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle {

bool object_within_margin(const unit::unit_t& unit, const unit::object_t& object, std::int32_t margin);
// With `follow_hold`, a held unit is tested where its holder stands.
bool unit_overlaps_unit(const unit::unit_t& unit, const unit::unit_t& other, std::int32_t margin, bool follow_hold);

}  // namespace rothmel::battle
