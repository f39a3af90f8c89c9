// The facade's bump: the step command of a unit that is stopped by what it ran into.
#include <cmath>
#include <numbers>

#include "framework/node_pool.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/geometry.h"

namespace rothmel::Interface {

// Packs the move into step parameters; the hop height applies only on the way out, while the way
// back stays flat.
driver::node_ptr interface_t::bump_step(unit_id_t unit, cell_t cell, std::int32_t direction, float hop,
                                        double out_time, double hold, double back_time, float reach) const
{
    step_params_t params;
    params.x = static_cast<float>(cell.x);
    params.z = static_cast<float>(cell.z);
    const float angle = direction_angle(direction);
    const bool diagonal = (direction & 1) != 0;
    params.angle = std::isnan(angle) ? 0.0f : angle;
    // Odd directions are diagonal, so the reach is stretched by the square root of 2 to cover it
    // along both axes: 0.5 becomes about 0.707. A direction without an angle (NaN) gives distance
    // 0.
    params.distance = std::isnan(angle) ? 0.0f : diagonal ? reach * std::numbers::sqrt2_v<float> : reach;
    params.hop_out = hop;
    params.hop_back = 0.0f;
    params.out_time = out_time;
    params.hold = hold;
    params.back_time = back_time;
    return node_pool::make_shared<step_t>(raw_, unit, params);
}

}  // namespace rothmel::Interface
