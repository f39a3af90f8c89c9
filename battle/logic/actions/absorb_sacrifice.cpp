/*
 * Applies two HP effects, one call per target, and answers whether a certain kind of hostile unit
 * still lives. The absorbing action heals the user inside each compute call and sums the gains in
 * `absorbed`, so that global_after_compute, run once the targets are done, can write a single log
 * line and clear the sum. The sacrificing action finishes within compute, changing the target's HP
 * before it adds the log line and the event. Both read the hit state from the subject record, so
 * it must be decided before they run.
 */
#include "battle/logic/actions/absorb_sacrifice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_system.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kAlsoBelowOneHp = 0x01u;
constexpr std::uint32_t kAlsoNotHit = 0x02u;
constexpr std::int32_t kDamageDealt = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kCurrentHpStat = 10;
constexpr std::int32_t kAbsorbedLine = 16;
constexpr std::int32_t kSacrificeLine = 17;
constexpr std::int32_t kPlayerSacrificedLine = 96;
constexpr std::int32_t kSacrificeEvent = 12;
constexpr std::uint8_t kNoSacrificeEvent = 0x20;  // the row's byte 0x51
constexpr std::uint32_t kSacrificeVariable = 25;
// The smallest double above 1: the target keeps a sliver over the line of 1 HP.
constexpr double kSliverAboveOne = 1.0000000000000002;

bool object_unit(const unit::unit_t& unit) { return unit.free_target(); }

}  // namespace

double absorb_t::amount_from(const unit::unit_snapshot_t& target) const
{
    // P5 is the factor and P1 picks what it multiplies. A stat row adds P6: factor 0.25, stat 200
    // and P6 of 5 give 55. A damage row leaves P6 out.
    const float factor = param_float(5);
    const std::int32_t stat = param_word(1);
    if (stat == kDamageDealt) {
        // Written as a negated test so that a NaN total gives 0 as well.
        if (!(target.damage_total > 0.0))
            return 0.0;
        return factor * target.damage_total;
    }
    return factor * snapshot_stat(*user, target, stat, 0.0) + param_float(6);
}

bool absorb_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    const auto flags = static_cast<std::uint32_t>(param_word(0));
    if (object_unit(*target.unit))
        return false;
    if ((flags & kAlsoNotHit) == 0 && hit_state(*subject) < kHit)
        return false;
    if ((flags & kAlsoBelowOneHp) == 0 && target.unit->stored_hp() < 1.0)
        return false;
    const double raw = amount_from(target);
    // A stat row with a zero or negative amount goes on and still takes the minimum of 1 below; a
    // damage row ends here.
    if (param_word(1) == kDamageDealt && !(raw > 0.0))
        return false;
    // Whole HP, at least 1: 7.9 gives 7 and 0.4 gives 1.
    const double amount = std::max(1.0, std::floor(raw));
    const double before = snapshot_stat(*user, *user, kCurrentHpStat, 0.0);
    user->set_hp(before + amount);
    // The HP cap may keep part of the amount back: the record and the log tell what was gained.
    const double after = snapshot_stat(*user, *user, kCurrentHpStat, 0.0);
    record_hp_change(order->user, *user, before, after, after - before);
    // The order's total takes the full amount, `absorbed` the real gain: at 95 HP with an amount
    // of 20 and a cap of 100, they grow by 20 and 5.
    order->absorbed_total += amount;
    absorbed += std::max(0.0, after - before);
    return true;
}

void absorb_t::global_after_compute(target_list&, std::int32_t)
{
    if (!(absorbed > 0.0))
        return;
    if (order->absorb_log != 0) {
        bttext_message_t message = bttext_plain_text(kAbsorbedLine, 0);
        bttext_put_unit_of(message, *user->unit);
        // Clamped before the cast, because converting a double beyond the 32-bit range is
        // undefined.
        bttext_put_num(message, static_cast<std::int32_t>(std::min(absorbed, 2147483647.0)));
        bttext_put_col(message, kColourEnd);
        push_kind4_line(*order, message);
    }
    absorbed = 0.0;
}

bool sacrifice_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& victim = *target.unit;
    if (hit_state(*subject) < kHit || victim.stored_hp() < 1.0 || object_unit(victim))
        return false;
    const double before = target.hp_now();
    // `before` has to be read ahead of set_vital. From 50 HP the loss is just under 49; at or
    // below the sliver it becomes the smallest normal positive double instead of zero or a
    // negative number.
    const double loss = std::max(before - kSliverAboveOne, std::numeric_limits<double>::min());
    set_vital(target, kVitalHp, kSliverAboveOne);
    subject->add_hp_change(-loss, victim.is_dying() ? 1 : 0, before, kSliverAboveOne, target.max_hp);
    bttext_message_t message = bttext_plain_text(kSacrificeLine, 0);
    bttext_put_unit_of(message, victim);
    bttext_put_num(message, 1);
    push_kind4_line(*order, message);
    if (loss > 0.0 && record_shows_events(subject->row) && order_collects_events(*order) &&
        (fields::read_at<std::uint8_t>(*effect, 0x51) & kNoSacrificeEvent) == 0)
        add_event(*subject, kSacrificeEvent);
    if (player_side(victim)) {
        // `system` is null for an action made without a user unit; the variable and the second log
        // line don't depend on it.
        if (system != nullptr)
            system->turn_end.result_mark = -1;
        set_ivalue(kSacrificeVariable, 1);
        bttext_message_t told = bttext_plain_text(kPlayerSacrificedLine, 0);
        bttext_put_unit_of(told, victim);
        push_kind4_line(*order, told);
    }
    return true;
}

bool any_live_second_class_hostile(const system_t& system)
{
    // Empty entries are passed over before their sides are read. A unit with 0.5 HP does not count
    // as living, and no units at all gives false.
    return std::ranges::any_of(system.units, [](const auto& entry) {
        return entry.second && (unit::hostile_byte(entry.second->sides) & 0x02u) != 0 &&
               entry.second->stored_hp() >= 1.0;
    });
}

}  // namespace rothmel::battle::logic
