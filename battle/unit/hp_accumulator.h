// A unit's HP accumulator (its `general` field), in parts of btConfig 115 per HP: regeneration
// adds to it, drain takes from it, and the turn end takes the whole HP out.
#pragma once
#include <cstdint>

namespace rothmel::battle::unit {

class unit_t;

// Adds the value, truncated: a value of the other sign first empties a nonzero accumulator; the
// sum saturates at the 32-bit limits.
void accumulate_hp(std::int32_t& accumulator, double value);

// One turn's regeneration in accumulator parts: (btConfig 112 - level x btConfig 113) x btConfig
// 114, at least 0, times the base HP and 1 + the positive first rates of the unit's kind-92 rows.
double regeneration_parts(unit_t& unit, double base_hp);

}  // namespace rothmel::battle::unit
