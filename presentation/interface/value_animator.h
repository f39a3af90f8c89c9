// A shown number that rolls toward its target instead of jumping: HP gauges and counters. The
// step shrinks with the distance (15 x |d|^0.75 per second), so large changes start fast and
// settle softly; within 1 of the target the value snaps.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>

namespace rothmel::widget {
class image_box_t;
}

namespace rothmel::Interface {

// How far a rolling value moves in one step of dt seconds when it is d away from its target:
// min(|d|, 15 x |d|^0.75 x dt), signed like d.
double rolling_step(double d, double dt);

class value_animator_t {
public:
    // The first set, or a set at once, replaces the value; otherwise the value starts rolling.
    // True when the integer part of the value changed (always for a set at once).
    bool set(std::int32_t target, bool at_once);
    // True when the integer part of the value changed.
    bool advance(double dt);

    std::int32_t target = std::numeric_limits<std::int32_t>::min();
    double value = std::numeric_limits<double>::quiet_NaN();  // until the first set
    bool animating = false;
};

// An image of the image table at (0, 0), scale 1 and full opacity.
std::shared_ptr<widget::image_box_t> make_image_box(std::int32_t image_id);

}  // namespace rothmel::Interface
