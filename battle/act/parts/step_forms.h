// The step of one unit out of its cells and back, as the step and damage parts ask the step
// command for it: along a direction by a distance, or toward a point.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>

#include "dungeon/floor_geometry.h"
#include "presentation/interface/paths.h"
#include "presentation/interface/warp.h"

namespace rothmel::battle::act {

// Heights and times of a step; NaN for the return's height or time takes the command's own.
struct step_form_t {
    float hop_out = 0.0f;
    double out_time = 0.0;
    double hold = 0.0;
    double back_time = std::numeric_limits<double>::quiet_NaN();
    float hop_back = std::numeric_limits<float>::quiet_NaN();
    std::shared_ptr<Interface::warp_t> warp;
};

// Out from the centre of the cells along the direction (0-7) by the distance in cells, longer by
// the square root of 2 for a diagonal. A unit without a direction (any other value) hops where it
// stands instead of stepping toward a point that is not a number.
Interface::step_params_t step_by_params(const stratum::both_edge_t& cells, std::int32_t direction, float distance,
                                        const step_form_t& form);
// Out from the centre of the cells to the point (in cells).
Interface::step_params_t step_toward_params(const stratum::both_edge_t& cells, stratum::float_point_t point,
                                            const step_form_t& form);

}  // namespace rothmel::battle::act
