/*
 * Queues commands for the markers, the radar and the time stop on the action's free track. Each
 * body reads its time from the motion clock when it is called, so the anchors have to be settled
 * by then. The two suborders that may reset the marker value share push_after_marker_reset, which
 * keeps the reset ahead of the command.
 */
#include "battle/act/marker_suborders.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_system.h"
#include "presentation/hud/battle_commands.h"

namespace rothmel::battle::act {

namespace {

constexpr double kMarkerHideLead = 0.1;

// Keeps the presentation's time stop in the battle's record of stopped time; with no record the
// handle goes and time runs on.
void keep_time_stop(system_t* owner, std::shared_ptr<const void> handle)
{
    if (!handle || owner == nullptr || owner->field_conditions.time_stop <= 0)
        return;
    owner->field_conditions.time_stop_handle = std::move(handle);
}

}  // namespace

double step_before_anchor(double anchor)
{
    return anchor == 0.0 ? anchor : std::nextafter(anchor, 0.0);
}

driver::node_ptr push_after_marker_reset(Interface::interface_t& facade, const start_t& at, bool reset,
                                         std::int32_t marker_value, driver::node_ptr command)
{
    if (!reset)
        return at->push(std::move(command));
    // The command hangs on the node returned for the callback, not on the given node, so it cannot
    // run before the value is set.
    return at->push(Interface::make_marker_value_callback(facade, marker_value))->push(std::move(command));
}

void marker_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(early ? clock.anchor_400 : clock.anchor_800)->push(facade.marker(units));
}

void marker_blind_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_800)->push(facade.set_marker_blind(blind));
}

void reset_marker_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    push_after_marker_reset(facade, timelines.free.at(clock.anchor_400), reset, marker_value,
                            facade.update_markers(units));
}

void update_marker_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // NaN is the only value that means no delay. A delay of 0 still starts from latest instead of
    // anchor_400.
    const start_t at = std::isnan(delay) ? start_t(timelines.free.at(clock.anchor_400))
                                         : start_t(timelines.free.at(clock.latest)->push(facade.wait_time(delay)));
    push_after_marker_reset(facade, at, reset, marker_value, facade.update_marker(radar_flag));
}

void update_detect_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(step_before_anchor(clock.anchor_400))->push(Interface::make_marker_value_callback(facade, marker_value));
}

void touch_ladar_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(step_before_anchor(clock.anchor_1000))->push(Interface::make_touch_radar_callback(facade, cells));
}

void hide_marker_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    if (object.expired())
        return;
    // The lead is cut off at the start of the track: an anchor_400 of 0.05 would give -0.05 and
    // becomes 0.
    timelines.free.at(std::max(clock.anchor_400 - kMarkerHideLead, 0.0))->push(facade.hide_marker(unit, object));
    // With the reference dropped, a second call finds it expired and queues nothing.
    object.reset();
}

void the_world_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // The callback captures the battle pointer instead of this, so it does not need the suborder
    // to be alive when it runs at anchor_end; the battle does have to be.
    system_t* battle = owner;
    timelines.free.at(clock.anchor_end)
        ->push(Interface::make_the_world_callback(
            facade, [battle](std::shared_ptr<const void> handle) { keep_time_stop(battle, std::move(handle)); }));
}

}  // namespace rothmel::battle::act
