/*
 * Changes HP, MP or TP outside of attacks and reports each change in the order. The actions follow
 * one path: read the old value from the target's snapshot, work out the new one, store it with
 * set_vital, emit the change on the unit's subject, then push log lines. Two of them work target
 * by target and may also add reaction events to the subject; the third runs once after the targets
 * and needs their damage totals. The unnamed namespace holds the shared log and event helpers.
 */
#include "battle/logic/actions/vital_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/stored_values.h"
#include "battle/act/hp_display.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

// Kind parameters by index (P0 at byte 0x20).
constexpr std::size_t kVitalParam = 1;
constexpr std::size_t kSourceStatParam = 2;
constexpr std::size_t kScaleParam = 5;
constexpr std::size_t kAddendParam = 6;
constexpr std::size_t kFactorParam = 7;
// The indexes from here on belong to other action kinds than the ones above, so the same number
// has another meaning: 5 is the scale in a repair row and the amount to take away here.
constexpr std::size_t kLoweredParam = 0;
constexpr std::size_t kLoweredAmountParam = 5;
constexpr std::size_t kTpGivenParam = 0;

constexpr std::int32_t kPlayerTpStat = 12;
constexpr std::int32_t kHealBoostPassive = 115;
constexpr std::int32_t kHealSealPassive = 45;
constexpr std::int32_t kStatsRecordGuardPassive = 68;
constexpr std::int32_t kDrainGuardPassive = 142;
constexpr std::uint8_t kPartyDrainOff = 0x20;  // the difficulty row's flag byte
constexpr std::uint8_t kNoHurtEvents = 0x20;   // the row's byte 0x51
constexpr std::uint8_t kSealedBoostToo = 0x04;  // the row's byte 0x55

constexpr std::int32_t kHpLostLine = 14;
constexpr std::int32_t kHpGainedLine = 16;
constexpr std::int32_t kMpLostLine = 18;
constexpr std::int32_t kMpGainedLine = 19;
constexpr std::int32_t kTpGainedLine = 10;
constexpr std::int32_t kTpLostLine = 11;

constexpr std::int32_t kHurtEvent = 12;
constexpr std::int32_t kStatsRecordEvent = 13;
constexpr std::int32_t kFaintingEvent = 15;
constexpr std::int32_t kFriendDownEvent = 16;
constexpr std::int32_t kFoeDownEvent = 17;
constexpr std::int32_t kHealedFriendEvent = 37;

// A unit without a record is not quiet, so the compute methods go on with it.
bool quiet(const unit::unit_t& unit) { return unit.record != nullptr && is_quiet(*unit.record); }

// Only whether the friendly byte is zero matters, not which bits are set: 1 and 4 are on the same
// side, 0 and 4 are not.
bool same_side(const unit::unit_t& a, const unit::unit_t& b)
{
    return (unit::friendly_byte(a.sides) == 0) == (unit::friendly_byte(b.sides) == 0);
}

bool friendly_bit(const unit::unit_t& unit, std::uint32_t bit) { return (unit::friendly_byte(unit.sides) & bit) != 0; }

// The gap between a record's first old value and its latest one; 0 without the record.
std::int64_t shown_change(const act::cost_triple_t& triple)
{
    // Widening the first operand makes the subtraction run in 64 bits.
    return triple.present() ? std::int64_t{triple.first} - triple.marker : 0;
}

void push_number_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit, std::int64_t value)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    bttext_put_unit_of(message, unit);
    // The number is shown without its sign, since the choice of line already tells loss from gain.
    // The cap comes before the cast: 3,000,000,000 is shown as 2,147,483,647.
    bttext_put_num(message, static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(value), INT32_MAX)));
    bttext_put_col(message, kColourEnd);
    log_text_t text(std::u16string_view(message.text));
    if (text.size() != 0)
        show_log_push_3b(order, text);
}

void push_hp_line(act::action_t& order, const act::subject_t& subject, const unit::unit_t& unit)
{
    if (!subject.hp_change)
        return;
    const std::int64_t shown = act::hp_change_amount(*subject.hp_change);
    // A change of exactly 0 takes the gained line.
    push_number_line(order, shown < 0 ? kHpLostLine : kHpGainedLine, unit, shown);
}

void push_tp_line(act::action_t& order, const unit::unit_t& unit, std::int64_t shown)
{
    push_number_line(order, shown < 0 ? kTpLostLine : kTpGainedLine, unit, shown);
}

