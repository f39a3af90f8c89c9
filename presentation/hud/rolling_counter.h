// The animated number behind every HUD number and gauge: it rolls toward its target by the same
// law as the footers' gauges (rolling_step), snapping within 1.
#pragma once
#include <cstdint>
#include <limits>

namespace rothmel::Interface {

class rolling_counter_t {
public:
    // The first value shows at once (true when its integer differs from what was shown); an
    // immediate value shows at once and makes the next step report a change, so that the
    // number is redrawn once; any other value starts rolling (false).
    bool set(std::int32_t value, bool immediate);
    // True when the shown integer changed.
    bool step(double dt);

    std::int32_t shown_integer() const;

    std::int32_t target = std::numeric_limits<std::int32_t>::min();
    double shown = std::numeric_limits<double>::quiet_NaN();
    bool rolling = false;
};

}  // namespace rothmel::Interface
