/*
 * Moves an actor's opacity toward what the front request wants, through a shared alpha value taken
 * from the puppet when there is one. push sorts a request in, advance hands running frame time to
 * step, and step picks target and speed. Requests hold their owners weakly, so an owner's end
 * withdraws its request without a call here.
 */
#include "presentation/interface/fader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

bool fade_timing_t::is_instant() const
{
    // A zero, negative or NaN duration counts as instant, which keeps it out of the division in
    // step.
    if (kind == 1)
        return !(seconds > 0.0);
    if (kind == 0)
        return at_once;
    return false;
}

fader_t::fader_t(const std::shared_ptr<actor_t>& actor) : actor_(actor)
{
    if (actor->puppet)
        alpha_modifier = actor->puppet->add_alpha_source(1.0);
    else
        alpha_modifier = std::make_shared<double>(1.0);
}

void fader_t::push(const std::weak_ptr<const void>& owner, std::int32_t priority, bool hides,
                   const fade_timing_t& fade_in, const fade_timing_t& fade_out, double target)
{
    if (std::isnan(target))
        target = 0.0;
    target = std::clamp(target, 0.0, 1.0);
    // Pushed to the front before the stable sort, so among equal priorities the newest request
    // leads; lower numbers come first.
    requests.push_front(fade_request_t{owner, priority, hides, hides ? target : 1.0, fade_in, fade_out});
    std::stable_sort(requests.begin(), requests.end(),
                     [](const fade_request_t& a, const fade_request_t& b) { return a.priority < b.priority; });
    while (!requests.empty() && requests.back().owner.expired())
        requests.pop_back();
    // An instant request takes effect now instead of at the next frame, provided it is the one
    // that leads.
    if (fade_in.is_instant())
        step(std::numeric_limits<double>::epsilon());
}

bool fader_t::front_hides()
{
    while (!requests.empty() && requests.front().owner.expired())
        requests.pop_front();
    return !requests.empty() && requests.front().hides;
}

bool fader_t::instant() const
{
    if (!requests.empty() && requests.front().fade_in.is_instant())
        return true;
    return restore_timing.is_instant();
}

// Seconds for a full swing between 0 and 1: at 0.25 s, a dt of 0.05 moves the opacity by 0.2.
double fader_t::fade_time() const
{
    if (requests.empty())
        return restore_timing.kind == 1 ? restore_timing.seconds : 0.25;
    const fade_request_t& front = requests.front();
    if (front.fade_in.kind == 1)
        return front.fade_in.seconds;
    if (restore_timing.kind != 1)
        return front.priority < 0 ? 0.25 : 0.15;
    return restore_timing.seconds;
}

void fader_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void fader_t::step(double dt)
{
    if (!alpha_modifier)
        return;
    double& opacity = *alpha_modifier;
    if (front_hides()) {
        const double target = requests.front().target;
        if (opacity != target) {
            if (instant())
                opacity = target;
            else if (opacity < target)
                opacity = std::min(target, opacity + dt / fade_time());
            else
                opacity = std::max(target, opacity - dt / fade_time());
        }
    } else {
        if (opacity >= 1.0 && requests.empty()) {
            alpha_modifier.reset();
            const std::shared_ptr<actor_t> actor = actor_.lock();
            // Only the fader the actor still holds is dropped. No member may be touched after
            // this.
            if (actor && actor->fader.get() == this)
                actor->fader.reset();  // destroys this fader
            return;
        }
        if (opacity < 1.0)
            opacity = instant() ? 1.0 : std::min(1.0, opacity + dt / fade_time());
        if (requests.empty())
            return;
    }
    // Remembered while the request exists, because the fade back runs after it is gone.
    restore_timing = requests.front().fade_out;
}

}  // namespace rothmel::Interface
