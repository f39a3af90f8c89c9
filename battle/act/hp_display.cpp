/*
 * Works out the number to show for an HP change and queues its display. play_hp_change pushes the
 * panel and footer changes and the first number side by side on the track, with hp_change_amount
 * supplying the figure. An extra amount is split off and popped as a second number a little later.
 */
#include "battle/act/hp_display.h"

#include <algorithm>
#include <cmath>

#include "base/stored_values.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {
namespace {

constexpr double kExtraDelay = 0.4;

void push_panel_change(Interface::interface_t& facade, const driver::node_ptr& track, std::int32_t unit,
                       std::uint8_t panels, const hp_ex& change)
{
    // The player panel wins if both flags are set; with neither, the footer alone shows the HP.
    if (panels & kPlayerPanel)
        track->push(Interface::make_player_hp_callback(facade, change.after, change.max_hp, false));
    else if (panels & kValetPanel)
        track->push(Interface::make_valet_hp_callback(facade, unit, change.after, change.max_hp, false));
}

}  // namespace

std::int64_t hp_change_amount(const hp_ex& change)
{
    const std::int64_t b = truncate_to_int32(change.before);
    const std::int64_t a = truncate_to_int32(change.after);
    const std::int64_t m = truncate_to_int32(change.max_hp);
    const std::int64_t d = truncate_to_int32(change.delta);
    // The sign comes from the untruncated delta, so -0.4 is still a loss although d is 0. A NaN
    // delta is neither loss nor gain and ends at a - b.
    const bool loss = change.delta < 0.0;
    const bool gain = change.delta > 0.0;
    // Forced changes ignore after: with before 30, a delta of -50 shows -50, and a delta of -10
    // shows -30.
    if (change.forced && loss)
        return std::min(d, -b);
    if (change.forced && gain)
        return std::max(d, m - b);
    // A surviving unit shows its real loss. At 0 HP overkill counts: before 30, delta -50 shows
    // -50.
    if (loss)
        return a > 0 ? a - b : std::min(d, -b);
    // Overheal counts in the same way: before 90, maximum 100, delta 30 shows 30 rather than 10.
    if (gain && m <= a)
        return std::max(d, m - b);
    return a - b;
}

driver::node_ptr play_hp_change(Interface::interface_t& facade, driver::node_ptr& track, std::int32_t unit,
                                std::uint8_t panels, const stratum::both_edge_t& cells,
                                const stratum::both_edge_t& cells2, const hp_ex* change, std::int32_t style,
                                double extra)
{
    if (change) {
        push_panel_change(facade, track, unit, panels, *change);
        track->push(facade.footer_hp(unit, change->max_hp, change->after, change->footer_flag));
        double shown = static_cast<double>(hp_change_amount(*change));
        bool first_number = true;
        // The extra is part of the change, so it is taken out first: a change of 30 with extra 10
        // pops 20, then 10. If nothing is left, the first number is dropped; without an extra even
        // a 0 pops.
        if (extra > 0.0) {
            shown -= extra;
            first_number = std::fabs(shown) >= 0.5;
        }
        if (first_number)
            track = track->push(facade.pop_number_between(cells, cells2, unit, shown, style != 0));
    }
    // This branch hangs off track without moving it, so the returned node doesn't wait for the
    // second number.
    if (extra > 0.0)
        track->push(facade.wait_time(kExtraDelay))->push(facade.pop_number_between(cells, cells2, unit, extra, false));
    return track;
}

}  // namespace rothmel::battle::act