void push_cost_lines(act::action_t& order, const act::subject_t& subject, const unit::unit_t& unit,
                     std::int32_t vital)
{
    if (!subject.costs)
        return;
    const std::int64_t mp = shown_change(subject.costs->mp);
    const std::int64_t tp = shown_change(subject.costs->tp);
    // A vital the action did not aim at gets a line only if it changed, while the one it aimed at
    // gets a line even for 0. MP changes are left out when the action aims at TP, and TP changes
    // when it aims at MP.
    if ((mp != 0 && vital != kVitalTp) || (mp == 0 && vital == kVitalMp))
        push_number_line(order, mp < 0 ? kMpLostLine : kMpGainedLine, unit, mp);
    if ((tp != 0 && vital != kVitalMp) || (tp == 0 && vital == kVitalTp))
        push_tp_line(order, unit, tp);
}

// The target of a heal, or of a drain, whose HP fell below 1, or fell past a fifth of its maximum.
std::int32_t hurt_event(const unit::unit_t& user, const unit::unit_snapshot_t& target, double before, double after)
{
    // Reads the unit and not the after argument, so it has to run once the new value has been set.
    // A fallen target hides the low HP event, as only one of them is returned.
    if (target.unit->stored_hp() < 1.0)
        return same_side(user, *target.unit) ? kFriendDownEvent : kFoeDownEvent;
    const double m = target.max_hp;
    // Percentages are rounded down, and the event comes only on the crossing. With a maximum of
    // 200, a fall from 50 to 41 goes from 25 to 20 percent and counts; a fall from 41 to 30 starts
    // at 20 already and does not. The test on the maximum keeps the division off zero.
    if (m > 0.0 && std::floor(100.0 * after / m) <= 20.0 && std::floor(100.0 * before / m) > 20.0)
        return kFaintingEvent;
    return 0;
}

// Each passive row weighs in as often as the unit has it: a rate of -0.5 held twice and one of
// 0.25 held once give -0.75.
double passive_45_sum(unit::unit_t& unit)
{
    double sum = 0.0;
    for (const auto& [row, count] : unit.collect_passives(kHealSealPassive))
        sum += static_cast<double>(count) * row->rates[0];
    return sum;
}

}  // namespace

bool heal_seal_rejects(const info::skillinf_t& row, unit::unit_t& user, unit::unit_t& target)
{
    if (!target.has_passive(kHealSealPassive))
        return false;
    const bool same = same_side(user, target);
    // The callback answers true for an entry whose seal does not allow the skill. The side is
    // settled once, outside the loop, and picks which of the two parameter words is read as the
    // seal.
    return target.for_each_passive(kHealSealPassive, [&](const info::passiveinf_t& entry) {
        const auto seal = static_cast<std::uint32_t>(same ? entry.params[0] : entry.params[1]);
        return !seal_allows_skill(row, seal);
    });
}

// Raises a restore by the user's passive 115, for source stats 2 to 4 only. The negated comparison
// sends zero, negative and NaN amounts back unchanged.
double repair_t::boosted_by_passive_115(double amount, std::int32_t source_stat) const
{
    unit::unit_t& unit = *user->unit;
    if (!(amount > 0.0) || source_stat < 2 || source_stat > 4 || !unit.has_passive(kHealBoostPassive))
        return amount;
    const bool sealed_too = (effect->flags_85[0] & kSealedBoostToo) != 0;
    const info::passiveinf_t* last = nullptr;
    unit.for_each_passive(kHealBoostPassive, [&](const info::passiveinf_t& entry) {
        // The passive numbers its stats one lower than the action row, so source 3 matches an
        // entry with 2. Entries whose third parameter is 1 count only if the skill's flag lets
        // them in. Matches do not add up: the last one found replaces those before it.
        if ((entry.params[2] != 1 || sealed_too) && entry.params[0] == source_stat - 1)
            last = &entry;
        return false;
    });
    if (last == nullptr)
        return amount;
    // The bonus is a share plus a constant on top of the amount: 100 with rates[1] 0.2 and
    // rates[0] 10 becomes 130.
    return static_cast<double>(last->rates[1]) * amount + last->rates[0] + amount;
}

