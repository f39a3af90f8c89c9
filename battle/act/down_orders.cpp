/*
 * Queues a unit's down in three ways: as the full down sequence, as a plain one after a delay, or
 * on an action's free track. The two orders pass their work to the present_down helpers and take
 * out from the untouched start, so later work doesn't wait for the down. The suborder builds its
 * own chain at the motion clock's latest time.
 */
#include "battle/act/down_orders.h"

#include <memory>

#include "battle/act/down.h"
#include "battle/act/motion.h"
#include "battle/act/queue_point.h"
#include "battle/act/timeline.h"

namespace rothmel::battle::act {

void dead_to_hide_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    down_t down;
    down.unit = target;
    down.sub_id = sub_id;
    down.cells = cells;
    down.marked = marked;
    down.result_flag = result_flag;
    down.vanish = vanish;
    down.token = std::make_shared<std::int32_t>(0);
    down.kind = kind;
    read_down_waits(sub_id, down.motion_wait, down.short_wait);
    present_down(start, facade, down);
    out = start_node(start);
}

void dead_to_hide_like_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    bool motion_wait = false;
    bool short_wait = false;
    read_down_waits(sub_id, motion_wait, short_wait);
    // The delay moves the down alone; out below still comes from start itself.
    present_down_like(delayed_start(facade, start, delay), facade, target, vanish, std::make_shared<std::int32_t>(0),
                      motion_wait, short_wait);
    out = start_node(start);
}

void dead_to_hide_like_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    start_t at = timelines.free.at(clock.latest);
    // With no motion to play there is nothing to wait for, so the unit goes at latest and no token
    // is needed.
    if (!with_motion) {
        at->push(facade.dead(unit, vanish));
        return;
    }
    auto token = std::make_shared<std::int32_t>(0);
    queue_down_motion(facade, at, unit, token);
    bool motion_wait = false;
    bool short_wait = false;
    read_down_waits(sub_id, motion_wait, short_wait);
    // Moving at on to the wait puts the dead command half a second past the motion's length: 1.5 s
    // for a motion of 1.0 s.
    if (motion_wait)
        at = at->push(facade.wait_time(down_motion_length(facade, unit) + 0.5));
    // The token goes to a callback queued behind the dead command and must not be used here
    // afterwards.
    at->push(facade.dead(unit, vanish))->push(facade.callback(std::move(token)));
}

}  // namespace rothmel::battle::act
