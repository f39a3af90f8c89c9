/*
 * Drives an actor's visibility token, a shared level that its puppet takes as an alpha source. A
 * fade-in is given the actor's token, and letting it go at the end leaves the actor fully visible;
 * a fade-out shares the token, so the actor still holds it at 0 afterwards. A new request first
 * stops the running fade and takes the token back, so fading goes on from the level reached.
 */
#include "presentation/interface/ignite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/random.h"

#include "effects/framework/effect_task.h"
#include "framework/core.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

namespace {

template <class Fade>
std::shared_ptr<Fade> start_fade(actor_t& actor, std::shared_ptr<double> level)
{
    auto fade = std::make_shared<Fade>(std::move(level));
    actor.implement.core.advancers.add(std::shared_ptr<advancer::node_t>(fade));
    actor.implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(fade));
    return fade;
}

// A fade in the other direction would fight the new one: it ends where it stands.
void end_running_fade(actor_t& actor)
{
    if (const std::shared_ptr<visibility_fade_t> running = actor.ignite_fade.lock()) {
        std::shared_ptr<double> level = running->stop();
        // A fade-in took the token out of the actor, so it has to come back here; after a fade-out
        // the actor still has it, and the returned copy is dropped.
        if (!actor.visibility)
            actor.visibility = std::move(level);
    }
}

// A draw from [-|s|, |s|]; no draw at all for a size of 0.
float scatter(float s)
{
    const float bound = std::fabs(s);
    return bound == 0.0f ? 0.0f : random_float_in_range({-bound, bound});
}

}  // namespace

void visibility_fade_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (!time.runs)
        return;
    if (!level) {
        suicide();
        return;
    }
    const double step = rate * time.dt;
    *level = target_ > *level ? std::min(target_, *level + step) : std::max(target_, *level - step);
    if (*level == target_)
        suicide();
}

void visibility_fade_t::on_suicide(bool)
{
    level.reset();
}

std::shared_ptr<double> visibility_fade_t::stop()
{
    // Moved out before suicide(), because on_suicide would otherwise let the token go.
    std::shared_ptr<double> kept = std::move(level);
    suicide();
    return kept;
}

void ignite_actor(actor_t& actor, bool on, bool at_once)
{
    if (at_once)
        actor.marker.update(actor.implement);
    if (on) {
        // Must come before the test for a token: during a fade-in only the fade has it.
        end_running_fade(actor);
        if (!actor.visibility)
            return;
        if (at_once)
            actor.visibility.reset();
        else
            actor.ignite_fade = start_fade<fadein_t>(actor, std::move(actor.visibility));
        return;
    }
    if (!actor.vanish || !actor.puppet)
        return;
    end_running_fade(actor);
    if (at_once) {
        actor.visibility = actor.puppet->add_alpha_source(0.0);
        return;
    }
    // A token taken back from a stopped fade keeps its level: from 0.4 the fade-out lasts 0.2 s.
    if (!actor.visibility)
        actor.visibility = actor.puppet->add_alpha_source(1.0);
    actor.add_marker_hide_token(actor.visibility);
    actor.ignite_fade = start_fade<fadeout_t>(actor, actor.visibility);
}

void vanish_puffs(const D3DXVECTOR3& at, float size)
{
    puppet::links_t& links = puppet::Links();
    const effect_front_scope_t front(true);
    // Height above the point scales with size, depth does not: for size 1 the rows lie 1 and 2 up,
    // 3.3 and 6.65 in front.
    for (const auto& [rise, depth] : {std::pair{1.0f, 3.3f}, std::pair{2.0f, 6.65f}}) {
        for (int i = 0; i < 4; ++i) {
            const float up = scatter(size);
            const float across = scatter(size);
            const float position[3] = {at.x + across, at.y + rise * size + up, at.z - depth};
            if (links.smoke_puff)
                links.smoke_puff(position, 10.0f * size);
            else
                puppet::log_missing_link("smoke puffs");
        }
    }
    if (links.play_sound)
        links.play_sound(u"sc113", 1.0f);
}

}  // namespace rothmel::Interface
