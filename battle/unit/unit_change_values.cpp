/*
 * Gathers a unit's stored HP, its largest kind-119 rates and its friendly side bits into plain
 * values taken at the moment of the call, so a later change of the unit does not show in them.
 */
#include "battle/unit/unit_change_values.h"

#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::unit {

hp_reading_t read_stored_hp(unit_t& unit)
{
    hp_reading_t reading;
    reading.dying = unit.is_dying() ? 1 : 0;
    reading.max_hp = unit.max_hp();
    reading.hp = unit.stored_hp();
    return reading;
}

Interface::condition_aura_entry_t unit_aura(unit_t& unit, std::int32_t kind)
{
    const auto [first, second] = passive_pair_max(unit);
    return {kind, first, second};
}

std::uint8_t panel_bits(const unit_t& unit) { return static_cast<std::uint8_t>(friendly_byte(unit.sides)); }

}  // namespace rothmel::battle::unit
