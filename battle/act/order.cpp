// The shared run of the toppable orders: where an order starts (behind its units' work, on the
// track of a chain, at once or after the unit container), then its body; and the turn end.
#include "battle/act/order.h"

#include <memory>
#include <utility>

#include "battle/act/play_context.h"

namespace rothmel::battle::act {

std::int32_t move_rhythm = 0;

namespace {

// The tail of the units' queued work in the container that the wait mode names.
driver::node_ptr units_tail(const Interface::interface_t& facade, const toppable_t& order)
{
    if (order.wait_mode == 2)
        return order.targets.empty() ? facade.collect_actor_commands_front(order.unit)
                                     : facade.collect_actors_commands_front(order.targets);
    return order.targets.empty() ? facade.collect_actor_commands(order.unit)
                                 : facade.collect_actors_commands(order.targets);
}

// A node in the command container that ends when the units' queued work has played.
start_t waiting_start(const Interface::interface_t& facade, const toppable_t& order)
{
    auto token = std::make_shared<const std::int32_t>(0);
    start_t start = facade.get_container()->push(facade.wait_watch(token));
    units_tail(facade, order)->push(facade.callback(std::move(token)));
    return start;
}

start_t plain_start(const Interface::interface_t& facade, const toppable_t& order)
{
    if (order.unit != 0)
        return facade.collect_actor_commands_front(order.unit);
    if (!order.targets.empty())
        return facade.collect_actors_commands_front(order.targets);
    if (order.wait_units)
        return facade.get_container();
    return facade.get_front_container()->collect();
}

}  // namespace

void toppable_t::run(play_context_t& play)
{
    if (!can_run())
        return;
    Interface::interface_t& facade = *play.facade;
    const bool has_units = unit != 0 || !targets.empty();
    const bool chained = has_units && chain;
    start_t start;
    if (chained) {
        const auto track = play.tracks.find(unit);
        if (track != play.tracks.end())
            start = track->second;
    }
    if (!start) {
        if (unit != 0 && !targets.empty()) {
            targets.push_back(unit);
            unit = 0;
        }
        start = wait_units && has_units ? waiting_start(facade, *this) : plain_start(facade, *this);
    }
    driver::node_ptr out;
    context = &play;
    body(out, facade, start);
    context = nullptr;
    if (chained && out) {
        if (unit != 0)
            play.tracks[unit] = out;
        for (const std::int32_t target : targets)
            play.tracks[target] = out;
    }
    fresh = false;
}

void turnend_t::run(play_context_t&)
{
    if (reset_rhythm)
        move_rhythm = 0;
}

void play_orders(Interface::interface_t* facade, const order_list_t& orders)
{
    if (facade == nullptr)
        return;
    play_context_t context(facade);
    for (const std::shared_ptr<order_t>& order : orders)
        if (order)
            order->run(context);
}

}  // namespace rothmel::battle::act
