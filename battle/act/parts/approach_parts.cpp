/*
 * Plays the acting unit's walk and its lunge as nodes on track_a. The walk takes two steps that
 * share the motion clock: prepare measures the distance and shifts the anchors, and body later
 * turns one of those anchors into the length of the moves. A body called on a clock that prepare
 * has not shifted has no added time for the walk. The constructors read their parameters in the
 * order the members are declared, so reordering members changes which value each one gets.
 */
#include "battle/act/parts/approach_parts.h"

#include <cmath>
#include <limits>
#include <memory>

#include "battle/act/action.h"
#include "battle/act/parts/finite_params.h"

namespace rothmel::battle::act {

namespace {

constexpr float kNoHeight = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kReadyPlayMode = 3;

// Moves aim at an area's low corner, while travel_time and the camera's dash use its centre.
Interface::cell_t low_cell(const stratum::both_edge_t& area) { return {area.lo.x, area.lo.z}; }

// The anchor of the clock that user_move_t's mode names.
double walk_anchor(const motion_clock_t& clock, std::int32_t mode)
{
    switch (mode) {
    case 0:
        return 0.0;
    case 1:
        return clock.anchor_200;
    case 2:
        return clock.anchor_400;
    case 3:
        return clock.anchor_800;
    case 4:
        return clock.anchor_1000;
    default:
        return clock.latest;
    }
}

}  // namespace

double travel_time(const stratum::both_edge_t& from, const stratum::both_edge_t& to)
{
    const stratum::float_point_t a = stratum::rect_center(from);
    const stratum::float_point_t b = stratum::rect_center(to);
    // Centres 3 cells apart in x and 4 in z are 5 apart, which gives 5 / 5 * 0.5 = 0.5 s. A NaN
    // distance fails the comparison below and gives 0.
    const float distance = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    return distance > 0.0f ? distance / 5.0 * 0.5 : 0.0;
}

user_move_t::user_move_t(part_params_t& params)
    : mode(params.next_int(1)),
      offset(next_finite_double(params, 0.0, "user_move", "offset")),
      move_value(next_finite_float(params, 0.0f, "user_move", "move value")),
      move_flag(params.next_bool(false))
{
}

void user_move_t::prepare(play_context_t&, action_t* action, double, motion_clock_t& clock) const
{
    if (action == nullptr)
        return;
    const double walk = travel_time(action->user.cells, action->user.cells2);
    // Written as a negation so that a NaN would also leave the clock untouched.
    if (!(walk > 0.0))
        return;
    const double old_latest = clock.latest;
    clock.merge_lead = walk;
    // Read before the loop shifts the anchors, as old_latest is. With a walk of 0.5 and anchor_200
    // at 0.2, motion_base stays 0.2 while the anchor moves to 0.7.
    clock.motion_base = clock.anchor_200;
    for (double* anchor : {&clock.anchor_200, &clock.anchor_400, &clock.anchor_1000, &clock.anchor_end, &clock.latest})
        *anchor += walk;
    clock.pre_motion = std::make_shared<const pre_motion_t>(
        pre_motion_t{walk, old_latest, basic_string_t<char>("READY"), kReadyPlayMode});
}

double user_move_t::walk_seconds(const motion_clock_t& clock, double time) const
{
    // With mode 2, anchor_400 at 1.2, offset 0.3, latest 1.4 and time 0.5, the end is cut from 1.5
    // to 1.4 and the walk takes 0.9 s.
    const double end = std::fmin(walk_anchor(clock, mode) + offset, clock.latest);
    return end - time < 0.0 ? 0.0 : end - time;
}

void user_move_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
                       motion_clock_t& clock, const motion_t&, bool second_motion) const
{
    if (second_motion || action == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    const user_t& user = action->user;
    const double seconds = walk_seconds(clock, time);
    if (user.marked())
        drivers.track_a->push(facade.follow(user.unit));
    // Companions get the user's duration, so that the group arrives together, but not its
    // move_value or move_flag.
    for (const auto& [key, companion] : action->stash)
        drivers.track_a->push(facade.move2(companion.unit, low_cell(companion.cells2), seconds, 0.0f, false, -1));
    const driver::node_ptr moved =
        drivers.track_a->push(facade.move2(user.unit, low_cell(user.cells2), seconds, move_value, move_flag, -1));
    // Hung on the user's move instead of on track_a, so that the camera lets go and dashes to the
    // end area once that move is done.
    if (user.marked()) {
        const stratum::float_point_t centre = stratum::rect_center(user.cells2);
        moved->push(facade.end_follow())->push(facade.dash_to_cell(centre.x, centre.z, kNoHeight));
    }
}

recipro_t::recipro_t(part_params_t& params)
    : mode(params.next_uint(0)),
      delay(next_finite_double(params, 0.0, "recipro", "delay")),
      out_time(next_finite_double(params, 0.0, "recipro", "out time")),
      back_time(next_finite_double(params, 0.0, "recipro", "back time")),
      offset_x(next_float_or_none(params, 0.0f, "recipro", "x offset")),
      offset_z(next_float_or_none(params, 0.0f, "recipro", "z offset"))
{
}

void recipro_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                     const motion_t&, bool second_motion) const
{
    if (second_motion || action == nullptr)
        return;
    const user_t& user = action->user;
    stratum::float_point_t point =
        mode == 1 ? stratum::rect_center(both_edge_of(action->home_cells)) : stratum::to_float_point(user.cells2.lo);
    // A NaN offset leaves its axis alone: from (4, 7), offsets of 1.5 and NaN give (5.5, 7).
    if (!std::isnan(offset_x))
        point.x += offset_x;
    if (!std::isnan(offset_z))
        point.z += offset_z;
    drivers.track_a->push(
        context.facade->recipro(user.unit, point.x, point.z, low_cell(user.cells2), delay, out_time, back_time));
}

}  // namespace rothmel::battle::act
