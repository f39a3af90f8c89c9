/*
 * Moves a unit's level and passes growth of its maximum on to the stored HP. The old maximum has
 * to be read before the level is set.
 */
#include "battle/unit/unit_level_change.h"

#include <algorithm>
#include <cmath>

#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kLevelRoseText = 3;
constexpr std::int32_t kLevelFellText = 4;

}  // namespace

unit_level_change_t change_unit_level(unit_t& unit, std::int32_t delta)
{
    const double max_before = unit.nominal_max_hp();
    // Added in 64 bits, so a large delta is clamped instead of overflowing.
    const std::int64_t wanted = std::int64_t{unit.level()} + delta;
    const auto level = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, INT32_MAX));
    const level_change_t result = unit.set_level(level);
    if (result.kind == 0)
        return {};
    // Whole points count: 10.6 to 12.2 gains 2, while 10.2 to 10.9 gains 0.
    const double gain = std::floor(unit.nominal_max_hp()) - std::floor(max_before);
    if (gain >= 1.0)
        unit.set_stored_hp(unit.stored_hp() + gain, false);
    const std::int32_t text = result.kind >= 1 ? kLevelRoseText : kLevelFellText;
    return {shared_text(unit_log_message(text, unit)), result, true};
}

}  // namespace rothmel::battle::unit
