/*
 * Picks the sound, voice or effect an action calls for and queues it as a single command on
 * track_b. Choosing is kept apart from queuing: chosen and chosen_speaker look only at the part
 * and the action, and body adds the checks and the push. The preload parts of an action share its
 * preload list, which the first of them to run empties.
 */
#include "battle/act/parts/sound_parts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/act/action.h"
#include "zentlib/data/tagged_value_utilities.h"

namespace rothmel::battle::act {

namespace {

// A speaker that never speaks in an action.
constexpr std::int32_t kSilentSpeaker = 2;

// A null entry counts as not hit hard. A strong hit counts even when the result is below the
// limit.
bool hit_hard(const subject_t* target) { return target != nullptr && (target->result >= kHardResult || target->strong_hit != 0); }

}  // namespace

// Each read takes the next parameter, and members are initialised in declaration order, so that
// order decides which parameter becomes the sound, the volume and the switch.
se_t::se_t(part_params_t& params)
    : sound(widen_cstring(params.next_text().c_str())), volume(params.next_float(1.0f)), hit_sound(params.next_bool(false))
{
}

chosen_sound_t se_t::chosen(const action_t* action) const
{
    // One hard hit among the targets is enough, and it replaces both the configured sound and its
    // volume. Without an action the configured sound plays.
    if (hit_sound && action != nullptr && std::ranges::any_of(action->hard_struck, hit_hard)) {
        // The acting unit's side picks the sound of the hit.
        const bool side = (action->user.flags & 0xFF) != 0;
        // Only the low byte of the flags decides: 0x01 gives the first sound, 0x100 the second.
        return {side ? u"sb022" : u"ef073", 1.0f};
    }
    return {sound, volume};
}

void se_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                const motion_t&, bool) const
{
    if (context.facade == nullptr || !drivers.track_b)
        return;
    chosen_sound_t played = chosen(action);
    drivers.track_b->push(context.facade->se(std::move(played.name), played.volume));
}

voice_t::voice_t(part_params_t& params) : voice_id(params.next_uint(0)), speaker(params.next_int(0)) {}

std::optional<std::int32_t> voice_t::chosen_speaker(const action_t& action) const
{
    // A speaker of 0 stands for the acting unit. The silent test comes after this step, so an
    // acting unit whose own id is the silent one says nothing either.
    const std::int32_t who = speaker != 0 ? speaker : action.user.sub_id;
    if (who == kSilentSpeaker)
        return std::nullopt;
    if (action.user.sub_id == who)
        return action.user.voiceless != 0 ? std::nullopt : std::optional(who);
    // A voiceless target is muted, but a speaker found neither as acting unit nor among the
    // targets still speaks. Where several targets share the id, the first one decides.
    const auto target = std::ranges::find(action.targets, who, &subject_t::sub_id);
    if (target != action.targets.end() && target->voiceless != 0)
        return std::nullopt;
    return who;
}

void voice_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                   const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr || !drivers.track_b)
        return;
    if (const std::optional<std::int32_t> who = chosen_speaker(*action))
        drivers.track_b->push(context.facade->voice(*who, static_cast<std::int32_t>(voice_id), {}));
}

singly_t::singly_t(part_params_t& params) : singly_id(params.next_uint(0)) {}

void singly_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                    const motion_t&, bool) const
{
    if (singly_id == 0 || action == nullptr || context.facade == nullptr || !drivers.track_b)
        return;
    const user_t& user = action->user;
    // The acting unit's start rectangle is passed for both areas, so the effect plays where that
    // unit began.
    drivers.track_b->push(context.facade->singly(static_cast<std::int32_t>(singly_id), user.cells, user.unit, user.cells));
}

void preload_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                     const motion_t&, bool) const
{
    // The checks stand before the list is taken: without a facade or a track the list stays whole
    // for a later preload.
    if (action == nullptr || !action->preload_list || context.facade == nullptr || !drivers.track_b)
        return;
    // The list goes to the first preload only; a later one hands over what is left: nothing.
    std::vector<std::int32_t> ids = std::exchange(*action->preload_list, {});
    drivers.track_b->push(context.facade->preload(std::move(ids)));
}

void pause_bogey_t::body(part_drivers_t&, play_context_t&, action_t*, double, motion_clock_t&, const motion_t&,
                         bool) const
{
}

}  // namespace rothmel::battle::act
