/*
 * Maps linear levels and pan positions to a logarithmic scale and back. Results are truncated to
 * whole steps, so a round trip is only approximate.
 */
#include "sound/volume_law.h"

#include <algorithm>
#include <cmath>

namespace {

// The double nearest 33.2 x 100 as the game computes it.
constexpr double kHundredthsPerDecade = 33.2 * 100.0;

}  // namespace

std::int32_t LinearToAttenuation(double x)
{
    // Written as a negation so that NaN also gives silence.
    if (!(x > 0.0)) {
        return -10000;
    }
    if (x >= 1.0) {
        return 0;
    }
    // For x = 0.5, log10 is about -0.30103, times 3320 is -999.4, truncated to -999.
    const double value = std::trunc(std::log10(x) * kHundredthsPerDecade);
    return static_cast<std::int32_t>(std::clamp(value, -10000.0, 0.0));
}

std::int32_t VolumeToAttenuation(double x)
{
    return LinearToAttenuation(x) + 10000;
}

double AttenuationToLinear(double attenuation)
{
    if (attenuation <= -10000.0) {
        return 0.0;
    }
    return std::clamp(std::pow(10.0, attenuation / 100.0 / 33.2), 0.0, 1.0);
}

std::int32_t PanToAttenuation(double p)
{
    if (p <= -1.0) {
        return -10000;
    }
    if (p >= 1.0) {
        return 10000;
    }
    if (p < 0.0) {
        const double value = std::trunc(std::log10(p + 1.0) * kHundredthsPerDecade);
        return static_cast<std::int32_t>(std::max(-10000.0, std::min(0.0, value)));
    }
    if (p > 0.0) {
        // Mirrors the negative side: 0.5 gives 999 where -0.5 gives -999.
        const double value = std::trunc(-std::log10(1.0 - p) * kHundredthsPerDecade);
        return static_cast<std::int32_t>(std::min(10000.0, std::max(0.0, value)));
    }
    return 0;
}
