/*
 * Queues camera and music commands on the free track. The camera part needs an action with a
 * marked target, while the music part looks only at its own mode and plays without an action.
 */
#include "battle/act/parts/scene_parts.h"

#include <algorithm>
#include <limits>

#include "battle/act/action.h"
#include "presentation/hud/battle_commands.h"

namespace rothmel::battle::act {

void end_regard_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                        const motion_t&, bool) const
{
    if (action == nullptr)
        return;
    // The first marked target in list order wins; with none marked the camera is left as it is.
    const auto marked = std::ranges::find_if(action->targets, &subject_t::marked);
    if (marked == action->targets.end())
        return;
    const Interface::interface_t& facade = *context.facade;
    // The dash is chained behind the end of the following, so the camera is released before it is
    // sent elsewhere.
    drivers.track_b->push(facade.end_follow())
        ->push(facade.dash_to_rect(marked->cells2, std::numeric_limits<float>::quiet_NaN()));
}

// A missing parameter gives mode 0, which queues nothing.
resume_music_t::resume_music_t(part_params_t& params) : mode(params.next_int(0)) {}

void resume_music_t::body(part_drivers_t& drivers, play_context_t& context, action_t*, double, motion_clock_t&,
                          const motion_t&, bool) const
{
    // The part's modes are one above the music command's.
    if (mode == 1 || mode == 2)
        drivers.track_b->push(Interface::make_music_callback(*context.facade, mode - 1));
}

void support_t::body(part_drivers_t&, play_context_t&, action_t*, double, motion_clock_t&, const motion_t&, bool) const {}

}  // namespace rothmel::battle::act
