/*
 * Carries one collected HP change through to its end: it stores the new HP, then appends the
 * change order, the pop-ups and, below 1 HP, the presentation of the death. The change record is
 * also written to, since a missing base HP is filled in and the total may be cut to keep a party
 * unit alive. The two wrappers at the end add what follows a death, for a valet or for any unit,
 * and do so only when apply_hp_change reports one.
 */
#include "battle/unit/hp_change_apply.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/stored_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/level_orders.h"
#include "battle/battle_system.h"
#include "battle/support/order_emission.h"
#include "battle/unit/death_core.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/held_release.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/unit_falls.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::unit {

namespace {

constexpr double kPopUpSpacing = 0.25;

std::uint8_t record_byte(const unit_t& unit, std::size_t offset)
{
    // A unit without a table record reads as 0, so each flag tested through this function counts
    // as unset.
    return unit.record != nullptr ? fields::read_at<std::uint8_t>(*unit.record, offset) : 0;
}

bool keeps_friend_alive(const unit_t& unit)
{
    return unit.owner != nullptr && (unit.owner->difficulty_flags() & kDifficultyKeepsPartyAlive) != 0 &&
           friendly_byte(unit.sides) != 0;
}

void append_change_order(act::order_list_t& orders, unit_t& unit, const hp_change_t& record, double from, double to,
                         unit_t* other)
{
    // Read after the new HP has been stored, so the flag describes the unit as the change leaves
    // it.
    const std::int32_t dying = unit.is_dying() ? 1 : 0;
    auto change = std::make_shared<act::change_hp_t>();
    change->target = order_id(unit);
    change->hp = act::hp_ex(from, to, record.base_hp, record.total, dying);
    change->footer_flag = dying;
    change->cells = unit.area();
    change->player = (friendly_byte(unit.sides) & 0x01u) != 0;
    change->valet = (friendly_byte(unit.sides) & 0x02u) != 0;
    change->pop = false;
    change->delay = record.log_delay;
    append_about(orders, std::move(change), unit, other);
}

bool pop_ups_shown(const unit_t& unit)
{
    // A busy actor suppresses the pop-ups only while the unit has at least 1 HP; a fatal change
    // shows its numbers regardless.
    const bool busy = unit.owner != nullptr && unit.owner->actors.is_actor_busy.call_or(false, unit.serial);
    return !(busy && unit.stored_hp() >= 1.0);
}

void append_pop_ups(act::order_list_t& orders, unit_t& unit, const hp_change_t& record, unit_t* other)
{
    // The amounts appear one after another: with a pop delay of 0.5, a log delay of 1.0 and three
    // amounts, they come at 1.5, 1.75 and 2.0.
    double at = record.pop_delay + record.log_delay;
    for (const std::int32_t amount : record.amounts) {
        auto pop = std::make_shared<act::pop_hp_t>();
        pop->target = order_id(unit);
        pop->hp = act::hp_ex(0.0, amount, amount, amount);
        pop->cells = unit.area();
        pop->flag = amount <= 0;
        pop->delay = at;
        append_about(orders, std::move(pop), unit, other);
        at += kPopUpSpacing;
    }
}

std::int32_t death_text_id(const unit_t& unit)
{
    // The friendly side is decided first, so the record's flag chooses between 141 and 106 only
    // for other units.
    if (friendly_byte(unit.sides) != 0)
        return 105;
    return (record_byte(unit, 70) & 0x02u) != 0 ? 141 : 106;
}

void present_death(act::order_list_t& orders, unit_t& unit, const hp_change_t& record, unit_t* other)
{
    // This flag drops the log line alone; the cry, the animation and the enemy hook below do not
    // depend on it.
    if ((record_byte(unit, 69) & 0x40u) == 0)
        orders.push_back(make_unit_log_shared(unit, other, shared_text(unit_log_message(death_text_id(unit), unit))));
    if ((record_byte(unit, 70) & 0x20u) != 0) {
        auto cry = std::make_shared<act::speak_t>();
        cry->speech = std::make_shared<const std::vector<Interface::voice_request_t>>(speech_voices(unit, 16));
        append_about(orders, std::move(cry), unit, other);
    }
    auto anime = std::make_shared<act::dead_anime_t>();
    anime->target = order_id(unit);
    anime->delay = record.log_delay;
    // The wait flag is cleared on the appended order, after append_about has finished with it, so
    // this value is the one that stands.
    act::dead_anime_t& appended = append_about(orders, std::move(anime), unit, other);
    appended.wait_units = false;
    if ((hostile_byte(unit.sides) & 0x02u) != 0)
        present_enemy_death_hook.call(orders, unit, other, record.log_delay);
}

}  // namespace

