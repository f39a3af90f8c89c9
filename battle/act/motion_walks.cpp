/*
 * Resolves the times of a motion's parts against the action's clock and walks the parts in two
 * passes. The prepare pass has to come first, because it may raise the anchors from which the play
 * pass computes its times. Both passes select schedules through chosen_schedules, so they need the
 * same choice to reach the same parts.
 */
#include <algorithm>
#include <array>

#include "battle/act/motion.h"
#include "battle/act/timeline.h"

namespace rothmel::battle::act {

namespace {

// Ascending order matters: resolve_part_time takes the lowest set bit as its first anchor and the
// next one as its second.
constexpr std::array<std::int32_t, 5> kModeBits = {kModeStart, kMode200, kMode400, kMode800, kMode1000};

// Whether the end marker raises anchor_1000 and latest besides the end: a marker that belongs to
// one outcome does so only when the action has that outcome.
bool end_marker_raises_all(const motion_t& motion, const schedule_choice_t& choice)
{
    const auto flags = static_cast<std::uint32_t>(motion.end_flags);
    if ((flags & (kFlagStruck | kFlagUnmarked | kFlagMarked)) == 0)
        return true;
    if (choice.strike_level < 2)
        return false;
    return (flags & kFlagStruck) != 0 ||
           (choice.has_secondary_targets && (flags & (kFlagUnmarked | kFlagMarked)) != 0);
}

void raise_ends(const motion_t& motion, const schedule_choice_t& choice, motion_clock_t& clock)
{
    // A motion without an end marker has mode 0 and time 0, which resolves to anchor_end itself
    // and so raises nothing.
    const double end = resolve_part_time(clock, motion.end_mode, motion.end_time);
    // Written as a negation so that a NaN end also leaves the clock alone.
    if (!(end > clock.anchor_end))
        return;
    clock.anchor_end = end;
    if (!end_marker_raises_all(motion, choice))
        return;
    clock.anchor_1000 = std::max(clock.anchor_1000, end);
    clock.latest = std::max(clock.latest, end);
}

}  // namespace

std::vector<const part_schedule_t*> chosen_schedules(const motion_t& motion, const schedule_choice_t& choice)
{
    // A strike level of 2 or more outranks the targets: with secondary targets present it still
    // selects parts_b16.
    const part_schedule_t* outcome = choice.strike_level >= 2  ? &motion.parts_b16
                                     : !choice.has_secondary_targets ? &motion.parts_b17
                                                                     : &motion.parts_b26;
    const part_schedule_t* place = choice.user_moved ? &motion.parts_b19 : &motion.parts_b20;
    return {&motion.parts, outcome, place};
}

double mode_anchor(const motion_clock_t& clock, std::int32_t mode_bit)
{
    switch (mode_bit) {
    case kModeStart:
        return 0.0;
    case kMode200:
        return clock.anchor_200;
    case kMode400:
        return clock.anchor_400;
    case kMode800:
        return clock.anchor_800;
    case kMode1000:
        return clock.anchor_1000;
    // Mode 0, where no bit is set, measures from the end of the action.
    default:
        return clock.anchor_end;
    }
}

double resolve_part_time(const motion_clock_t& clock, std::int32_t mode, double time)
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    for (const std::int32_t bit : kModeBits) {
        if ((mode & bit) == 0)
            continue;
        if (first == 0) {
            first = bit;
        } else {
            second = bit;
            break;
        }
    }
    // One bit is a plain offset: mode 0x400 and time 0.5 with anchor_400 at 1.2 give 1.7.
    if (second == 0)
        return mode_anchor(clock, first) + time;
    // Mode 0x600 uses anchor_200 as the ratio and anchor_400 as the base: with 0.25 and 1.0, time
    // 3.0 gives 1.0 + 2.0 * 0.25 = 1.5. When the first bit is kModeStart the ratio is 0 and the
    // base comes out.
    const double ratio = mode_anchor(clock, first);
    const double base = mode_anchor(clock, second);
    return base == time ? base : base + (time - base) * ratio;
}

void prepare_motion_parts(const motion_t& motion, play_context_t& context, action_t* action,
                          const schedule_choice_t& choice, motion_clock_t& clock)
{
    if (motion.has_prepare) {
        for (const part_schedule_t* schedule : chosen_schedules(motion, choice)) {
            for (const auto& [mode, slots] : *schedule) {
                for (const auto& [time, parts] : slots) {
                    // Each part sees the anchors the parts before it have raised.
                    for (const auto& part : parts)
                        part->prepare(context, action, resolve_part_time(clock, mode, time), clock);
                }
            }
        }
    }
    // Runs even when no part asks for preparation, and after the parts, so that the end is
    // measured from the raised anchors.
    raise_ends(motion, choice, clock);
}

void play_motion_parts(const motion_t& motion, timelines_t& timelines, play_context_t& context, action_t* action,
                       const schedule_choice_t& choice, motion_clock_t& clock, bool second_motion)
{
    const part_drivers_t bases{timelines.action.base(), timelines.free.base()};
    for (const part_schedule_t* schedule : chosen_schedules(motion, choice)) {
        // 0 stands for the base nodes that drivers starts with, so parts at time 0 use them
        // without a lookup.
        double previous = 0.0;
        part_drivers_t drivers = bases;
        for (const auto& [mode, slots] : *schedule) {
            for (const auto& [time, parts] : slots) {
                if (parts.empty())
                    continue;
                const double at = resolve_part_time(clock, mode, time);
                // Nodes are fetched only when the time changes. Neighbouring slots that resolve to
                // the same time share one drivers object, which body may alter for the parts after
                // it. A time below 0 falls back to the base nodes.
                if (at != previous) {
                    previous = at;
                    drivers = at > 0.0 ? part_drivers_t{timelines.action.at(at), timelines.free.at(at)} : bases;
                }
                for (const auto& part : parts)
                    part->body(drivers, context, action, at, clock, motion, second_motion);
            }
        }
    }
}

}  // namespace rothmel::battle::act
