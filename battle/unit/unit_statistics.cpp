/*
 * Works out HP, level and capture figures as plain arithmetic on the values passed in. The forms
 * without tuning arguments read them from btConfig and hand over to the fuller forms, so the
 * formulas can be run with chosen numbers. The accumulator of take_whole_units is the one argument
 * written to, and the caller keeps its remainder between calls so that small amounts add up.
 */
#include "battle/unit/unit_statistics.h"

#include <algorithm>
#include <cstdlib>

#include <cfloat>

#include "battle/btConfig.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"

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
    // The floor of 1 keeps the division sound for a maximum of 0. Stored 25 of 100 gives 0.25,
    // which is dying at a threshold of 0.25.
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
    // Both bits must be set for the shift: at level 50 with a shift of 10 and a rate of 1, 0x0C
    // gives a factor of 1.4 and 0x04 alone 1.5.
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
    // The bounds are sorted because low may be the larger one. Level 1 gives low, level 100 high,
    // and levels beyond stay at the nearer end.
    return std::clamp(t, std::min(low, high), std::max(low, high));
}

capture_params_t capture_params_of(const info::captureinf_t& record)
{
    return {fields::read_at<std::int32_t>(record, 8), fields::read_at<float>(record, 12),
            fields::read_at<float>(record, 16), fields::read_at<float>(record, 20), fields::read_at<float>(record, 24)};
}

double capture_chance(const capture_params_t& params, bool known, std::int32_t attempt, double hp, double max_hp,
                      double threshold)
{
    const double room = std::max(DBL_MIN, 1.0 - threshold);
    const double ratio = std::clamp(hp / std::max(1.0, max_hp), 0.0, 1.0);
    double base = params.last;
    if (!known) {
        // With n of 1 the divisor would be 0, so the step goes straight to last. With n of 5,
        // attempt 3 lies halfway.
        const double step = params.n == 1 ? 1.0 : static_cast<double>(attempt - 1) / (params.n - 1);
        base = params.first + (params.last - params.first) * step;
        base = std::clamp(base, static_cast<double>(std::min(params.first, params.last)),
                          static_cast<double>(std::max(params.first, params.last)));
    }
    if (ratio <= threshold)
        return base;
    const float low = std::min(params.threshold_factor, params.full_hp_factor);
    const float high = std::max(params.threshold_factor, params.full_hp_factor);
    // At a ratio of 0.6 and a threshold of 0.2 the room is 0.8, so the factor lies halfway between
    // the two.
    const float factor = std::clamp(
        params.threshold_factor + static_cast<float>((ratio - threshold) / room) * (params.full_hp_factor - params.threshold_factor),
        low, high);
    return base * factor;
}

double capture_chance(const info::captureinf_t& record, std::int32_t attempt, double hp, double max_hp)
{
    const bool known = dvalet_section().count(fields::read_at<std::int32_t>(record, 4)) != 0;
    return capture_chance(capture_params_of(record), known, attempt, hp, max_hp, bt_config_double(26, 0.2));
}

std::int32_t take_whole_units(std::int32_t& accumulator, std::int32_t unit)
{
    if (unit < 1)
        unit = kDefaultHpUnit;
    // Widened first, since the magnitude of INT32_MIN does not fit in 32 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(accumulator));
    if (magnitude < unit)
        return 0;
    const std::int32_t sign = accumulator < 0 ? -1 : 1;
    // An accumulator of -25000 with a unit of 10000 keeps -5000 and returns -2.
    accumulator = sign * static_cast<std::int32_t>(magnitude % unit);
    return sign * static_cast<std::int32_t>(magnitude / unit);
}

std::int32_t take_whole_units(std::int32_t& accumulator)
{
    return take_whole_units(accumulator, bt_config_int(115, kDefaultHpUnit));
}

}  // namespace rothmel::battle::unit
