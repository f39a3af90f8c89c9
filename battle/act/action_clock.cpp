// When an action's moments fall: the acting unit's motion timing fills the clock, a throw moves
// the hit behind the flight, prepared parts raise the anchors, and the serials are handed out.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/act/action_steps.h"
#include "battle/act/motion_table.h"
#include "battle/act/serial_count.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::act {

// Counts consecutive warping actions from 0: stamp_warp_serial hands out the value and adds one,
// and an action without a warp sets it back to 0. Three warps in a row get 0, 1 and 2.
std::int32_t warp_serial_counter = 0;
std::uint32_t action_serial_counter = 0;

namespace {

constexpr std::int32_t kSelfRace = 0x21FFFFFF;
constexpr double kThrowLead = 0.17;

// Null when nothing is thrown. The bare throw id goes before the reverse flag, so a bare throw
// keeps its own id in either direction. The unit's sub_id is part of the lookup.
const motion_t* find_throw_motion(const action_t& action)
{
    if (!action.thrown)
        return nullptr;
    const std::uint32_t id = action.motion_id == kBareThrowMotion ? kBareThrowMotion
                             : action.thrown->reverse != 0    ? kThrowBackMotion
                                                              : kThrowMotion;
    return find_motion(id, static_cast<std::uint32_t>(action.user.sub_id));
}

}  // namespace

schedule_choice_t schedule_choice_of(const action_t& action)
{
    // A crash counts as a move even when the unit ends on the cell it started from; otherwise only
    // the low corners are compared.
    const bool moved = action.user.has_crash() || action.user.cells.lo != action.user.cells2.lo;
    return {action.strike_level, !action.secondary_targets.empty(), moved};
}

// Looks for the timing in a fixed order: a bare throw or an empty name gives the default timing, a
// unit with a live actor uses that actor's motion, and otherwise the race from the unit's row
// decides. A unit with neither actor nor row gets the default as well.
puppet::motion_timing_t motion_timing_of(const Interface::interface_t& facade, const pre_unit_t& record,
                                         const basic_string_t<char>& name, std::uint32_t motion_id)
{
    if (motion_id == kBareThrowMotion || name.view().empty())
        return {};
    const std::string motion(name.view());
    if (facade.implement().find_actor(record.unit))
        return *facade.find_actor_motion(record.unit, motion);
    if (record.row == nullptr)
        return {};
    // For kSelfRace the row names no race of its own, and the record's sub_id takes its place in
    // the lookup.
    const std::int32_t race = record.row->race_id == kSelfRace ? record.sub_id : record.row->race_id;
    return facade.find_record_motion(race, motion);
}

void stamp_warp_serial(action_t& action)
{
    if (!action.warp) {
        warp_serial_counter = 0;
        return;
    }
    action.warp->serial = warp_serial_counter++;
}

std::int32_t next_action_serial()
{
    action_serial_counter = serial_after(action_serial_counter);
    return static_cast<std::int32_t>(action_serial_counter);
}

// Spreads the timing over the anchors. With delay 0.1, range 0.4 to 0.9 and length 1.2, anchor_200
// is 0.1, anchor_400 0.4, anchor_1000 and anchor_800 0.9, latest 1.2 and the extra 0.5. The max
// for anchor_800 keeps the extra from going negative when the range ends before it begins.
motion_clock_t clock_of_timing(const puppet::motion_timing_t& timing)
{
    motion_clock_t clock;
    clock.anchor_200 = timing.delay;
    clock.anchor_400 = timing.range_begin;
    clock.anchor_1000 = timing.range_end;
    clock.anchor_end = timing.length;
    clock.motion_tail = timing.has_range ? 1.0 : 0.0;
    clock.anchor_800 = std::max(timing.range_end, timing.range_begin);
    clock.latest = timing.length;
    clock.anchor_400_extra = clock.anchor_800 - timing.range_begin;
    return clock;
}

// Puts the hit behind the flight, whose time grows with the two-thirds power of the count less
// one. A count of 9 at pace 0.05 gives 4 * 0.05 + 0.17 = 0.37, so an anchor_200 of 0.3 becomes a
// release at 0.67. A count of 1 or less leaves only kThrowLead.
void lead_throw(motion_clock_t& clock, const thrown_t& thrown)
{
    const double flight = std::pow(std::max(0.0f, thrown.count - 1.0f), 2.0 / 3.0);
    const double lead = flight * thrown.pace + kThrowLead;
    const double release = clock.anchor_200 + lead;
    clock.merge_lead = lead;
    // Must be saved before the next line overwrites anchor_200; settle_anchors and the throw's
    // sounds still need the time before the flight.
    clock.motion_base = clock.anchor_200;
    clock.anchor_200 = clock.anchor_400 = clock.anchor_1000 = clock.anchor_800 = clock.hit_mark = release;
    clock.anchor_end = std::max(release + std::numeric_limits<double>::epsilon(), clock.anchor_end);
    clock.latest = std::max(clock.latest, clock.anchor_end);
}

motion_clock_t action_clock(const puppet::motion_timing_t& timing, const thrown_t* thrown, std::uint8_t voice_flags)
{
    motion_clock_t clock = clock_of_timing(timing);
    if (thrown)
        lead_throw(clock, *thrown);
    // Without voice flag 0x02 the hit may not outlast the motion. After lead_throw this changes
    // nothing, since anchor_end is already at or behind the release.
    if (!(voice_flags & 0x02))
        clock.anchor_1000 = std::min(clock.anchor_1000, clock.anchor_end);
    return clock;
}

// Runs after the parts are prepared, because it works from the final anchor_400. anchor_1000 is
// pushed at least one representable step past it, so the two never coincide for finite times. For
// a throw, hit_mark takes the gap between them and counts it from motion_base, before the flight,
// instead of from the release.
void settle_anchors(motion_clock_t& clock, bool thrown)
{
    const double above = std::nextafter(clock.anchor_400, std::numeric_limits<double>::infinity());
    clock.anchor_1000 = std::max(clock.anchor_1000, above);
    clock.anchor_800 = std::max(clock.anchor_1000, clock.anchor_400);
    clock.hit_mark = thrown ? clock.anchor_1000 - clock.anchor_400 + clock.motion_base : clock.anchor_1000;
}

void time_action(action_play_t& play)
{
    action_t& action = play.action;
    play.throw_motion = find_throw_motion(action);
    play.name = played_motion_name(play.throw_motion, play.motion);
    play.mode = (action.skill_byte(84) & 0x10) ? 4 : 3;
    const puppet::motion_timing_t timing = motion_timing_of(play.facade, action.user, play.name, action.motion_id);
    if (play.motion || play.throw_motion)
        action.serial = next_action_serial();
    // The clock is shifted for a throw only when its motion was found; a thrown object without one
    // keeps the plain timing.
    play.clock = action_clock(timing, play.throw_motion ? action.thrown.get() : nullptr, action.voice_flags);
    // A throw with its motion plays the parts only if its kind is not 0. The test may read
    // action.thrown because find_throw_motion returns null without it.
    play.parts_played = play.motion && (!play.throw_motion || action.thrown->kind != 0);
    if (play.parts_played)
        prepare_motion_parts(*play.motion, play.context, &action, schedule_choice_of(action), play.clock);
    settle_anchors(play.clock, play.throw_motion != nullptr);
}

}  // namespace rothmel::battle::act