repair_t::amount_t repair_t::restore_amount(const unit::unit_snapshot_t& target) const
{
    const std::int32_t vital = param_word(kVitalParam);
    const std::int32_t source = param_word(kSourceStatParam);
    double amount = 0.0;
    // Restoring by the maximum skips the formula, the boost and, unless a seal steps in, the
    // truncation.
    bool fixed = source == kVitalMaximum;
    if (fixed) {
        amount = std::max(1.0, vital_stat(*user, target, kVitalMaximum, vital, 0.0));
    } else {
        const double v = snapshot_stat(*user, target, source, 0.0);
        // The addend is scaled by the factor too: a stat of 50 with scale 0.5, addend 10 and
        // factor 2 gives (25 + 10) * 2 = 70. The result is at least 1, so only the seal below can
        // make the amount negative.
        const double a = (static_cast<double>(param_float(kScaleParam)) * v + param_float(kAddendParam)) *
                         param_float(kFactorParam);
        amount = std::max(1.0, boosted_by_passive_115(a, source));
    }
    if (vital == kVitalHp && heal_seal_rejects(*effect, *user->unit, *target.unit)) {
        // The seal scales the heal instead of cancelling it, and a negative sum turns it into
        // damage: 40 with a sum of -0.5 becomes -20. A sealed restore by the maximum also loses
        // its floor and is truncated like the others. A sum of 0 leaves amount and floor as they
        // were.
        if (const double m = passive_45_sum(*target.unit); m != 0.0) {
            amount *= m;
            fixed = false;
        }
    }
    if (fixed)
        return {amount, amount};
    return {truncate_damage(amount), 0.0};
}

bool repair_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || target.unit->stored_hp() < 1.0 || quiet(*target.unit))
        return false;
    const std::int32_t vital = param_word(kVitalParam);
    const amount_t restore = restore_amount(target);
    const double before = snapshot_stat(*user, target, vital, 0.0);
    // The floor is 0 for computed amounts, so a heal turned into damage stops there: 15 HP with
    // -20 ends at 0, not at -5.
    double after = std::max(restore.floor, before + restore.amount);
    // The unit keeps whatever HP it is given: a heal stops at the maximum, and what it shows and
    // logs is what the unit gained.
    double change = restore.amount;
    if (vital == kVitalHp && after > before) {
        // The inner maximum keeps a unit that is already above its maximum from being pulled down
        // to it. With 80 of 100 HP and a restore of 50, the new value is 100 and the change 20;
        // with 120 of 100 it stays 120 and the change is 0. Other vitals are not capped here.
        after = std::min(after, std::max(before, target.max_hp));
        change = after - before;
    }
    set_vital(target, vital, after);
    emit_stat_change(*subject, target, vital, after, change, before);
    // The log lines are built from the subject's records and not from the numbers above, so they
    // follow the emission.
    push_hp_line(*order, *subject, *target.unit);
    push_cost_lines(*order, *subject, *target.unit, vital);
    // The events get the computed restore and not the capped change, because its sign decides
    // between healing and hurting.
    if (record_shows_events(subject->row) && order_collects_events(*order))
        note_events(*subject, target, restore.amount, before, after);
    return true;
}

void repair_t::note_events(act::subject_t& subject, const unit::unit_snapshot_t& target, double amount, double before,
                           double after) const
{
    const unit::unit_t& actor = *user->unit;
    // Zero or more counts as healing, even if the target was full and gained nothing. The event
    // needs a healer with a matching record field and a target on the same side other than the
    // healer itself.
    if (amount >= 0.0) {
        const bool healer = actor.record != nullptr && fields::read_at<std::int32_t>(*actor.record, 0x0c) == 1;
        if (healer && same_side(actor, *target.unit) && &actor != target.unit.get())
            add_event(subject, kHealedFriendEvent);
        return;
    }
    if ((effect->reserved_81[0] & kNoHurtEvents) != 0)
        return;
    // The hurt event is added for every negative restore; falling or getting low comes as a second
    // event on top of it.
    add_event(subject, kHurtEvent);
    if (const std::int32_t event = hurt_event(actor, target, before, after); event != 0)
        add_event(subject, event);
}

