/*
 * Does the arithmetic of the HP accumulator: one function adds a signed amount to it, the other
 * computes what a turn of regeneration is worth.
 */
#include "battle/unit/hp_accumulator.h"

#include <algorithm>

#include "base/stored_values.h"
#include "battle/btConfig.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kRegenerationKind = 92;

}  // namespace

void accumulate_hp(std::int32_t& accumulator, double value)
{
    // An amount that truncates to 0 leaves even an accumulator of the other sign untouched. With
    // 30 stored, -12.7 becomes -12, the 30 is discarded and -12 remains.
    const std::int32_t parts = truncate_to_int32(value);
    if (parts == 0)
        return;
    if ((accumulator > 0 && parts < 0) || (accumulator < 0 && parts > 0))
        accumulator = 0;
    accumulator = saturating_add(accumulator, parts);
}

double regeneration_parts(unit_t& unit, double base_hp)
{
    // With the default settings, level 20 gives (200 - 20) x 0.5 = 90, so a base HP of 100 yields
    // 9000 parts without passives.
    const double per_level = bt_config_double(112, 200.0) - unit.level() * bt_config_double(113, 1.0);
    const double v = per_level * bt_config_double(114, 0.5);
    double rates = 0.0;
    for (const auto& [row, count] : unit.collect_passives(kRegenerationKind))
        rates += std::max(0.0f, fields::passive_addend(*row));
    return std::max(0.0, v) * base_hp * (1.0 + rates);
}

}  // namespace rothmel::battle::unit
