/*
 * Takes living units out of the battle and queues what shows them going. Inside a skill use, a
 * dismissal works on the unit's record in the running order and marks it there as taken back.
 * Between uses, companions and enemies share the first half of leaving, which sets HP to zero,
 * erases the unit and queues line and effect; they differ in how the hide is made. Units are
 * erased before their orders play, so callers must hold a shared reference while the functions
 * still use them.
 */
#include "battle/logic/actions/valet_leaves.h"

#include "battle/battle_system.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/valet_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/unit/death_core.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_falls.h"
#include "battle/unit/unit_messages.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kValetLeavesLine = 233;
constexpr std::int32_t kEnemyLeavesLine = 234;
constexpr std::int32_t kLeaveEffect = 31;
constexpr std::int32_t kLeaveHide = 3;
constexpr std::int32_t kLeaveReason = 3;

void erase_from_battle(system_t& system, unit::unit_t& unit) { system.hooks.erase_unit.call(unit.serial); }

// The unit's record in the order, appended when it has none.
subject_ref_t subject_for(act::action_t& order, const unit::unit_t& unit)
{
    // Reuses a record the unit already has, so a companion that is also a target of the use does
    // not get a second one and its earlier hit state is respected.
    for (std::size_t i = 0; i < order.targets.size(); ++i)
        if (order.targets[i].unit == order_id(unit))
            return {order, i};
    return append_subject(order, unit);
}

void dismiss_valet(system_t& system, act::action_t& order, unit::unit_t& valet, bool quiet)
{
    const subject_ref_t subject = subject_for(order, valet);
    if (hit_state(*subject) == kNotAffected)
        return;
    // A missed record becomes a hit, since the companion leaves in spite of the miss; only a
    // record marked not affected stops the dismissal.
    if (hit_state(*subject) == kMissed)
        hit_state(*subject) = kHit;
    // The hold is undone before the unit is erased and its HP set to zero, while it still takes
    // part in the battle.
    if (unit::link_state(valet) != 0)
        remove_chain_condition(order, &valet, 1, 0);
    touch_condition_record(valet);
    // No hide order is made here, unlike in the leavings between uses; the mark in the record
    // carries the departure.
    subject->down_later = kTakenBack;
    erase_from_battle(system, valet);
    lift_passive_134_condition(valet);
    valet.set_stored_hp(0.0, false);
    if (valet.owner != nullptr)
        erase_from_battle(*valet.owner, valet);
    if (!quiet) {
        log_text_t line = unit::shared_text(unit::unit_log_message(kValetLeavesLine, valet));
        show_log_push_2(order, line);
    }
    unit::refresh_unit_and_link_in_action(order, valet);
}

// What both leavings share before their hide: out of the battle, the hold let go, the line and
// the leaving effect.
void leave_battle(act::order_list_t& orders, unit::unit_t& unit, unit::unit_t* other, std::int32_t line)
{
    // HP is zero before the refresh and before the callers' fall or death processing, so these
    // already meet a unit without HP.
    unit.set_stored_hp(0.0, false);
    if (unit.owner != nullptr)
        erase_from_battle(*unit.owner, unit);
    unit::refresh_unit_and_link(orders, unit, &other);
    std::unique_ptr<act::log_t> said = unit::make_unit_log(unit, unit::shared_text(unit::unit_log_message(line, unit)));
    orders.push_back(unique_to_shared(said));
    orders.push_back(std::shared_ptr<act::order_t>(make_singly_od(unit.serial, kLeaveEffect, order_id(unit), unit.area(), 0.0)));
}

}  // namespace

void dismiss_valets(system_t& system, act::action_t& order, const std::vector<std::shared_ptr<unit::unit_t>>& valets,
                    bool quiet)
{
    // The shared pointers in the list keep each companion alive through its dismissal, although it
    // is erased from the battle midway.
    for (const std::shared_ptr<unit::unit_t>& valet : valets)
        if (valet != nullptr)
            dismiss_valet(system, order, *valet, quiet);
}

bool valet_leaves(act::order_list_t& orders, unit::unit_t& unit, unit::unit_t* other)
{
    // Erasing may drop the last other reference to the unit, and `unit` is still used for the hide
    // and its owner afterwards; this one keeps it alive until the return.
    const std::shared_ptr<unit::unit_t> kept = unit.shared_unit();
    lift_passive_134_condition(unit);
    leave_battle(orders, unit, other, kValetLeavesLine);
    // A companion's hide is its fall, which leaves the successor request of one with passive 134.
    if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit))
        unit::valet_fall_orders(orders, *valet, other, kLeaveHide);
    else
        orders.push_back(unit::make_dead_to_hide(unit, true, kLeaveHide));
    // Queued after the hide. The owner is asked again here because a unit without one can still
    // leave.
    if (unit.owner != nullptr)
        unit::push_show_dark(*unit.owner, orders, other, false);
    return true;
}

bool enemy_leaves(act::order_list_t& orders, unit::unit_t& unit, unit::unit_t* other)
{
    const std::shared_ptr<unit::unit_t> kept = unit.shared_unit();
    leave_battle(orders, unit, other, kEnemyLeavesLine);
    // An enemy goes through the full death processing with its own leaving reason, where a
    // companion gets only its fall or a hide. It runs after the shared part, so the line and the
    // leaving effect stand in the list first.
    unit::process_unit_death(orders, nullptr, unit, kLeaveReason, other, kLeaveHide, true);
    if (unit.owner != nullptr)
        unit::push_show_dark(*unit.owner, orders, other, false);
    return true;
}

void release_units(act::order_list_t& orders, const std::vector<std::shared_ptr<unit::unit_t>>& units,
                   unit::unit_t* other)
{
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        if (unit == nullptr)
            continue;
        // Let go before the unit leaves, because `valet_leaves` erases it from the battle. Units
        // are handled one after another, so the orders of one are complete before those of the
        // next begin.
        if (unit::link_state(*unit) != 0)
            unit::release_chain_condition(orders, &other, *unit);
        valet_leaves(orders, *unit, other);
    }
}

}  // namespace rothmel::battle::logic
