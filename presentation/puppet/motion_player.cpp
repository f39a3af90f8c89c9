/*
 * Walks one motion's events and steps along a clock that moves on by dt. Due events fire first,
 * then due steps go to the callback, and once the steps are used up and the end is reached the
 * callback gets a null step. An event or callback may retire the player, so both loops check for
 * that before going on.
 */
#include "presentation/puppet/motion_player.h"

#include <cfloat>
#include <cmath>

namespace rothmel::puppet {
namespace {

double zero_for_nan(double value) { return std::isnan(value) ? 0.0 : value; }

}  // namespace

player_t::player_t(std::shared_ptr<const anime_inf_t> motion_, bool direct_, bool random_phase_, bool restart_,
                   double min_length)
    : motion(std::move(motion_)),
      next_step(motion->timeline.begin()),
      next_event(motion->events.begin()),
      random_phase(random_phase_),
      direct(direct_),
      restart(restart_)
{
    end = std::max(zero_for_nan(motion->timing.length), zero_for_nan(min_length));
    // Starting just above the first key makes that step due even in a call with dt 0, which is how
    // start_motion plays it.
    now = next_step == motion->timeline.end() ? 0.0 : next_above(std::max(0.0, next_step->first));
}

plaied_t player_t::step(event_target_t& target, const step_callback_t& callback, double dt)
{
    now += dt;
    const auto steps_end = motion->timeline.end();
    while (next_event != motion->events.end() && next_event->first <= now && !retired) {
        const event_t* event = (next_event++)->second.get();
        event->fire(target);
    }
    plaied_t result = not_played;
    while (next_step != steps_end && !retired) {
        if (next_step->first > now)
            return result;
        const anime_part_t& due = (next_step++)->second;
        if (due.flags != anime_part_t::end_mark) {
            const plaied_t answer = callback(&due);
            if (answer == skipped)
                continue;
            if (answer == played)
                result = played;
            if (retired)
                return result;
        }
        // Also settled when only the mark of an open end, at infinity, remains.
        settled = next_step == steps_end || (std::next(next_step) == steps_end && next_step->first >= DBL_MAX);
        random_phase = false;
    }
    if (!retired && next_step == steps_end && end <= now)
        callback(nullptr);
    return result;
}

}  // namespace rothmel::puppet
