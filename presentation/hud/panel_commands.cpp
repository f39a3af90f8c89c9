/*
 * Turns panel changes into deferred commands: each maker copies its arguments into a lambda and
 * passes it to cockpit_command. The values are therefore those of the moment of making, while the
 * panels are looked up when the command runs. Setters that return a bool decide whether the panel
 * is redrawn, and level and portrait are compared first, so a repeated value costs no redraw.
 * Valet panels are found by unit or by actor id and then go through the same two helpers.
 */
#include "presentation/hud/panel_commands.h"

#include <algorithm>
#include <cmath>

#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/valet_layout.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/footer.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::Interface {
namespace {

constexpr std::uint32_t kLowTpShareId = 27;
constexpr std::int32_t kLowTpMark = 3;

// Whether the TP stands at or below the share of tuning value 27: the TP side in double
// precision, the share as a single-precision product, both truncated. A share that is no number
// marks nothing.
bool tp_is_low(std::int32_t tp)
{
    // The division and multiplication are not exact: a TP of 29 gives 28.999999999999996 and
    // counts as 28. With a share of 0.25 the limit is 25, so a TP of 25 is marked and 26 is not.
    const auto value = static_cast<std::int64_t>(tp / 100.0 * 100.0);
    const float share = config::tuning_float(kLowTpShareId, 0.0f) * 100.0f;
    if (std::isnan(share))
        return false;
    // The clamp keeps the conversion defined, as turning a float beyond the range of the 64-bit
    // integer into one is undefined behaviour. The isnan test has to come first because clamp
    // would let a NaN through.
    return value <= static_cast<std::int64_t>(std::clamp(share, -1e12f, 1e12f));
}

// Accepts a null panel, so the callers can pass on the result of a lookup without checking it.
void set_valet_hp(const std::shared_ptr<vl_drawer_t>& panel, double hp, double maximum, bool immediate)
{
    if (panel && panel->set_hp(hp, maximum, immediate))
        panel->refresh_hp(false);
}

// The level is stored before the refresh, which takes no level of its own.
void set_valet_level(const std::shared_ptr<vl_drawer_t>& panel, std::int32_t level)
{
    if (panel && panel->level != level) {
        panel->level = level;
        panel->refresh_level(false);
    }
}

}  // namespace

hud_command_t make_player_hp_callback(interface_t& facade, double hp, double maximum, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.pc_drawer && cockpit.pc_drawer->set_hp(hp, maximum, immediate))
            cockpit.pc_drawer->refresh_hp();
    });
}

// Compares before storing, so a command that repeats the shown level redraws nothing.
hud_command_t make_player_level_callback(interface_t& facade, std::int32_t level)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.pc_drawer && cockpit.pc_drawer->level != level) {
            cockpit.pc_drawer->level = level;
            cockpit.pc_drawer->refresh_level();
        }
    });
}

hud_command_t make_player_face_callback(interface_t& facade, std::int32_t portrait_actor)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.pc_drawer && cockpit.pc_drawer->portrait_actor != portrait_actor) {
            cockpit.pc_drawer->portrait_actor = portrait_actor;
            cockpit.pc_drawer->refresh_portrait();
        }
    });
}

hud_command_t make_show_consumed_callback(interface_t& facade, std::int32_t mp, std::int32_t maximum,
                                          bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.mp_drawer && cockpit.mp_drawer->set_mp(mp, maximum, immediate))
            cockpit.mp_drawer->refresh();
    });
}

// The flash needs the core as well as the panel; with either missing the command does nothing. The
// pip index is turned into a position only when the command runs.
hud_command_t make_mp_flash_callback(interface_t& facade, std::int32_t pip_index)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.mp_drawer && cockpit.core != nullptr)
            cockpit.mp_drawer->mp_flash(mp_pip_position(pip_index), *cockpit.core);
    });
}

