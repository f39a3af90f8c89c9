/*
 * Connects the condition change logic to its two outputs. One binder turns each reported change
 * into orders on an order list, the other into suborders of an action; both wrap a shared sink
 * object in callbacks. The short overloads further down forward to longer ones and add the
 * matching binder, and change_passives removes entries first and then reports the difference
 * through apply_condition. The callbacks are passed by position, so both binders must list them in
 * the same order.
 */
#include "battle/unit/condition_bindings.h"

#include <memory>

#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_change_orders.h"
#include "battle/unit/unit_change_suborders.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::unit {

hook_t<bool(act::order_list_t&, unit_t&)> doom_death_hook{"doom_death"};

namespace {

// Gathers the loose callback arguments into the one value both sinks take. The side scale comes
// before the size scale here, the reverse of appearance_t; both are floats, so swapping them would
// compile without complaint.
form_change_t form_of(std::int32_t shape, float side_scale, float size_scale, bool scaled, bool quiet,
                      std::int32_t marker, const act::footer_value_t& footer)
{
    return {shape, side_scale, size_scale, scaled, quiet, marker, footer};
}

// Only companions and enemies die of their doom; the player's end is the turn's business.
bool doom_death(act::order_list_t& orders, unit_t& unit)
{
    // The cast also accepts types derived from npc_unit_t. For other units the answer is false and
    // the hook is not asked.
    if (dynamic_cast<npc_unit_t*>(&unit) == nullptr)
        return false;
    return doom_death_hook.call_or(false, orders, unit);
}

}  // namespace

condition_callbacks_t bind_to_order_list(act::order_list_t& orders, unit_t& unit, unit_t* const* other)
{
    // Shared by the nine reports, which live only as long as the change.
    const auto sink = std::make_shared<unit_change_orders_t>(orders, unit, other);
    // Each lambda that reports a change holds its own share of the sink, which lives until the
    // last of them is gone. The order list and the unit are captured by reference in the doom
    // callback, so both must outlive the returned callbacks.
    return condition_callbacks_t(
        [&orders, &unit] { return doom_death(orders, unit); },
        [sink](std::int32_t shape, float side, float size, bool scaled, bool quiet, std::int32_t marker,
               const act::footer_value_t& footer) {
            sink->emit_marker_orders(form_of(shape, side, size, scaled, quiet, marker, footer));
        },
        [sink](bool on) { sink->emit_aura_order(on); },
        [sink](bool present) { sink->emit_sight_refresh(present); },
        [sink](const level_change_t& result, const basic_string_t<char16_t>& text) {
            sink->emit_level_orders(result, text);
        },
        [sink](unit_t& partner, bool released) { sink->emit_hold_orders(partner, released); },
        [sink](std::int32_t face) { sink->emit_face_order(face); },
        [sink](std::int32_t kind, bool on) { sink->emit_passive_order(kind, on); },
        [sink](const basic_string_t<char16_t>& text, std::int32_t timing, bool flag) {
            sink->emit_log_order(text, timing, flag);
        });
}

condition_callbacks_t bind_to_act_record(act::action_t& action, unit_t& unit, std::int32_t default_timing)
{
    const auto sink = std::make_shared<unit_change_suborders_t>(action, unit, default_timing);
    // In this binding the doom callback answers false for every unit, so doom_death_hook is not
    // reached from here.
    return condition_callbacks_t(
        [] { return false; },
        [sink](std::int32_t shape, float side, float size, bool scaled, bool quiet, std::int32_t marker,
               const act::footer_value_t& footer) {
            sink->push_marker_sos(form_of(shape, side, size, scaled, quiet, marker, footer));
        },
        [sink](bool on) { sink->push_aura_so(on); },
        [sink](bool present) { sink->queue_sight_refresh(present); },
        [sink](const level_change_t& result, const basic_string_t<char16_t>& text) {
            sink->push_levelup_so(result, text);
        },
        [sink](unit_t& partner, bool released) { sink->push_hold_sos(partner, released); },
        [sink](std::int32_t face) { sink->push_face_so(face); },
        [sink](std::int32_t kind, bool on) { sink->push_passive_so(kind, on); },
        [sink](const basic_string_t<char16_t>& text, std::int32_t timing, bool flag) {
            sink->push_condition_log_so(text, timing, flag);
        });
}

void unit_state_changes(act::order_list_t& orders, unit_t& unit, const condition_ids_t& before,
                        const condition_ids_t& after, const silent_ids_t& silent, unit_t* const* other,
                        std::uint8_t variant)
{
    // The binder as an extra argument selects the longer overload; without it this function would
    // call itself endlessly.
    unit_state_changes(orders, unit, before, after, silent, other, variant, bind_to_order_list);
}

void apply_condition(act::action_t& action, unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                     const silent_ids_t& silent, std::uint8_t variant, std::int32_t default_timing)
{
    apply_condition(action, unit, before, after, silent, variant, default_timing, bind_to_act_record);
}

bool change_passives(act::action_t& action, unit_t& unit, const passive_list_t& entries, const silent_ids_t& silent,
                     std::uint8_t variant, std::int32_t default_timing)
{
    // The entries are gone from the unit after this call, so the state before survives only in
    // change.before.
    const entries_change_t change = remove_entries(unit, entries);
    // When nothing was removed, no suborder is pushed and the caller gets false.
    if (!change.changed)
        return false;
    // entry_sources is read after the removal and so supplies the list after the change. Reading
    // it before remove_entries would make both lists describe the same state, and no difference
    // would be reported.
    apply_condition(action, unit, change.before, entry_sources(unit), silent, variant, default_timing);
    return true;
}

}  // namespace rothmel::battle::unit
