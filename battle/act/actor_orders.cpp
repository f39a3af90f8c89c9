/*
 * Turns each order into facade commands pushed on its start node, and reports through out the node
 * that later work continues from. Most bodies answer with start_node(start), so their fades,
 * sounds and motions play alongside whatever comes next; ending a hug and setting the markers
 * answer with their last command instead, which makes later work wait. Fades hold only while their
 * token lives, so an order that makes its own token must also give it to something that outlasts
 * the body. The fade helpers and some command builders also serve the suborders of an action, so a
 * change to them reaches both.
 */
#include "battle/act/actor_orders.h"

#include "battle/act/queue_point.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/unit_effects.h"

namespace rothmel::battle::act {

// The flag wins over the seconds: 0.5 with the flag set is instant. Zero seconds without the flag
// is still a duration of 0.0, not the instant timing.
Interface::fade_timing_t fade_by_flag(double seconds, bool at_once)
{
    return at_once ? Interface::fade_timing_t::instant() : Interface::fade_timing_t::duration(seconds);
}

Interface::fade_timing_t return_by_flag(bool at_once)
{
    return at_once ? Interface::fade_timing_t::instant() : Interface::fade_timing_t::unset();
}

// The three commands are chained, so the actor already stands on its cell and faces the right way
// when the partner is let go. Handing back the last one lets a caller wait for the whole sequence.
driver::node_ptr push_end_hug(Interface::interface_t& facade, const start_t& start, std::int32_t unit,
                              std::int32_t cell_x, std::int32_t cell_z, std::int32_t direction)
{
    return start->push(facade.place(unit, {cell_x, cell_z}))
        ->push(facade.turn(unit, static_cast<std::uint32_t>(direction), false, false))
        ->push(facade.end_hug(unit));
}

driver::node_ptr actor_condition_command(Interface::interface_t& facade, std::int32_t unit,
                                         std::vector<std::int32_t> icons,
                                         std::vector<Interface::condition_aura_entry_t> extra)
{
    // The lists are moved into the callback, which therefore owns them and does not reach back
    // into the order or suborder that supplied them.
    return Interface::make_actor_callback(&facade.implement(), unit,
                                          [icons = std::move(icons), extra = std::move(extra)](Interface::actor_t& actor) {
                                              actor.set_conditions(icons, extra);
                                          });
}

driver::node_ptr change_aura_command(Interface::interface_t& facade, std::int32_t unit,
                                     const Interface::condition_aura_entry_t& aura, bool on)
{
    return Interface::make_actor_callback(&facade.implement(), unit,
                                          [aura, on](Interface::actor_t& actor) { actor.set_condition_aura(aura, on); });
}

void hide_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.hide(actor_unit, token, fade_by_flag(seconds, at_once), return_by_flag(back_at_once), value, 0.0));
    out = start_node(start);
}

void show_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // A show has no seconds of its own, so both directions take either the instant or the unset
    // timing.
    start->push(facade.show(actor_unit, token, return_by_flag(at_once), return_by_flag(back_at_once), value));
    out = start_node(start);
}

void hides_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    for (const hide_entry_t& entry : entries) {
        // With its token gone nothing would hold this fade, so the entry is passed over while the
        // others still play.
        if (entry.token.expired())
            continue;
        start->push(facade.hide(entry.unit, entry.token, fade_by_flag(entry.seconds, flag),
                                Interface::fade_timing_t::unset(), 0, 0.0));
    }
    out = start_node(start);
}

void end_hug_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    out = push_end_hug(facade, start, target, cell_x, cell_z, direction);
}

void flash_unit_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(Interface::make_singly_callback(&facade.implement(), 25, target));
    out = start_node(start);
}

void set_passive_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.set_passive(target, passive, on, restart));
    out = start_node(start);
}

void dead_anime_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    const auto token = std::make_shared<std::int32_t>(0);
    // The token is made here, so keep_with_actor is what ties the motion to the actor's life.
    delayed_start(facade, start, delay)
        ->push(facade.motion(target, 7, token, nullptr, false))
        ->push(facade.keep_with_actor(target, token));
    // The answer is the start and not the delayed node, so later work does not wait out the delay.
    out = start_node(start);
}

void change_face_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.change_face(target, face));
    out = start_node(start);
}

void singly_od::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    delayed_start(facade, start, delay)->push(facade.singly(id, cells, actor_unit, cells2));
    out = start_node(start);
}

void se_speak_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Sound and voices both hang on the start node, so neither waits for the other; with both
    // empty the order adds no command.
    if (!sound.empty())
        start->push(facade.se(sound, 1.0f));
    if (!voices.empty())
        start->push(facade.speak(std::make_shared<const std::vector<Interface::voice_request_t>>(voices), {}));
    out = start_node(start);
}

void actor_condition_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(actor_condition_command(facade, target, icons, extra));
    out = start_node(start);
}

void change_aura_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(change_aura_command(facade, target, aura, on));
    out = start_node(start);
}

void marker_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    out = start->push(facade.marker(units));
}

void footer_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.footer(target, footer));
    out = start_node(start);
}

void speak_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // A null speech pushes nothing, and the order still answers with its start node so the queue
    // goes on.
    if (speech)
        start->push(facade.speak(speech, {}));
    out = start_node(start);
}

void del_unit_actor_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Set before the branch because the path without a fade returns early.
    out = start_node(start);
    // Written as a negation so that zero, a negative value and NaN all erase without a fade.
    if (!(fade > 0.0)) {
        start->push(facade.erase_actor(target));
        return;
    }
    auto token = std::make_shared<std::int32_t>(0);
    // With a fade of 0.5 the actor fades for 0.5 seconds, is erased, and only then does the
    // callback give up the token; dropping it sooner would end the hide and let the actor show
    // again. The chain is evaluated left to right, so hide has received the token before the last
    // call moves it away.
    start->push(facade.hide(target, token, Interface::fade_timing_t::duration(fade), Interface::fade_timing_t::unset(), 0, 0.0))
        ->push(facade.wait_time(fade))
        ->push(facade.erase_actor(target))
        ->push(facade.callback(std::move(token)));
}

}  // namespace rothmel::battle::act
