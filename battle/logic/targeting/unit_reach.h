// How far a unit can act at all, in cells: the AI and the battle's screens ask it.
#pragma once
#include <cstdint>
#include <span>

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The reach over the unit's skills: the tuning's far reach (183, default 10) at once for a skill
// of a floor-wide range; otherwise the largest offset of the skills' ranges, at least the
// tuning's base reach (182, default 3), plus the bonus (184, default 2) of units whose record
// has bit 0x08 of byte 72.
std::int32_t unit_reach(std::span<const info::skillinf_t* const> skills, unit::unit_t& unit);

}  // namespace rothmel::battle::logic
