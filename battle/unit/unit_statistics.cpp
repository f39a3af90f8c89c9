#include "battle/unit/unit_statistics.h"

#include <algorithm>
#include <cstdlib>

#include "battle/btConfig.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kDefaultHpUnit = 10000;

}  // namespace

double stored_hp_limited(double stored, double x) { return stored < 1.0 ? 0.0 : std::min(x, stored); }

double hp_of(double stored, double max_hp) { return stored < 1.0 ? 0.0 : std::min(stored, max_hp); }

bool is_dying_at(double stored, double max_hp, double threshold)
{
    if (stored < 1.0)
        return true;
    const double m = std::max(1.0, max_hp);
    return stored_hp_limited(stored, m) / m <= threshold;
}

level_scaling_t level_scaling_t::from_config() { return {bt_config_int(119, 0), bt_config_double(121, 1.0)}; }

stat_block_t scale_statistics_by_level(std::uint32_t sides, const stat_block_t& grown, std::int32_t level,
                                       const level_scaling_t& scaling)
{
    const bool companion = (sides & 0x0Cu) != 0;
    const std::uint32_t hostile = (sides >> 8) & 0xFFu;
    if (!companion && !(hostile & 0x04u))
        return grown;
    double scaled_level = level;
    if ((hostile & 0x0Cu) == 0x0Cu)
        scaled_level -= scaling.level_shift;
    stat_block_t out = grown;
    out[0] *= scaled_level / 100.0 * scaling.rate + 1.0;
    return out;
}

double enemy_dying_threshold(std::int32_t level, double low, double high)
{
    if (low == high)
        return low;
    const double t = low + (level - 1) / 99.0 * (high - low);
    return std::clamp(t, std::min(low, high), std::max(low, high));
}

std::int32_t take_whole_units(std::int32_t& accumulator, std::int32_t unit)
{
    if (unit < 1)
        unit = kDefaultHpUnit;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(accumulator));
    if (magnitude < unit)
        return 0;
    const std::int32_t sign = accumulator < 0 ? -1 : 1;
    accumulator = sign * static_cast<std::int32_t>(magnitude % unit);
    return sign * static_cast<std::int32_t>(magnitude / unit);
}

std::int32_t take_whole_units(std::int32_t& accumulator)
{
    return take_whole_units(accumulator, bt_config_int(115, kDefaultHpUnit));
}

}  // namespace rothmel::battle::unit
