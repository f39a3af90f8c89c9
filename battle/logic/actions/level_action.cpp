/*
 * Moves a target's level by the row word for its class and adds the whole points its HP ceiling
 * gained. is_hit turns down targets whose level cannot move, while compute checks hit state, HP
 * and side once more before it calls level_change. The result's difference, not the row's delta,
 * drives the presentation, since the clamp or the unit's cap may shorten the move.
 */
#include "battle/logic/actions/level_action.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/unit/level_presentation.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

level_change_result level_change(unit::unit_t& unit, std::int32_t delta)
{
    const double ceiling_before = unit.max_hp();
    const double hp = unit.hp();
    level_change_result result;
    result.old_level = unit.level();
    // Added in 64 bits so that a large delta cannot overflow: level 5 with delta -10 gives -5,
    // which the clamp raises to 1.
    const std::int64_t wanted = std::int64_t{result.old_level} + delta;
    result.change = unit.set_level(static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, INT32_MAX)));
    result.difference = unit.level() - result.old_level;
    // With done still false, compute presents nothing, though it returns true.
    if (result.difference == 0)
        return result;
    result.asked = delta;
    result.done = true;
    // Both ceilings are floored first: 100.6 growing to 103.2 heals 3 points. A lowered level
    // gives zero or less, so the stored HP is not written here.
    const double grown = std::floor(unit.max_hp()) - std::floor(ceiling_before);
    if (grown >= 1.0)
        unit.set_stored_hp(hp + grown, false);
    return result;
}

bool level_t::changeable(const unit::unit_t& unit) const
{
    const bool quiet = unit.record != nullptr && is_quiet(*unit.record);
    return !quiet && (unit::friendly_byte(unit.sides) & unit::kPlayerSide) == 0;
}

std::int32_t level_t::delta_for(const unit::unit_t& unit) const { return param_word(class_index_of(unit)); }

bool level_t::is_hit(unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    const std::int32_t delta = delta_for(unit);
    if (!changeable(unit) || delta == 0)
        return false;
    if ((delta < 0 && unit.level() <= 1) || (delta > 0 && unit.level() >= unit.level_cap()))
        return false;
    // The first query for a serial stores 0 and hits; later ones hit while the stored value is
    // still 0.
    const auto [at, added] = hit_memo.emplace(unit.serial, 0);
    return added || at->second == 0;
}

bool level_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (hit_state(*subject) < kHit || unit.stored_hp() < 1.0 || !changeable(unit))
        return false;
    const level_change_result result = level_change(unit, delta_for(unit));
    if (result.done)
        unit::present_level_shift(*order, unit, result.difference);
    return true;
}

}  // namespace rothmel::battle::logic
