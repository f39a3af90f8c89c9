/*
 * Bobs an actor through a node that set_floating registers with the advancers and the actor keeps.
 * Running frames reach step, which writes the centre offset and refreshes the position.
 */
#include "presentation/interface/floating.h"

#include <cmath>

#include "framework/core.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

constexpr double kLowestFloat = 0.1;

}  // namespace

void actor_t::floating_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void actor_t::floating_t::step(double dt)
{
    const std::shared_ptr<actor_t> held = actor.lock();
    // Returning before t grows lets a stopped actor resume at the same point of its swing.
    if (!held || held->is_stopped())
        return;
    t += dt;
    held->centre_offset_.y = static_cast<float>(1.0 - std::cos(t) + kLowestFloat);
    held->update_position();
}

void actor_t::set_floating(bool on)
{
    if (!on) {
        floating.reset();
        return;
    }
    // Switching on again replaces the node, so the swing restarts at t = 0.
    auto made = std::make_shared<floating_t>(weak_self());
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(made));
    floating = std::move(made);
}

}  // namespace rothmel::Interface
