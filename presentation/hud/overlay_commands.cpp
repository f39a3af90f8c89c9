/*
 * Wraps HUD actions as commands: each factory packs its arguments into a lambda that takes the
 * cockpit and passes it to cockpit_command with the facade. The lambdas capture by value, so a
 * command carries the arguments given when it was made, while the cockpit's own state, such as its
 * core or radar, is looked at only when the lambda runs.
 */
#include "presentation/hud/overlay_commands.h"

#include "presentation/hud/pop.h"
#include "presentation/hud/radar.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kPopMarkPicture = 1014;

// Shows or hides one of the blinking picture overlays.
hud_command_t picture_overlay_command(interface_t& facade, bool show, void (cockpit_t::*shown)(core::core_t&),
                                      void (cockpit_t::*hidden)())
{
    // The two member pointers let the alert and anacoustic overlays share this logic. Only showing
    // needs the core, so without one a show does nothing while a hide still goes through.
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (!show)
            (cockpit.*hidden)();
        else if (cockpit.core != nullptr)
            (cockpit.*shown)(*cockpit.core);
    });
}

}  // namespace

hud_command_t make_scope_callback(interface_t& facade, std::int32_t size_class, std::weak_ptr<const void> target,
                                  bool immediate)
{
    // The target is captured as a weak_ptr, so a waiting command does not keep it alive, and it
    // may have expired by the time set_scope receives it.
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.set_scope(size_class, target, immediate); });
}

hud_command_t make_show_loss_callback(interface_t& facade, bool show, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.show_loss(show, immediate); });
}

hud_command_t make_show_alert_callback(interface_t& facade, bool show)
{
    return picture_overlay_command(facade, show, &cockpit_t::show_alert, &cockpit_t::hide_alert);
}

hud_command_t make_show_anacoustic_callback(interface_t& facade, bool show)
{
    return picture_overlay_command(facade, show, &cockpit_t::show_anacoustic, &cockpit_t::hide_anacoustic);
}

hud_command_t make_dark_callback(interface_t& facade, float darkness, std::int32_t key)
{
    // show_dark takes the key first, the reverse of this factory's order. Number types convert
    // implicitly, so swapped arguments would still compile.
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.show_dark(key, darkness); });
}

hud_command_t make_miasma_callback(interface_t& facade, std::int32_t level, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.set_miasma(level, immediate); });
}

hud_command_t make_pop_mark_callback(interface_t& facade, std::int32_t x, std::int32_t z)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { pop_picture(*cockpit.owner, x, z, kPopMarkPicture); });
}

hud_command_t make_pop_number_callback(interface_t& facade, std::int32_t id, std::int32_t x, std::int32_t z)
{
    // The picture for the number is looked up when the lambda runs; until then the command holds
    // only the id.
    return cockpit_command(facade,
                           [=](cockpit_t& cockpit) { pop_picture(*cockpit.owner, x, z, pop_number_picture(id)); });
}

hud_command_t make_pop_exclamation_callback(interface_t& facade, std::int32_t x, std::int32_t z)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.pop_exclamation(x, z); });
}

hud_command_t make_pop_item_callback(interface_t& facade, std::int32_t item, std::int32_t x, std::int32_t z,
                                     std::int32_t kind)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.pop_item(item, x, z, kind); });
}

hud_command_t make_pop_figure_callback(interface_t& facade, std::int32_t actor_record, std::int32_t x,
                                       std::int32_t z)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { pop_figure(*cockpit.owner, actor_record, x, z); });
}

hud_command_t make_radar_pulse_reset_callback(interface_t& facade, std::int32_t kind)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        // The radar may be absent when the command runs, and the reset is then skipped.
        if (cockpit.radar)
            cockpit.radar->reset_pulses(kind);
    });
}

}  // namespace rothmel::Interface
