/*
 * Turns HUD orders into commands pushed at the order's start. Most bodies go through queue_beside,
 * which lets the units' later work run on without waiting. The two marker orders instead set out
 * to the node of their own command, so later work follows it. The log order adds a delay that
 * holds back its line alone.
 */
#include "battle/act/hud_orders.h"

#include "battle/act/marker_suborders.h"
#include "battle/act/queue_point.h"
#include "presentation/hud/battle_commands.h"
#include "presentation/hud/log_commands.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {

namespace {

// The command goes at the start; the order's units go on beside it.
void queue_beside(driver::node_ptr& out, const start_t& start, driver::node_ptr command)
{
    start->push(std::move(command));
    // Taken from start, not from the node that push returns; using that node would make the units'
    // later work wait for the command.
    out = start_node(start);
}

}  // namespace

// The target is held weakly, so a waiting order doesn't keep it alive.
void scope_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    queue_beside(out, start, Interface::make_scope_callback(facade, size_class, target, immediate));
}

void show_alert_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    queue_beside(out, start, Interface::make_show_alert_callback(facade, show));
}

void show_anacoustic_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    queue_beside(out, start, Interface::make_show_anacoustic_callback(facade, show));
}

void show_loss_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // The fixed false asks for a change that is not at once.
    queue_beside(out, start, Interface::make_show_loss_callback(facade, show, false));
}

void show_dark_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // The key goes along with the strength because it names the request the darkness belongs to.
    queue_beside(out, start, Interface::make_dark_callback(facade, darkness, key));
}

void restore_the_world_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    queue_beside(out, start, Interface::make_music_callback(facade, 2));
}

void change_tp_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Unlike the DP change below, which passes a fixed false, the order itself decides whether the
    // gauge moves at once.
    queue_beside(out, start, Interface::make_tp_callback(facade, target, tp, max_tp, immediate));
}

void change_dp_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    queue_beside(out, start, Interface::make_change_dp_callback(facade, dp, false));
}

// Pushes no command but still sets out, so that work queued after the order has a node to follow.
void change_valet_turn_t::body(driver::node_ptr& out, Interface::interface_t&, const start_t& start)
{
    out = start_node(start);
}

void log_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // The line is pushed behind the delay, while out below comes from the undelayed start. The
    // holder is a weak reference, so the order doesn't extend its life.
    delayed_start(facade, start, delay)->push(Interface::make_show_log_callback(facade, nullptr, order_key, text, holder));
    out = start_node(start);
}

void pop_item_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // The flag becomes a count: 2 when twice is set, otherwise 1.
    queue_beside(out, start, Interface::make_pop_item_callback(facade, item, cell_x, cell_z, twice ? 2 : 1));
}

void marker_blind_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Here out is the pushed node itself; start_node(start) would let later work overtake the
    // switch.
    out = start->push(facade.set_marker_blind(blind));
}

void upd_marker_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // The reset has to come before the update, since the marker state is derived from the marker
    // value. With reset unset, marker_value has no effect on the presentation.
    out = push_after_marker_reset(facade, start, reset, marker_value, facade.update_marker(radar_flag));
}

}  // namespace rothmel::battle::act
