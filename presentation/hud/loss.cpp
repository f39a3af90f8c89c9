/*
 * Fades a value between 1 and 0 at 2 per second, half a second for the full range, and hands it to
 * apply. set chooses the direction by making or dropping the hold token, and step moves the value
 * for each frame that runs.
 */
#include "presentation/hud/loss.h"

#include <algorithm>
#include <cmath>

#include "presentation/hud/hud_object.h"
#include "presentation/interface/command.h"
#include "presentation/interface/footer.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

loss_t::loss_t(const pre_shared::self_t<loss_t>& self, implement_t& presentation, std::function<void(double)> apply)
    : enable_pre_shared_from_this<loss_t>(self), presentation(presentation), apply(std::move(apply))
{
    enter_core(presentation.core, self);
}

void loss_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void loss_t::set(bool show, bool immediate)
{
    if (!show) {
        hold.reset();
    } else if (!hold) {
        hold = std::make_shared<int>(0);
        hold_gauges(presentation, hold);
    }
    // One step short of the end, so that the next advance finishes the fade.
    if (immediate)
        value = show ? std::nextafter(0.0, 1.0) : std::nextafter(1.0, 0.0);
    if (apply)
        apply(value);
}

void loss_t::step(double dt)
{
    if (hold) {
        if (value > 0.0) {
            value = std::max(value - 2.0 * dt, 0.0);
            if (apply)
                apply(value);
        }
        return;
    }
    bool done = false;
    // Only the step that reaches 1 ends the object. Were set to store 1 itself when hiding at
    // once, this branch would be skipped and the overlay would stay.
    if (value < 1.0) {
        value += 2.0 * dt;
        if (value >= 1.0) {
            value = 1.0;
            done = true;
        }
    }
    if (apply)
        apply(value);
    if (done)
        suicide();
}

}  // namespace rothmel::Interface
