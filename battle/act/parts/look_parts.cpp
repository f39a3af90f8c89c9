/*
 * Reads parameters once in the constructors and turns them into timed facade commands when body
 * runs. The transparency and size parts share one route: the entry's flags fill a
 * look_selection_t, target_group puts each target into one of three groups, and units lists whom
 * to change. The shake and the darkening ignore the action and play without one, while the other
 * parts do nothing when it is null. Commands pushed on the same node run as separate branches, so
 * a wait delays only what is chained behind it.
 */
#include "battle/act/parts/look_parts.h"

#include <memory>

#include "battle/act/action.h"
#include "battle/act/parts/finite_params.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/interface/unit_effects.h"

namespace rothmel::battle::act {

namespace {

constexpr int kSelfBit = 21;
constexpr int kRestBit = 22;
constexpr int kSecondaryBit = 26;
constexpr int kStruckBit = 16;
constexpr std::int32_t kDarkKey = 0;

}  // namespace

shake_t::shake_t(part_params_t& params)
    : amplitude(next_finite_float(params, 0.5f, "shake", "amplitude")),
      duration(next_finite_double(params, 0.5, "shake", "duration"))
{
}

void shake_t::body(part_drivers_t& drivers, play_context_t& context, action_t*, double, motion_clock_t&,
                   const motion_t&, bool) const
{
    drivers.track_b->push(context.facade->shake(amplitude, duration));
}

target_group_t target_group(const subject_t& target)
{
    // The struck test comes first, so a struck target with a voice owner still counts as struck. A
    // spared target is never struck, whatever its result.
    if (target.spared == 0 && target.result >= 2)
        return target_group_t::struck;
    return target.voice_owner != 0 ? target_group_t::secondary : target_group_t::rest;
}

// Bits 26 and 16 count only together with bit 22: bits 21 and 26 alone select just the acting
// unit, and bit 26 alone selects nothing here, which the test below turns into everybody.
look_selection_t::look_selection_t(const part_params_t& params)
    : self(params.has_flag(kSelfBit)),
      rest(params.has_flag(kRestBit)),
      secondary(params.has_flag(kSecondaryBit) && params.has_flag(kRestBit)),
      struck(params.has_flag(kStruckBit) && params.has_flag(kRestBit))
{
    if (!self && !rest && !secondary && !struck)
        self = rest = secondary = struck = true;
}

std::vector<std::int32_t> look_selection_t::units(const action_t& action) const
{
    // Nothing removes duplicates: an acting unit that is also a selected target is listed twice
    // and gets its commands twice.
    std::vector<std::int32_t> selected;
    if (self)
        selected.push_back(action.user.unit);
    for (const subject_t& target : action.targets) {
        const target_group_t group = target_group(target);
        const bool chosen = group == target_group_t::struck      ? struck
                            : group == target_group_t::secondary ? secondary
                                                                 : rest;
        if (chosen)
            selected.push_back(target.unit);
    }
    return selected;
}

// The reads follow the declaration order of the fields, here and in the size part: the value, the
// total, the fade in, the fade out.
alpha_t::alpha_t(part_params_t& params)
    : selection(params),
      alpha(next_finite_float(params, 0.0f, "alpha", "alpha")),
      total(next_finite_float(params, 0.0f, "alpha", "total")),
      fade_in(next_finite_float(params, 0.0f, "alpha", "fade in")),
      fade_out(next_finite_float(params, 0.0f, "alpha", "fade out"))
{
}

void alpha_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                   const motion_t&, bool) const
{
    if (action == nullptr)
        return;
    // One command per unit carries the whole course, fades included, so no wait is queued here.
    for (const std::int32_t unit : selection.units(*action))
        drivers.track_b->push(context.facade->time_alpha(unit, alpha, total, fade_in, fade_out));
}

scale_t::scale_t(part_params_t& params)
    : selection(params),
      scale(next_finite_float(params, 0.0f, "scale", "scale")),
      total(next_finite_float(params, 0.0f, "scale", "total")),
      fade_in(next_finite_float(params, 0.0f, "scale", "fade in")),
      fade_out(next_finite_float(params, 0.0f, "scale", "fade out"))
{
}

void scale_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                   const motion_t&, bool) const
{
    if (action == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    const double fade_out_time = fade_out_seconds();
    for (const std::int32_t unit : selection.units(*action)) {
        // The change and the return are separate branches from the same node, so the return is
        // timed from the start of the part. With a total of 2 and a fade out of -0.25, the fade
        // lasts 0.5 seconds, the wait 1.5, and the unit is back at size 1 after 2 seconds.
        drivers.track_b->push(facade.scale(unit, scale, fade_in_seconds()));
        drivers.track_b->push(facade.wait_time(total - fade_out_time))->push(facade.scale(unit, 1.0f, fade_out_time));
    }
}

dark_t::dark_t(part_params_t& params)
    : strength(next_finite_float(params, 0.5f, "dark", "strength")),
      hold(next_finite_float(params, 0.0f, "dark", "hold"))
{
}

void dark_t::body(part_drivers_t& drivers, play_context_t& context, action_t*, double, motion_clock_t&,
                  const motion_t&, bool) const
{
    Interface::interface_t& facade = *context.facade;
    // The three commands are chained, each on the node of the one before; pushed side by side on
    // the track, the last would not wait for the hold.
    drivers.track_b->push(Interface::make_dark_callback(facade, static_cast<float>(1.0 - strength), kDarkKey))
        ->push(facade.wait_time(hold))
        ->push(Interface::make_dark_callback(facade, 0.0f, kDarkKey));
}

void valets_flash_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double,
                          motion_clock_t&, const motion_t&, bool) const
{
    if (action == nullptr)
        return;
    // One command per valet, all from the same node; an action without valets queues nothing.
    for (const std::int32_t valet : action->valet_ids)
        drivers.track_b->push(Interface::make_singly_callback(&context.facade->implement(), kFlashSingly, valet));
}

passive_anime_t::passive_anime_t(part_params_t& params)
    : motion(params.next_uint(0)), duration(next_finite_double(params, 0.0, "passive_anime", "duration"))
{
}

void passive_anime_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double,
                           motion_clock_t&, const motion_t&, bool) const
{
    if (motion == 0 || action == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    // The motion plays while the token lives; the release behind the wait lets it go.
    auto token = std::make_shared<const int>(0);
    // The motion must be given the token before the next line moves it away, or it would be bound
    // to an empty one. Both lines push on the track itself, so the duration is counted from the
    // start of the motion.
    drivers.track_b->push(facade.motion(action->user.unit, static_cast<std::int32_t>(motion), token, nullptr, false));
    drivers.track_b->push(facade.wait_time(duration))->push(facade.callback(std::move(token)));
}

}  // namespace rothmel::battle::act
