/*
 * Puts single HUD and actor commands on the free track, at a time read from the motion clock. The
 * overlays and the passive state go at anchor_400, the scope, aura and joining valet panel at
 * anchor_800, the face at anchor_end, and DP and TP at latest. Conditions choose among three of
 * these times. No body chains a second command behind its first, so a suborder's timing rests
 * entirely on the anchor it names.
 */
#include "battle/act/hud_suborders.h"

#include "battle/act/actor_orders.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {

void scope_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // The weak target is passed on as it is, so neither the suborder nor its wait keeps the target
    // alive.
    timelines.free.at(clock.anchor_800)->push(Interface::make_scope_callback(facade, size_class, target, immediate));
}

void actor_condition_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // at_latest is tested first and wins when both flags are set; with neither, the time is
    // anchor_800.
    const double t = at_latest ? clock.latest : at_end ? clock.anchor_end : clock.anchor_800;
    // The vectors are moved out, so the body is good for one run; afterwards icons and extra must
    // not be relied on.
    timelines.free.at(t)->push(actor_condition_command(facade, unit, std::move(icons), std::move(extra)));
}

void change_aura_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_800)->push(change_aura_command(facade, unit, aura, on));
}

void set_pasive_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_400)->push(facade.set_passive(unit, passive, flag_a, flag_b));
}

void change_face_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_end)->push(facade.change_face(unit, face));
}

void add_valet_cockpit_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // HP and maximum are the values given at construction, so a change to the unit's HP after that
    // doesn't reach this command.
    timelines.free.at(clock.anchor_800)
        ->push(Interface::make_add_valet_callback(facade, unit, actor_id, level, hp, max_hp, valet_order, false));
}

void show_dp_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // Waiting for latest keeps the panel from changing while the action is still playing.
    timelines.free.at(clock.latest)->push(Interface::make_change_dp_callback(facade, dp, false));
}

void show_tp_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.latest)->push(Interface::make_tp_callback(facade, unit, tp, max_tp, immediate));
}

// Kept as an empty body because the suborder still has to be a concrete type that can stand in an
// action's list.
void show_valet_turn_t::body(Interface::interface_t&, timelines_t&, const motion_clock_t&) {}

void show_alert_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_400)->push(Interface::make_show_alert_callback(facade, show));
}

void show_anacoustic_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_400)->push(Interface::make_show_anacoustic_callback(facade, show));
}

void show_loss_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // As in the loss order, the fixed false means the overlay doesn't change at once.
    timelines.free.at(clock.anchor_400)->push(Interface::make_show_loss_callback(facade, show, false));
}

void show_dark_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.anchor_400)->push(Interface::make_dark_callback(facade, darkness, key));
}

}  // namespace rothmel::battle::act
