/*
 * Builds the chain of nodes that plays a unit's down. Steps whose result is stored back in the
 * chain hold up the later ones, while the motion and the capture effect hang off it as side
 * branches. The end of the actor is queued last and its node is returned, so callers can continue
 * from there.
 */
#include "battle/act/down.h"

#include <cmath>
#include <string>

#include "script/host/script_variables.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kDownMotion = 7;

// The scenario's event; the chain goes on once the event has been processed.
start_t queue_down_event(Interface::interface_t& facade, const start_t& at, const down_t& down)
{
    // Captures ignore result_flag: kinds 1 and 4 report 1, while 2, 3 and 5 report 0. Kind 0 or
    // less raises "kill" with the flag's value.
    const bool result = down.kind > 0 ? (down.kind == 1 || down.kind == 4) : down.result_flag;
    const std::u16string name = down.kind <= 0 ? u"kill" : u"seize";
    const std::int32_t sub_id = down.sub_id;
    // Captures copies, not the down record, because the handler is handed on to a queued node and
    // the record is only borrowed for this call.
    auto handler = [sub_id, result] {
        SetVar("BtlParam", sub_id);
        SetVar("BtlResult", result ? 1 : 0);
    };
    return at->push(facade.callback_with_handlers(name, handler, nullptr))->push(facade.wait_adv());
}

// A down motion without an end (a looping one) is waited for as one of no length, so that the
// battle goes on.
start_t queue_motion_wait(Interface::interface_t& facade, const start_t& at, std::int32_t unit, bool short_wait)
{
    const double length = down_motion_length(facade, unit);
    // A 1.2 s motion is waited for 1.7 s, or 1.2 s with short_wait. A looping one counts as 0,
    // which still leaves the half second unless short_wait is set.
    return at->push(facade.wait_time(short_wait ? length : length + 0.5));
}

driver::node_ptr queue_death(Interface::interface_t& facade, const start_t& at, std::int32_t unit, bool vanish,
                             const std::shared_ptr<const void>& token)
{
    return at->push(facade.dead(unit, vanish))->push(facade.callback(token));
}

}  // namespace

void queue_down_motion(Interface::interface_t& facade, const start_t& at, std::int32_t unit,
                       const std::shared_ptr<const void>& token)
{
    // The same token goes to the motion and to the actor.
    at->push(facade.motion(unit, kDownMotion, token, nullptr, false))->push(facade.keep_with_actor(unit, token));
}

double down_motion_length(const Interface::interface_t& facade, std::int32_t unit)
{
    const double length = facade.state_motion_time(unit, kDownMotion);
    return std::isfinite(length) ? length : 0.0;
}

void read_down_waits(std::int32_t sub_id, bool& motion_wait, bool& short_wait)
{
    const info::unitinf_t* row = find_unitinf(sub_id);
    // A missing row leaves both flags false, so the chain then has no motion wait.
    motion_wait = row != nullptr && (fields::unit_flag_byte(*row, 70) & 0x04) != 0;
    short_wait = row != nullptr && (fields::unit_flag_byte(*row, 69) & 0x20) != 0;
}

driver::node_ptr present_down(const start_t& start, Interface::interface_t& facade, const down_t& down)
{
    start_t chain = start;
    if (!down.vanish) {
        // Kind 3 queues no motion here, yet it can still raise the event and wait for the motion's
        // length.
        if (down.kind != 3)
            queue_down_motion(facade, chain, down.unit, down.token);
        // The motion is pushed before the chain moves on, so it starts alongside the event, and
        // the wait below begins only once the event has been processed.
        if (!down.marked)
            chain = queue_down_event(facade, chain, down);
        if (down.motion_wait)
            chain = queue_motion_wait(facade, chain, down.unit, down.short_wait);
    }
    // Outside the vanish test, so kinds 4 and 5 show the effect even when the unit vanishes. The
    // chain is not advanced, so the death does not wait for it.
    if (down.kind == 4 || down.kind == 5)
        chain->push(facade.singly(31, down.cells, down.unit, down.cells));
    return queue_death(facade, chain, down.unit, down.vanish, down.token);
}

driver::node_ptr present_down_like(const start_t& start, Interface::interface_t& facade, std::int32_t unit, bool vanish,
                                   const std::shared_ptr<const void>& token, bool motion_wait, bool short_wait)
{
    start_t chain = start;
    // Vanishing overrides motion_wait, as in present_down, and the death then follows the start
    // directly.
    if (motion_wait && !vanish)
        chain = queue_motion_wait(facade, chain, unit, short_wait);
    return queue_death(facade, chain, unit, vanish, token);
}

}  // namespace rothmel::battle::act
