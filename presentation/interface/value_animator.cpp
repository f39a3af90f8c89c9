/*
 * Rolls a shown number toward an integer target: set stores the target and either jumps or starts
 * the roll, and advance moves the value by one rolling_step for the elapsed seconds until it
 * snaps.
 */
#include "presentation/interface/value_animator.h"

#include <cmath>
#include <algorithm>

#include "ui/image_box.h"

namespace rothmel::Interface {
namespace {

bool integer_part_differs(double before, double after)
{
    if (std::isnan(before) != std::isnan(after))
        return true;
    return !std::isnan(before) && std::trunc(before) != std::trunc(after);
}

}  // namespace

double rolling_step(double d, double dt)
{
    const double distance = std::fabs(d);
    // The cap at the distance prevents overshoot: 16 away with dt 0.1 gives 15 x 8 x 0.1 = 12,
    // while dt 0.2 would give 24 and is cut to 16.
    const double step = std::min(distance, 15.0 * std::pow(distance, 0.75) * dt);
    return d < 0.0 ? -step : step;
}

bool value_animator_t::set(std::int32_t next, bool at_once)
{
    target = next;
    if (at_once || std::isnan(value)) {
        value = next;
        animating = false;
        return true;
    }
    animating = value != next;
    return false;
}

bool value_animator_t::advance(double dt)
{
    if (!animating)
        return false;
    const double before = value;
    const double d = target - value;
    if (std::fabs(d) < 1.0) {
        value = target;
        animating = false;
    } else {
        value += rolling_step(d, dt);
    }
    return integer_part_differs(before, value);
}

std::shared_ptr<widget::image_box_t> make_image_box(std::int32_t image_id)
{
    return std::make_shared<widget::image_box_t>(image_id, 0.0f, 0.0f, 1.0f, 1.0);
}

}  // namespace rothmel::Interface
