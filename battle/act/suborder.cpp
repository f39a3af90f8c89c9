/*
 * Places each suborder's commands on the free track: the timing index picks a time from the motion
 * clock, the track gives the node there, and the member pushes its command behind it.
 */
#include "battle/act/suborder.h"

#include "presentation/hud/log_commands.h"

namespace rothmel::battle::act {

namespace {

// One frame at 30 frames a second.
constexpr double kFrame = 0.03333333333333333;

}  // namespace

double timing_time(const motion_clock_t& clock, std::int32_t timing)
{
    switch (timing) {
    case 1:
        return clock.anchor_200;
    case 2:
        return clock.motion_base;
    case 3:
        return clock.anchor_400;
    case 4:
        return clock.anchor_800;
    case 5:
        return clock.anchor_1000;
    case 6:
        return clock.anchor_end;
    case 7:
        return clock.latest;
    case 8:
        // With latest at 2.0 this gives about 2.033, just after everything timed at latest.
        return clock.latest + kFrame;
    default:
        return 0.0;
    }
}

void timing_suborder_t<0>::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // The clock is read now, so its anchors must be final before the body runs.
    at_time(facade, timelines.free.at(timing_time(clock, timing)));
}

void show_log_t<0>::at_time(Interface::interface_t& facade, const driver::node_ptr& node)
{
    // The moves empty this suborder, so a second run would push a line without its text.
    node->push(Interface::make_show_log_callback(facade, std::move(skip_flag), order_key, std::move(text), holder));
}

void discard_object_t<0>::at_time(Interface::interface_t& facade, const driver::node_ptr& node)
{
    node->push(facade.callback(std::move(object)));
}

void discard_objects_t<0>::at_time(Interface::interface_t& facade, const driver::node_ptr& node)
{
    node->push(facade.release_list(std::move(objects)));
}

}  // namespace rothmel::battle::act