// Tells whether a TP loss is blocked, by a passive or by the difficulty flag that spares the
// player's side. Which passive protects depends on whether the use comes with a stats record.
// Lowering other stats is never blocked here.
bool down_mtg_t::guarded(const unit::unit_snapshot_t& target, std::int32_t lowered) const
{
    const std::int32_t guard = skill_use->stats_record != nullptr ? kStatsRecordGuardPassive : kDrainGuardPassive;
    const bool party_spared = system != nullptr && (system->difficulty_flags() & kPartyDrainOff) != 0;
    // For this stat the protection is looked up on the user, for the TP vital on the target.
    if (lowered == kPlayerTpStat)
        return user->unit->has_passive(guard) || (party_spared && friendly_bit(*user->unit, unit::kPlayerSide));
    if (lowered == kVitalTp)
        return target.unit->has_passive(guard) || (party_spared && friendly_bit(*target.unit, unit::kPlayerSide));
    return false;
}

bool down_mtg_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || target.unit->stored_hp() < 1.0 || quiet(*target.unit))
        return false;
    const std::int32_t lowered = param_word(kLoweredParam);
    // Asked before anything is written, so a guarded loss leaves no change, log line or event.
    if (guarded(target, lowered))
        return false;
    const double amount = param_float(kLoweredAmountParam);
    const double before = snapshot_stat(*user, target, lowered, 0.0);
    const double after = before - amount;
    set_vital(target, lowered, after);
    emit_stat_change(*subject, target, lowered, after, -amount, before);
    push_hp_line(*order, *subject, *target.unit);
    const bool tp = lowered == kPlayerTpStat || lowered == kVitalTp;
    // A use with a stats record pushes no TP line. A negative amount, which raises the value,
    // pushes none either.
    if (skill_use->stats_record == nullptr && tp && amount > 0.0)
        push_tp_line(*order, *target.unit, subject->costs ? shown_change(subject->costs->tp) : 0);
    if (lowered == kVitalTp && record_shows_events(subject->row))
        note_events(*subject, before, amount);
    target.reacted = 1;
    return true;
}

void down_mtg_t::note_events(act::subject_t& subject, double before, double amount) const
{
    // Both values are cut to whole numbers first, as the event thresholds work on integers: 1000.9
    // lowered by 1000 leaves 0.9, which counts as 0.
    const std::int32_t t0 = truncate_to_int32(before);
    const std::int32_t t1 = truncate_to_int32(before - amount);
    const bool stats_record = skill_use->stats_record != nullptr;
    // An event from tp_fall_event takes precedence. Only if it finds none does a use with a stats
    // record add its own: the empty one for a rest below 1, the general one otherwise.
    if (const std::int32_t event = tp_fall_event(t0, t1); event != 0)
        add_event(subject, event);
    else if (stats_record)
        add_event(subject, t1 < 1 ? kTpEmptyEvent : kStatsRecordEvent);
}

// Runs once per use, after the targets have been computed, since the damage totals it looks at are
// filled in by then. Users whose friendly byte is 0 give nothing.
void add_tp_t::global_after_compute(target_list& targets, std::int32_t)
{
    if (unit::friendly_byte(user->unit->sides) == 0 || system == nullptr)
        return;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    // One target with a nonzero total is enough, and the gain does not grow with the number of
    // targets hit.
    const bool damaged = std::ranges::any_of(targets, [](const auto& t) { return t->damage_total != 0.0; });
    if (!player || !damaged)
        return;
    // A snapshot already in the list is preferred, so that the TP change builds on what the use
    // did to that unit; a second snapshot of it is thereby avoided.
    auto found = std::ranges::find_if(targets, [](const auto& t) { return friendly_bit(*t->unit, unit::kPlayerSide); });
    unit::unit_snapshot_t* receiver = nullptr;
    if (found != targets.end()) {
        receiver = found->get();
    } else {
        // The list owns the new snapshot, and the player joins the targets through it although the
        // use did not aim at them. The plain pointer taken next refers to the snapshot itself.
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(player));
        receiver = targets.back().get();
    }
    subject_ref_t subject = subject_of(*receiver->unit);
    const double given = param_word(kTpGivenParam);
    const double before = snapshot_stat(*user, *receiver, kVitalTp, 0.0);
    // Only the lower end is held here: 300 with -500 given ends at 0, while a gain is passed on
    // without a cap.
    const double after = std::max(0.0, before + given);
    set_vital(*receiver, kVitalTp, after);
    emit_stat_change(*subject, *receiver, kVitalTp, after, given, before);
    push_tp_line(*order, *receiver->unit, subject->costs ? shown_change(subject->costs->tp) : 0);
}

}  // namespace rothmel::battle::logic
