/*
 * Pushes the actor changes that belong to an action onto its free track, at times read from the
 * motion clock; most land at anchor_400, and flags move some to the start or to anchor_800. Unlike
 * the queued orders, these bodies return no node, so their timing comes from the clock and from
 * how commands are chained. Hides depend on a token, which is given to a closing callback, tied to
 * the actor, or left to its outside owner. Adding an actor takes the longest path: the entrance is
 * chosen first, and the hide, footer and conditions are then pushed on the node where the actor
 * was built. Several bodies move their members into the commands, so they can be played only once.
 */
#include "battle/act/actor_suborders.h"

#include <algorithm>
#include <limits>

#include "battle/act/add_unit_actor.h"
#include "battle/act/level_orders.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kDropInEffect = 41;
constexpr float kDropInHeight = 10.0f;
constexpr double kDropInSpeed = 1.0;
// Seconds between the start of the summoning effect and the actor's appearance.
constexpr double kSummonLead = 0.2;
constexpr double kDelayedShow = 1.0;
constexpr std::int32_t kEntryMotionFace = 5;
constexpr std::int32_t kBehindOthers = -1;  // the fade layer's priority of the suborders' own hides
constexpr double kIgniteSoundDelay = 0.1;

// Called for entries 2 and 3 only, so 3 is the one that gets 32.
std::int32_t summoning_effect(std::int32_t entry) { return entry == 2 ? 35 : 32; }

// Hides the actor at once, bound to the token; it shows again at its own pace.
driver::node_ptr hide_at_once(Interface::interface_t& facade, std::int32_t unit, std::weak_ptr<const void> token)
{
    // The weak pointer leaves the token's life to the caller. With priority -1 this hide gives way
    // to a show of priority 0.
    return facade.hide(unit, std::move(token), fade_by_flag(0.0, true), return_by_flag(false), kBehindOthers, 0.0);
}

}  // namespace

// Returns the node where the actor was built, not the end of the entrance, so that the caller's
// footer and conditions need not wait for a descent or a delay to finish.
start_t add_actor_t::queue_entrance(Interface::interface_t& facade, const driver::node_ptr& at, unit::unit_t& battle_unit)
{
    const auto id = static_cast<std::int32_t>(battle_unit.serial);
    const stratum::both_edge_t cells = battle_unit.area();
    const auto add = [&](const start_t& where) { return actor_entry_command.call_or(where, facade, where, battle_unit); };
    switch (entry) {
    case 1: {
        const start_t built = add(at);
        // Chained so that the actor is raised before it sinks and the effect on its cells comes
        // after the descent.
        built->push(facade.set_height(actor_unit, kDropInHeight))
            ->push(facade.release_list(std::move(keep)))
            ->push(facade.subside(actor_unit, kDropInSpeed))
            ->push(facade.singly(kDropInEffect, cells, id, cells));
        return built;
    }
    case 2:
    case 3:
        at->push(facade.singly(summoning_effect(entry), cells, id, cells))->push(facade.release_list(std::move(keep)));
        // The wait hangs on the anchor's node beside the effect, so the effect's length does not
        // matter: with anchor_400 at 1.0 the actor is added at 1.2.
        return add(at->push(facade.wait_time(kSummonLead)));
    case 5: {
        const start_t built = add(at);
        // Pushed on the built node because the motion needs the actor to exist.
        built->push(facade.play_motion(actor_unit, "ENTRY", kEntryMotionFace, true, 0.0, nullptr));
        return built;
    }
    case 4: {
        at->push(facade.release_list(std::move(keep)));
        const start_t built = add(at);
        // The actor is built hidden, and the callback behind the wait holds the token: built at
        // 2.0, it starts to show at 3.0. Without that holder the token would die with this block
        // and the hide would end early.
        auto shown_with = std::make_shared<std::int32_t>(0);
        built->push(hide_at_once(facade, actor_unit, shown_with));
        built->push(facade.wait_time(kDelayedShow))->push(facade.callback(std::move(shown_with)));
        return built;
    }
    default:
        at->push(facade.release_list(std::move(keep)));
        return add(at);
    }
}

void add_actor_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    run_at_captured_place([&](unit::unit_t& battle_unit) {
        const start_t built = queue_entrance(facade, timelines.free.at(clock.anchor_400), battle_unit);
        // An unset or expired token means nobody asks for the new actor to be hidden. A live one
        // adds its own hide, which lasts as long as its owner keeps it, whatever the entrance
        // does.
        if (!hide_token.expired())
            built->push(hide_at_once(facade, actor_unit, hide_token));
        built->push(facade.footer_hp(actor_unit, max_hp, hp, 0))
            ->push(actor_condition_command(facade, actor_unit, std::move(icons), std::move(extra)));
    });
}

