/*
 * Compares the boundary count at the current elapsed time with the count one frame earlier, both
 * derived from the arguments, so no tick state is kept between updates.
 */
#include "effects/spawners/emission.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint64_t SaturatingTicks(double value)
{
    // The negated test also turns NaN into 0, and the bound below keeps the cast in range.
    if (!(value > 0.0)) return 0;
    if (value >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(value);
}

}  // namespace

std::uint64_t CrossedTicks(double elapsed, double dt, double interval)
{
    if (!(interval > 0.0) || !std::isfinite(interval)) return 0;
    const std::uint64_t now = SaturatingTicks(elapsed / interval);
    const std::uint64_t before = SaturatingTicks((elapsed - dt) / interval);
    return now > before ? std::min<std::uint64_t>(now - before, kMaxTicksPerUpdate) : 0;
}

bool CrossedMoment(double elapsed, double dt, double moment) { return elapsed >= moment && elapsed - dt < moment; }

std::uint64_t CrossedTicksFloored(double elapsed, double dt, double interval)
{
    if (!(interval > 0.0) || !std::isfinite(interval)) return 0;
    // At elapsed 0, dt 0.1 and interval 1 this is 0 - (-1) = 1, where CrossedTicks gives 0.
    const double ticks = std::floor(elapsed / interval) - std::floor((elapsed - dt) / interval);
    return ticks > 0.0 ? static_cast<std::uint64_t>(std::min(ticks, static_cast<double>(kMaxTicksPerUpdate))) : 0;
}

double ArrivalSeconds(double seconds) { return seconds > 0.0 && std::isfinite(seconds) ? seconds : 0.0; }
