/*
 * Eases a displayed number toward its target: set stores the target and picks a jump or a roll,
 * and step moves the shown value until it lands.
 */
#include "presentation/hud/rolling_counter.h"

#include <cmath>

#include "presentation/interface/value_animator.h"

namespace rothmel::Interface {

bool rolling_counter_t::set(std::int32_t value, bool immediate)
{
    target = value;
    if (std::isnan(shown)) {
        shown = value;
        rolling = false;
        return true;
    }
    if (immediate) {
        shown = value;
        rolling = true;
        return true;
    }
    rolling = target != shown;
    return false;
}

bool rolling_counter_t::step(double dt)
{
    if (!rolling)
        return false;
    const double d = target - shown;
    if (std::fabs(d) < 1.0) {
        shown = target;
        rolling = false;
        return true;
    }
    // Whole numbers are compared, so a move from 41.2 to 41.9 reports nothing while 41.9 to 42.3
    // reports a change.
    const double before = std::trunc(shown);
    shown += rolling_step(d, dt);
    return std::trunc(shown) != before;
}

std::int32_t rolling_counter_t::shown_integer() const
{
    return std::isnan(shown) ? 0 : static_cast<std::int32_t>(std::trunc(shown));
}

}  // namespace rothmel::Interface