void erase_actor_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const driver::node_ptr at = timelines.free.at(late ? clock.anchor_800 : clock.anchor_400);
    // Zero, a negative delay and NaN all take the direct erase.
    if (!(delay > 0.0)) {
        at->push(facade.erase_actor(unit));
        return;
    }
    auto hidden_with = std::make_shared<std::int32_t>(0);
    // The token is held by the callback after the erase, so the hide cannot lapse during the delay
    // and bring the actor back for a moment.
    at->push(facade.hide(unit, hidden_with, fade_by_flag(0.0, false), return_by_flag(false), kBehindOthers, 0.0))
        ->push(facade.wait_time(delay))
        ->push(facade.erase_actor(unit))
        ->push(facade.callback(std::move(hidden_with)));
}

void erase_actors_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // What was held is released first, even when there are no units. Each unit then gets its own
    // chain from this node, so the units vanish together and each is erased after its own vanish.
    const driver::node_ptr released =
        timelines.free.at(late ? clock.anchor_800 : clock.anchor_400)->push(facade.callback(std::move(held)));
    for (const std::int32_t unit : units)
        released->push(facade.vanish(unit, burst))->push(facade.erase_actor(unit));
}

void hide_actor_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const driver::node_ptr at = timelines.free.at(clock.anchor_400);
    if (lasting) {
        // A lasting hide replaces the given token with a fresh one kept with the actor, so it
        // holds until the actor goes. Otherwise the hide ends when the owner of the given token
        // lets it go.
        token = std::make_shared<std::int32_t>(0);
        at->push(facade.keep_with_actor(unit, token));
    }
    at->push(facade.hide(unit, std::weak_ptr<const void>(token), fade_by_flag(0.0, flag_a), return_by_flag(flag_b),
                         kBehindOthers, 0.0));
}

void shows_so<0>::queue_entry(Interface::interface_t& facade, const driver::node_ptr& node, show_entry_t& entry)
{
    // The entry's token is moved into the command, which leaves the entry spent.
    node->push(facade.show(entry.unit, std::move(entry.token), return_by_flag(flag_a), return_by_flag(flag_b), value));
}

void hides_so<0>::queue_entry(Interface::interface_t& facade, const driver::node_ptr& node, hide_entry_t& entry)
{
    node->push(facade.hide(entry.unit, entry.token, fade_by_flag(entry.seconds, flag_a), return_by_flag(flag_b), value, 0.0));
}

void modify_actor_s::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // The footer is chained behind the change, so it is set on the actor as modified.
    timelines.free.at(at_start ? 0.0 : clock.anchor_400)
        ->push(facade.modify_actor(unit, race, dress_a, dress_b, dress_value))
        ->push(footer_command(facade, unit, footer, hp, max_hp, footer_flag));
}

void begin_hug_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    // An anchor before the start of the track is raised to 0.0: -0.3 becomes 0.0, while 0.4 stays.
    timelines.free.at(std::max(clock.anchor_400, 0.0))->push(facade.begin_hug(unit, partner, flag));
}

void end_hug_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    push_end_hug(facade, timelines.free.at(clock.anchor_400), unit, cell_x, cell_z, direction);
}

void ignite_actor_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const driver::node_ptr at = timelines.free.at(clock.anchor_400);
    at->push(facade.ignite(unit, lit, false));
    // Putting the flame out is silent. The sound's wait of 0.1 counts from the anchor's node, not
    // from the end of the ignite command.
    if (lit && with_sound)
        at->push(facade.wait_time(kIgniteSoundDelay))->push(facade.se(u"sb050", 1.0f));
}

void dash_actor_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    driver::node_ptr at = timelines.free.at(clock.anchor_end);
    // With a dash, the node moves on to the end of the dash, so the turn and the placement follow
    // it; otherwise they come right at anchor_end. The closing placement puts the actor on the
    // same cell either way.
    if (dash)
        at = at->push(facade.end_follow())
                 ->push(facade.dash_to_cell(static_cast<float>(cell_x), static_cast<float>(cell_z),
                                            std::numeric_limits<float>::quiet_NaN()));
    at->push(facade.turn(unit, static_cast<std::uint32_t>(direction), false, false))
        ->push(facade.place(unit, {cell_x, cell_z}));
}

}  // namespace rothmel::battle::act