bool apply_hp_change(act::order_list_t& orders, unit_t& unit, hp_change_t& record, unit_t* other)
{
    // NaN means that the caller gave no base HP. The maximum is written back into the record
    // because the change order reads it from there.
    if (std::isnan(record.base_hp))
        record.base_hp = unit.max_hp();
    const double hp = unit.stored_hp_limited(record.base_hp);
    double after = hp + record.total;
    if (keeps_friend_alive(unit) && after < 1.0) {
        // The total is rewritten to match the HP that is kept: 30.6 HP with a total of -50 gives 1
        // - 30 = -29 and leaves 1 HP. At exactly 1 HP the total becomes 0, so nothing is stored
        // and no change order is sent, but the separate amounts may still pop up.
        record.total = saturating_add(1, -std::int64_t{truncate_to_int32(hp)});
        after = 1.0;
    }
    if (record.total != 0) {
        unit.set_stored_hp_capped(after, true, record.base_hp);
        // A heal stops at the maximum, and so does what its panel and footer show.
        const double shown = record.total > 0 ? std::min(after, std::max(hp, record.base_hp)) : after;
        append_change_order(orders, unit, record, hp, shown, other);
    }
    if (!record.amounts.empty() && pop_ups_shown(unit))
        append_pop_ups(orders, unit, record, other);
    // Less than one whole HP counts as dead, so 0.4 left is a death. The test also runs when the
    // total is 0.
    if (unit.stored_hp() >= 1.0)
        return false;
    // The unit map may hold the last reference; the presentation below still reads the unit.
    const std::shared_ptr<unit_t> keep = unit.shared_unit();
    // The unit leaves the battle before its death is presented, so code called from there no
    // longer finds it among the battle's units.
    if (unit.owner != nullptr)
        unit.owner->remove_unit(unit.serial);
    present_death(orders, unit, record, other);
    return true;
}

namespace {

// Turn code deaths are shown with the default hide value.
constexpr std::int32_t kTurnCodeHideValue = 0;

// Amounts that cancel out, such as 5 and -5, have a total of 0 but still count as a change,
// because their pop-ups must be shown.
bool holds_change(const hp_change_t& record) { return record.total != 0 || !record.amounts.empty(); }

}  // namespace

bool apply_hp_then_npc_death(act::order_list_t& orders, valet_unit_t& valet, hp_change_t& record, unit_t* other)
{
    // An empty record stops here, before the HP is looked at. Otherwise a unit already below 1 HP
    // would be put through its death again by a turn that changed nothing.
    if (!holds_change(record) || !apply_hp_change(orders, valet, record, other))
        return false;
    // The hold's entries go first, from the holder too, so that the fall is settled on units
    // already free of them.
    refresh_unit_and_link(orders, valet, &other);
    valet_fall_orders(orders, valet, other, kTurnCodeHideValue);
    return true;
}

bool apply_hp_then_unit_death(act::order_list_t& orders, unit_t& unit, hp_change_t& record, unit_t* other)
{
    if (!holds_change(record) || !apply_hp_change(orders, unit, record, other))
        return false;
    // The same sequence as for a valet: removal from the battle, release of the hold, then the
    // death itself. The unit reference must stay valid throughout, so the caller needs its own
    // hold on the unit.
    refresh_unit_and_link(orders, unit, &other);
    // No killer: the party is paid as for a defeat by nobody.
    process_unit_death(orders, nullptr, unit, kDeathOrdinary, other, kTurnCodeHideValue, true);
    return true;
}

}  // namespace rothmel::battle::unit
