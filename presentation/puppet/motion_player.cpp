#include "presentation/puppet/motion_player.h"

#include <cfloat>
#include <cmath>

namespace rothmel::puppet {
namespace {

double zero_for_nan(double value) { return std::isnan(value) ? 0.0 : value; }

}  // namespace

player_t::player_t(std::shared_ptr<const anime_inf_t> motion_, bool direct_, bool random_phase_, bool restart_,
                   double min_length)
    : motion(std::move(motion_)), random_phase(random_phase_), direct(direct_), restart(restart_)
{
    for (const auto& [time, step] : motion->timeline)
        pending_steps.emplace(time, step.flags == anime_part_t::end_mark ? nullptr : &step);
    for (const auto& [time, event] : motion->events)
        pending_events.emplace(time, event.get());
    end = std::max(zero_for_nan(motion->timing.length), zero_for_nan(min_length));
    now = pending_steps.empty() ? 0.0 : next_above(std::max(0.0, pending_steps.begin()->first));
}

plaied_t player_t::step(event_target_t& target, const step_callback_t& callback, double dt)
{
    now += dt;
    while (!pending_events.empty() && pending_events.begin()->first <= now && !retired) {
        const event_t* event = pending_events.begin()->second;
        pending_events.erase(pending_events.begin());
        event->fire(target);
    }
    plaied_t result = not_played;
    while (!pending_steps.empty() && !retired) {
        const auto first = pending_steps.begin();
        if (first->first > now)
            return result;
        const anime_part_t* step = first->second;
        pending_steps.erase(first);
        if (step != nullptr) {
            const plaied_t answer = callback(step);
            if (answer == skipped)
                continue;
            if (answer == played)
                result = played;
            if (retired)
                return result;
        }
        settled = pending_steps.empty() || (pending_steps.size() == 1 && pending_steps.begin()->first >= DBL_MAX);
        random_phase = false;
    }
    if (!retired && pending_steps.empty() && end <= now)
        callback(nullptr);
    return result;
}

}  // namespace rothmel::puppet
