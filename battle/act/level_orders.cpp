/*
 * Shows HP changes, level changes and an actor's new look. The HP orders and the actor change set
 * out from the original start, so they run beside later work. The level change instead hands back
 * the end of its chain, so later work waits for its panels, camera visit and effect.
 */
#include "battle/act/level_orders.h"

#include <limits>

#include "battle/act/queue_point.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {

namespace {

// NaN stands for no lift given to the camera dash; being NaN, it can't be found with an equality
// test.
constexpr float kNoLift = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kTransformEffects[] = {40, 41, 42, 43};

}  // namespace

void pop_hp_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    const auto amount = static_cast<double>(hp_change_amount(hp));
    delayed_start(facade, start, delay)->push(facade.pop_number(cells, target, amount, flag));
    out = start_node(start);
}

void change_hp_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Panel, footer and number all hang off this one node, so they start together once the delay
    // is over.
    const start_t at = delayed_start(facade, start, delay);
    if (player)
        at->push(Interface::make_player_hp_callback(facade, hp.after, hp.max_hp, false));
    else if (valet)
        at->push(Interface::make_valet_hp_callback(facade, target, hp.after, hp.max_hp, false));
    at->push(facade.footer_hp(target, hp.max_hp, hp.after, footer_flag));
    const std::int64_t amount = hp_change_amount(hp);
    // Truncation can make a small change 0, such as 10.9 to 10.2, and then no number pops.
    if (pop && amount != 0)
        at->push(facade.pop_number(cells, target, static_cast<double>(amount), hp.delta < 0.0));
    out = start_node(start);
}

// Extends chain in place and returns true only if the camera was moved. Units with a panel get no
// visit, whatever focus says.
bool change_lv_t::queue_panel_or_visit(Interface::interface_t& facade, start_t& chain) const
{
    if (player || valet) {
        // Kept so that the flash starts beside the panel changes, not after them.
        const start_t before = chain;
        if (player) {
            chain = chain->push(Interface::make_player_level_callback(facade, level));
            chain = chain->push(Interface::make_player_hp_callback(facade, to, max, false));
        } else {
            chain = chain->push(Interface::make_level_up_callback(facade, target, level));
            chain = chain->push(Interface::make_valet_hp_callback(facade, target, to, max, false));
        }
        if (pops > 0)
            before->push(facade.level_flash(cells, target, pop_flag));
        return false;
    }
    if (focus == 0)
        return false;
    // Following has to end first, or it would compete with the dash for the camera.
    chain = chain->push(facade.end_follow());
    chain = chain->push(facade.dash_to_rect(cells, kNoLift));
    chain = chain->push(facade.wait_time(0.5));
    return true;
}

void change_lv_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start_t chain = start;
    const bool camera_moved = queue_panel_or_visit(facade, chain);
    // The footer isn't taken into chain, so the effect below starts beside it.
    chain->push(facade.footer_hp(target, max, to, footer_flag));
    if (focus != 0) {
        chain = chain->push(facade.singly(81, cells, target, cells));
        chain = chain->push(facade.wait_time(0.75));
    }
    // A focus of -1 still gets the visit and the effect, but the camera follows nobody afterwards.
    if (camera_moved && focus != -1)
        chain = chain->push(facade.follow(focus));
    out = start_node(chain);
}

driver::node_ptr footer_command(Interface::interface_t& facade, std::int32_t unit, const std::u16string& footer,
                                double hp, double max_hp, std::int32_t footer_flag)
{
    // An empty text selects the HP gauge.
    if (footer.empty())
        return facade.footer_hp(unit, max_hp, hp, footer_flag);
    return facade.footer(unit, footer);
}

void modify_actor_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Set before either path is chosen, so later work waits for neither the effects nor the
    // pauses.
    out = start_node(start);
    driver::node_ptr modify = facade.modify_actor(actor_unit, race, dress_a, dress_b, dress_value);
    // The plain path skips effects, sound and pauses. Quick overrides the busy test but not
    // no_show. Busy is judged when the body runs, not when the queued change plays.
    if (no_show || (!quick && facade.is_actor_busy(actor_unit))) {
        start->push(std::move(modify))->push(footer_command(facade, actor_unit, footer, to, max, footer_flag));
        return;
    }
    // The smallest positive double keeps the same chain with practically no pause, while the time
    // stays above zero.
    const double pause = instant ? std::numeric_limits<double>::min() : 0.5;
    start_t chain = start;
    // Moving chain along queues the four effects one behind another, and the sound comes after the
    // last.
    for (const std::int32_t effect : kTransformEffects)
        chain = chain->push(facade.singly(effect, cells, actor_unit, cells));
    chain->push(facade.se(u"sc112", 1.0f))
        ->push(facade.wait_time(pause))
        ->push(std::move(modify))
        ->push(footer_command(facade, actor_unit, footer, to, max, footer_flag))
        ->push(facade.wait_time(pause));
}

}  // namespace rothmel::battle::act
