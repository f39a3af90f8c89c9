/*
 * Dims an actor for a while by driving one alpha source of its puppet. time_alpha adds the source
 * and registers a timer that shares it; step then moves the level through fade in, hold and fade
 * out, and finally drops the source and ends the timer.
 */
#include "presentation/interface/alpha_timer.h"

#include <algorithm>

#include "framework/core.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/command.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

double clamped_lerp(double a, double b, double start, double end, double t)
{
    // Equal ends would divide by zero. From 1 to 0.5 over 0 to 2, t = 0.5 gives 0.875.
    const double fraction = start == end ? 1.0 : (t - start) / (end - start);
    if (a == b)
        return a;
    return std::clamp(a + (b - a) * fraction, std::min(a, b), std::max(a, b));
}

alpha_timer_t::alpha_timer_t(std::shared_ptr<double> level, double to, double total, double fade_in, double fade_out)
    : level(std::move(level)), from(*this->level), to(to), total(total), fade_in_end(fade_in),
      fade_out_start(total - fade_out)
{
}

void alpha_timer_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs && time.dt > 0.0)
        step(time.dt);
}

void alpha_timer_t::step(double dt)
{
    // The phase is chosen by the time before the step; clamping catches a step that overshoots.
    // With total 1 and fade_out 0.3 the way back starts at 0.7, and removal waits for the step
    // after total is reached.
    if (t < fade_in_end) {
        t += dt;
        *level = clamped_lerp(from, to, 0.0, fade_in_end, t);
    } else if (t < fade_out_start) {
        t += dt;
        *level = to;
    } else if (t < total) {
        t += dt;
        *level = clamped_lerp(to, 1.0, fade_out_start, total, t);
    } else {
        level.reset();
        suicide();
    }
}

void actor_t::time_alpha(double alpha, double total, double fade_in, double fade_out)
{
    if (!puppet)
        return;
    auto timer = std::make_shared<alpha_timer_t>(puppet->add_alpha_source(1.0), alpha, total, fade_in, fade_out);
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(timer));
    implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(timer));
}

driver::node_ptr interface_t::time_alpha(unit_id_t unit, double alpha, double total, double fade_in,
                                         double fade_out) const
{
    return make_actor_callback(raw_, unit, [=](actor_t& actor) { actor.time_alpha(alpha, total, fade_in, fade_out); });
}

}  // namespace rothmel::Interface
