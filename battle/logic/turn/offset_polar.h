// A 2D offset as a length and an angle, in single precision as the ranged path samples it.
#pragma once
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::logic {

struct polar_t {
    float angle = 0.0f;   // radians from +x towards +z, within -pi..pi
    float length = 0.0f;
};

// sqrt(dx*dx + dz*dz) with the products and the sum in single precision; NaN in, NaN out.
float offset_length(float dx, float dz);
// The angle is atan2 in double rounded to float; it means nothing for the zero offset.
polar_t& offset_to_polar(polar_t& result, const stratum::float_point_t& offset);

}  // namespace rothmel::battle::logic
