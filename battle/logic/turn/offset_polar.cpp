/*
 * Converts an offset to an angle and a length.
 */
#include "battle/logic/turn/offset_polar.h"

#include <cmath>

namespace rothmel::battle::logic {

float offset_length(float dx, float dz)
{
    const float xx = dx * dx;
    const float zz = dz * dz;
    const float sum = xx + zz;
    return std::sqrt(sum);
}

polar_t& offset_to_polar(polar_t& result, const stratum::float_point_t& offset)
{
    // z goes first, so the offset (1, 0) gives angle 0 and (0, 1) gives pi/2.
    result.angle = static_cast<float>(std::atan2(static_cast<double>(offset.z), static_cast<double>(offset.x)));
    result.length = offset_length(offset.x, offset.z);
    return result;
}

}  // namespace rothmel::battle::logic
