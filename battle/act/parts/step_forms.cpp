/*
 * Builds the parameters of a step in two stages: a shared helper copies the start point, heights,
 * times and warp, then one of two functions adds the goal, either as an angle with a distance or
 * as a point.
 */
#include "battle/act/parts/step_forms.h"

namespace rothmel::battle::act {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDiagonal = 1.4142135f;

Interface::step_params_t step_from(const stratum::both_edge_t& cells, const step_form_t& form)
{
    const stratum::float_point_t centre = stratum::rect_center(cells);
    Interface::step_params_t params;
    params.x = centre.x;
    params.z = centre.z;
    params.hop_out = form.hop_out;
    params.hop_back = form.hop_back;
    params.out_time = form.out_time;
    params.back_time = form.back_time;
    params.hold = form.hold;
    params.warp = form.warp;
    return params;
}

}  // namespace

Interface::step_params_t step_by_params(const stratum::both_edge_t& cells, std::int32_t direction, float distance,
                                        const step_form_t& form)
{
    Interface::step_params_t params = step_from(cells, form);
    // Leaves before the angle is set, so a value such as -1 never turns into an angle.
    if (direction < 0 || direction > 7) {
        params.middle = D3DXVECTOR2(params.x, params.z);
        params.distance = 0.0f;
        return params;
    }
    // Eighths of a turn in radians: direction 3 gives about 2.36. Odd directions are the
    // diagonals, so a distance of 0.5 becomes about 0.71 there.
    params.angle = static_cast<float>(direction) * 2.0f * kPi / 8.0f;
    params.distance = (direction & 1) != 0 ? distance * kDiagonal : distance;
    return params;
}

Interface::step_params_t step_toward_params(const stratum::both_edge_t& cells, stratum::float_point_t point,
                                            const step_form_t& form)
{
    Interface::step_params_t params = step_from(cells, form);
    params.middle = D3DXVECTOR2(point.x, point.z);
    return params;
}

}  // namespace rothmel::battle::act
