/*
 * Applies the difference between two condition id lists to a unit and reports what follows from it
 * through the callbacks. Both entry points let a binder build the callbacks and then run
 * condition_change_core, so effects come in the same order for either sink. The core asks which
 * ids began or ended: doom is settled first, then form, sight and level, then the hold, the face
 * and the lines of ended conditions. The helpers read the two lists as given and do not fetch the
 * unit's current conditions, so the caller must hand in lists that match the change.
 */
#include "battle/unit/condition_core.h"

#include <stdexcept>
#include <string>

#include "battle/unit/condition_form.h"
#include "battle/unit/condition_texts.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_level_change.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kDoom = 0x24000028;
constexpr std::int32_t kBlind = 0x24000006;
constexpr std::int32_t kHolding = 0x24000007;
constexpr std::int32_t kLowered = 0x2400002d;
constexpr std::int32_t kLevelBackText = 245;

bool ended(const condition_ids_t& before, const condition_ids_t& after, std::int32_t id)
{
    return has_condition(before, id) && !has_condition(after, id);
}

bool began(const condition_ids_t& before, const condition_ids_t& after, std::int32_t id)
{
    return !has_condition(before, id) && has_condition(after, id);
}

template <class Function>
void require_set(const Function& function, const char* name)
{
    if (function)
        return;
    // The log line comes before the throw, so the callback's name is on record even if the
    // exception is swallowed higher up.
    log_line_t("battle/unit/condition_core", __LINE__, log_line_t::error)
        << "condition callback " << name << " is empty; the callbacks are not made";
    throw std::invalid_argument(std::string("empty condition callback ") + name);
}

void report_sight(const condition_ids_t& before, const condition_ids_t& after, const condition_callbacks_t& callbacks)
{
    // The state reported is the one after the change: gaining the condition gives true, losing it
    // gives false, and having it in both lists or neither gives no report.
    if (has_condition(before, kBlind) != has_condition(after, kBlind))
        callbacks.on_sight(has_condition(after, kBlind));
}

// Lowering a level lasts as long as its condition; the player's level never took part.
void give_level_back(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                     const condition_callbacks_t& callbacks)
{
    if ((friendly_byte(unit.sides) & kPlayerSide) != 0 || !ended(before, after, kLowered))
        return;
    // The level is really changed here, not just reported, so running the core twice for the same
    // ending would raise it twice.
    const unit_level_change_t change = change_unit_level(unit, +1);
    if (!change.changed)
        return;
    const std::u16string text = put_str(log_message(kLevelBackText), change.message.view());
    callbacks.on_level(change.result, shared_text(text));
}

// The held unit is put down where the hold would have taken it next, near its holder.
void let_go(unit_t& unit, const condition_callbacks_t& callbacks)
{
    const hold_end_t hold = end_hold(unit);
    if (!hold.held)
        return;
    // Without a holder there is nothing to measure the landing from: the held unit keeps its
    // place, but the end of the hold is still reported.
    if (hold.holder) {
        const landing_cell_t landing = find_landing_cell(*hold.held, *hold.holder, hold.next);
        hold.held->move_to(landing.cell);
    }
    callbacks.on_hold(*hold.held, true);
}

void change_hold(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                 const condition_callbacks_t& callbacks)
{
    if (ended(before, after, kHolding)) {
        let_go(unit, callbacks);
        return;
    }
    // The beginning is only reported here; unit.hold must already be set by the time the change is
    // applied, or nothing is told.
    if (!began(before, after, kHolding) || !unit.hold)
        return;
    if (const std::shared_ptr<unit_t> held = held_of(*unit.hold))
        callbacks.on_hold(*held, false);
}

void report_face(const unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                 const condition_callbacks_t& callbacks)
{
    const face_flags_t flags = condition_face_flags(unit, before, after);
    // The face is reported on each run, even when it did not change; passive flags are reported
    // only as listed in flags.changes.
    callbacks.on_face(flags.face);
    for (const passive_flag_change_t& change : flags.changes)
        callbacks.on_passive(change.kind, change.on);
}

void report_ended(const unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                  const silent_ids_t& silent, std::uint8_t variant, const condition_callbacks_t& callbacks)
{
    for (const std::int32_t id : before) {
        // Walking the ids before the change means a new condition gets no line here. With before
        // {0x24000006, 0x24000028}, after {} and nothing silent, the first gives message 39 and
        // the second gives nothing, as the text table has no entry for it.
        if (has_condition(after, id) || silent.contains(id))
            continue;
        const removal_log_t line = removal_log_text(unit, id, variant);
        if (!line.text.empty())
            callbacks.on_log(line.text, line.timing, line.flag);
    }
}

}  // namespace

condition_callbacks_t::condition_callbacks_t(death_t death, marker_t marker, aura_t aura, sight_t sight,
                                             level_t level, hold_t hold, face_t face, passive_t passive, log_t log)
    : on_death(std::move(death)),
      on_marker(std::move(marker)),
      on_aura(std::move(aura)),
      on_sight(std::move(sight)),
      on_level(std::move(level)),
      on_hold(std::move(hold)),
      on_face(std::move(face)),
      on_passive(std::move(passive)),
      on_log(std::move(log))
{
    // The members are tested, not the parameters, because the parameters have been moved from by
    // now.
    require_set(on_death, "on_death");
    require_set(on_marker, "on_marker");
    require_set(on_aura, "on_aura");
    require_set(on_sight, "on_sight");
    require_set(on_level, "on_level");
    require_set(on_hold, "on_hold");
    require_set(on_face, "on_face");
    require_set(on_passive, "on_passive");
    require_set(on_log, "on_log");
}

void condition_change_core(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                           const silent_ids_t& silent, std::uint8_t variant, const condition_callbacks_t& callbacks)
{
    // A doom death may take the unit out of the battle; it must outlive the reports that follow.
    std::shared_ptr<object_t> kept;
    bool removed = false;
    if (ended(before, after, kDoom)) {
        kept = unit.weak_from_this().lock();
        removed = callbacks.on_death();
    }
    // A removed unit gets no new form, sight report or level, but its hold, face and log lines
    // below are still handled. That way a unit it was holding is put down even though the holder
    // has gone.
    if (!removed) {
        change_form(unit, before, after, callbacks);
        report_sight(before, after, callbacks);
        give_level_back(unit, before, after, callbacks);
    }
    change_hold(unit, before, after, callbacks);
    report_face(unit, before, after, callbacks);
    report_ended(unit, before, after, silent, variant, callbacks);
}

void unit_state_changes(act::order_list_t& orders, unit_t& unit, const condition_ids_t& before,
                        const condition_ids_t& after, const silent_ids_t& silent, unit_t* const* other,
                        std::uint8_t variant, const order_list_binder_t& bind)
{
    // Binding comes before any change, so an exception from an empty callback leaves the unit as
    // it was.
    const condition_callbacks_t callbacks = bind(orders, unit, other);
    condition_change_core(unit, before, after, silent, variant, callbacks);
}

void apply_condition(act::action_t& action, unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                     const silent_ids_t& silent, std::uint8_t variant, std::int32_t default_timing,
                     const act_record_binder_t& bind)
{
    const condition_callbacks_t callbacks = bind(action, unit, default_timing);
    condition_change_core(unit, before, after, silent, variant, callbacks);
}

}  // namespace rothmel::battle::unit