hud_command_t make_tp_callback(interface_t& facade, std::int32_t unit, std::int32_t tp, std::int32_t maximum, bool)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (cockpit.tp_drawer && cockpit.tp_drawer->set_tp(tp, maximum))
            cockpit.tp_drawer->refresh();
        // The footer mark is handled apart from the panel: it is set or cleared on every run, even
        // if the panel is missing or set_tp returned false. An unknown unit, or an actor without a
        // footer, is passed over.
        const std::shared_ptr<actor_t> actor = cockpit.owner != nullptr ? cockpit.owner->find_actor(unit) : nullptr;
        if (actor && actor->footer_node)
            actor->footer_node->set_mark(kLowTpMark, tp_is_low(tp));
    });
}

hud_command_t make_change_dp_callback(interface_t& facade, std::int32_t dp, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        // The value is kept in the cockpit even when no DP panel is alive; the panel is only a
        // weak reference.
        cockpit.dp_value = dp;
        if (const std::shared_ptr<dp_drawer_t> panel = cockpit.dp_drawer.lock())
            panel->set_dp(dp, immediate);
    });
}

hud_command_t make_add_valet_callback(interface_t& facade, std::int32_t unit, std::int32_t actor_id,
                                      std::int32_t level, double hp, double maximum, valet_order_t order,
                                      bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        // The panel is added under its actor id first and then linked to the unit; the link relies
        // on that earlier step.
        cockpit.add_valet_drawer(actor_id, level, immediate, hp, maximum);
        // Captured values are const inside this lambda, so the link is given a local copy of the
        // id.
        std::int32_t linked = actor_id;
        cockpit.link_valet_drawer(unit, order, linked, immediate);
    });
}

hud_command_t make_valet_relocation_callback(interface_t& facade, bool relocate, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        if (relocate)
            cockpit.relocate_valets(immediate);
        // The slot is read after relocate_valets has returned, so whatever relocater it holds by
        // then is ended and cannot lay the valets out a second time. With relocate false the
        // command only cancels a pending one.
        if (const std::shared_ptr<valet_relocater_t> running = cockpit.relocater.lock())
            running->suicide();
        // The slot is a weak reference, so clearing it destroys nothing; it just stops later code
        // from finding the ended relocater.
        cockpit.relocater.reset();
    });
}

hud_command_t make_valet_hp_callback(interface_t& facade, std::int32_t unit, double hp, double maximum,
                                     bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        set_valet_hp(cockpit.find_valet_drawer_by_unit(unit), hp, maximum, immediate);
    });
}

// For callers that know the valet by its actor id instead of its unit; from the lookup on it works
// like the version by unit.
hud_command_t make_valet_hp_by_actor_callback(interface_t& facade, std::int32_t actor_id, double hp,
                                              double maximum, bool immediate)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        set_valet_hp(cockpit.find_valet_drawer_by_actor(actor_id), hp, maximum, immediate);
    });
}

hud_command_t make_level_up_callback(interface_t& facade, std::int32_t unit, std::int32_t level)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        set_valet_level(cockpit.find_valet_drawer_by_unit(unit), level);
    });
}

hud_command_t make_valet_level_by_actor_callback(interface_t& facade, std::int32_t actor_id, std::int32_t level)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) {
        set_valet_level(cockpit.find_valet_drawer_by_actor(actor_id), level);
    });
}

// The lambda holds its own shared copy of the token, so the token cannot expire before the command
// has run. show_caption takes it as a weak reference, so once the command is gone the caption
// lasts only while someone else holds the token.
hud_command_t make_show_caption_callback(interface_t& facade, basic_string_t<char16_t> text,
                                         std::shared_ptr<const void> token, std::int32_t band)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.show_caption(text, {}, token, band); });
}

// The version with two texts goes to band 1, the wide one.
hud_command_t make_show_caption_callback(interface_t& facade, basic_string_t<char16_t> first,
                                         basic_string_t<char16_t> second, std::shared_ptr<const void> token)
{
    return cockpit_command(facade, [=](cockpit_t& cockpit) { cockpit.show_caption(first, second, token, 1); });
}

}  // namespace rothmel::Interface
