// What a landed blow sets off besides the HP change: the hurt unit's events, the attacker's TP
// and HP drains, and the form and the calls the hurt unit queues for the skill execution.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/attack_log_lines.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/support/passive_row.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kHpDrainPassive = 19;
constexpr std::int32_t kHitCountPassive = 48;
constexpr std::int32_t kThresholdPassive = 49;
constexpr std::int32_t kTpDrainPassive = 53;
constexpr std::int32_t kTransformPassive = 81;
constexpr std::int32_t kTpDrainGuardPassive = 142;
constexpr std::int32_t kTpLostLine = 11;

constexpr std::int32_t kHurtEvent = 12;
constexpr std::int32_t kWeakenedEvent = 15;
constexpr std::int32_t kFellToAllyEvent = 16;
constexpr std::int32_t kFellToFoeEvent = 17;
// Row byte 0x51: the blow makes no hurt events.
constexpr std::uint8_t kNoHurtEvents = 0x20;
// A share of the maximum HP, in percent, at or below which a hurt unit is weakened.
constexpr double kWeakenedPercent = 20.0;

// HP is a double, so the bar is 1.0 and not above zero: a unit left with 0.5 HP counts as fallen.
bool alive(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0; }

bool shows_unit_events(const unit::unit_t& unit) { return record_shows_events(unit.record); }

// Only zero against non-zero friendly bytes counts here, so two units with different non-zero
// bytes are still on one side.
bool same_side(const unit::unit_t& a, const unit::unit_t& b)
{
    return (unit::friendly_byte(a.sides) == 0) == (unit::friendly_byte(b.sides) == 0);
}

// The drain's value column: 2 for the third and fourth hostility classes, else the target's.
std::size_t drain_column(const unit::unit_t& unit)
{
    // The two higher bits are tested first: a byte of 0x03 gives column 2, 0x01 gives 1 and zero
    // gives 0.
    const std::uint32_t hostile = unit::hostile_byte(unit.sides);
    if (hostile & 0x06)
        return 2;
    return hostile != 0 ? 1 : 0;
}

std::int32_t clamp_to_int32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Whole percent of the maximum, truncated.
double percent_of(double hp, double max_hp) { return std::trunc(100.0 * hp / max_hp); }

}  // namespace

// Runs after the HP change, so the unit's stored HP is the new value while the blow still holds
// the old one. A fallen unit gets one of the two fell events and never the weakened one.
void attack_t::add_hurt_events(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    if (!(landing.blow.damage > 0.0) || !shows_unit_events(hurt) ||
        (attack_row_t(*effect).byte(0x51) & kNoHurtEvents) != 0)
        return;
    // Set before the order is asked whether it collects events, so the mark stands even when the
    // hurt event is left out. The fell and weakened events below do not depend on that question
    // either.
    landing.damaged.reacted = 1;
    std::vector<std::int32_t>& events = landing.record.voice_kinds;
    if (order_collects_events(*order))
        events.push_back(kHurtEvent);
    const double max_hp = landing.damaged.max_hp;
    // The weakened event marks the crossing, not the state. With a maximum of 1000, a fall from
    // 250 to 209 goes from 25 to a truncated 20 percent and adds it; a further fall from 209 to
    // 150 starts at 20 and adds nothing.
    if (!alive(hurt))
        events.push_back(same_side(*landing.attacker.unit, hurt) ? kFellToAllyEvent : kFellToFoeEvent);
    else if (max_hp > 0.0 && percent_of(hurt.stored_hp(), max_hp) <= kWeakenedPercent &&
             percent_of(landing.blow.hp, max_hp) > kWeakenedPercent)
        events.push_back(kWeakenedEvent);
}

// Takes TP only from a player unit other than the attacker, and only if it lacks the guarding
// passive. For other units the cast gives null and the routine ends before any roll.
void attack_t::drain_tp(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    auto* player = dynamic_cast<unit::player_unit_t*>(&hurt);
    if (!class_bit() || uses_stats_record() || !(landing.blow.damage > 0.0) || &hurt == landing.attacker.unit.get() ||
        !landing.source.has(kTpDrainPassive) || hurt.has_passive(kTpDrainGuardPassive) || player == nullptr)
        return;
    touch_seeds();
    std::int64_t drained = 0;
    // Each copy of an entry rolls on its own: with a count of 3, a parameter of 5 and two rolls
    // that succeed, 10 is drained. The sum is kept in 64 bits so that many large entries cannot
    // overflow it.
    for (const auto& [row, count] : landing.source.collect(kTpDrainPassive))
        for (std::uint32_t i = 0; i < count; ++i)
            if (draw_chance(seed_role_t::drain, row_rate(*row, 0)))
                drained += row_parameter(*row, 0);
    if (drained < 1)
        return;
    const std::int32_t before = player->player_tp();
    const std::int32_t after = clamp_to_int32(before - drained);
    player->player_set_tp(after);
    emit_stat_change(landing.record, landing.damaged, kVitalTp, after, static_cast<double>(-drained), before);
    push_attack_line(*order, unit_number_line(kTpLostLine, hurt, drained));
    if (const std::int32_t event = tp_fall_event(before, after); event != 0 && shows_unit_events(hurt))
        landing.record.voice_kinds.push_back(event);
}

// Heals the striker by a share of the blow's damage. It needs a striker still alive at this point,
// which matters because a counter-attack may have struck it just before.
void attack_t::drain_hp(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    unit::unit_t& striker = *landing.attacker.unit;
    if (!class_bit() || uses_stats_record() || !alive(striker) || (hurt.record != nullptr && is_quiet(*hurt.record)) ||
        !(landing.blow.damage > 0.0) || &hurt == &striker || !landing.source.has(kHpDrainPassive))
        return;
    touch_seeds();
    // Rows outside the secondary class move the drain seed one extra step before the first roll,
    // so leaving this out would change what the rolls below draw.
    if (!attack_row_t(*effect).secondary_class())
        step_seed(seed_role_t::drain);
    const std::size_t column = drain_column(hurt);
    double heal = 0.0;
    landing.source.any(kHpDrainPassive, [&](const info::passiveinf_t& row) {
        // An entry with a non-zero first parameter works only with blows flagged secondary; one
        // with zero there works with both sorts.
        if (row_parameter(row, 0) != 0 && !landing.blow.secondary)
            return false;
        double chance = row_rate(row, column);
        // With the battle flag, the third parameter scales the chance in percent: 50 turns a
        // chance of 30 into 15.
        if (landing.blow.battle_flag)
            chance = row_parameter(row, 2) * chance / 100.0;
        // Shares add up unrounded across entries: 10 percent of 255 damage adds 25.5, and two such
        // entries give 51 where rounding each down would give 50.
        if (draw_chance(seed_role_t::drain, chance))
            heal += row_parameter(row, 1) * landing.blow.damage / 100.0;
        return false;
    });
    if (!(heal > 0.0))
        return;
    // Rounded down once at the end, but a drain that succeeded gives at least 1 HP.
    heal = std::max(1.0, std::floor(heal));
    const double before = landing.attacker.hp_now();
    landing.attacker.set_hp(before + heal);
    // The gain goes to the order's user record, not to the landing's record, which belongs to the
    // hurt unit.
    record_hp_change(order->user, landing.attacker, before, landing.attacker.hp_now(), heal);
    push_attack_line(*order, unit_number_line(kRecoveredLine, striker, static_cast<std::int64_t>(std::min(heal, 2.0e9))));
}

// Only notes the form on the snapshot. The first entry whose rate reaches the HP left and whose
// form exists wins: at 250 of 1000 HP the ratio is 0.25, so a rate of 0.25 or 0.3 qualifies and
// 0.2 does not.
void attack_t::note_transformation(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    if (!(landing.blow.damage > 0.0) || !alive(hurt) || !hurt.has_passive(kTransformPassive))
        return;
    const double ratio = landing.damaged.hp_now() / landing.damaged.max_hp;
    for (const auto& [row, count] : hurt.collect_passives(kTransformPassive)) {
        const info::unitinf_t* form = find_unitinf(row_parameter(*row, 0));
        if (row_rate(*row, 0) >= ratio && form != nullptr) {
            landing.damaged.transform_kind = form;
            return;
        }
    }
}

// Queues at most one entry per blow, the first that qualifies, so the order of the collected
// entries decides between several.
void attack_t::queue_hp_threshold_reaction(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    const attack_row_t row(*effect);
    const bool for_this_class = (row.mode_flags() & attack_flags::kPhysical) || row.secondary_class() ||
                                (row.byte(0x50) & kThresholdForAll);
    if (!(landing.blow.damage > 0.0) || !for_this_class || !alive(hurt) || !hurt.has_passive(kThresholdPassive) ||
        (unit::hostile_byte(hurt.sides) & 0x04) || (unit::friendly_byte(hurt.sides) & 0x0c))
        return;
    const double ratio = std::max(0.0, landing.damaged.hp_now() / landing.damaged.max_hp);
    for (const auto& [entry, count] : hurt.collect_passives(kThresholdPassive)) {
        const info::unitinf_t* called = find_unitinf(row_parameter(*entry, 0));
        const float share = row_rate(*entry, 0);
        // Strictly above, unlike the transformation's test: HP at exactly the share does not set
        // this off. It also keeps a share of zero from reaching the division below, as the ratio
        // is never negative.
        if (!(share > ratio) || called == nullptr)
            continue;
        std::optional<unit::reaction_record_t>& reaction = landing.damaged.threshold_reaction;
        if (!reaction)
            reaction.emplace();
        // Listed twice: the skill execution calls the pair.
        reaction->rows.push_back(called);
        reaction->rows.push_back(called);
        // How far into the share the HP has fallen: a ratio of 0.1 under a share of 0.4 is stored
        // as 0.25, and values nearer 0 mean less HP left.
        reaction->ratio = ratio / share;
        reaction->entry = entry;
        return;
    }
}

// Works on the NPC's running attack count, which is read here and cleared only once a reaction is
// queued. Entries are tried in turn until one passes its roll and names a known unit.
void attack_t::queue_hit_count_reaction(const landing_t& landing) const
{
    unit::unit_t& hurt = *landing.damaged.unit;
    if (!(landing.blow.damage > 0.0) || (unit::friendly_byte(landing.attacker.unit->sides) & unit::kPlayerSide) == 0 ||
        !alive(hurt) || !hurt.has_passive(kHitCountPassive) || !unit::is_npc(hurt))
        return;
    std::int32_t& hits = hurt.ai().attack_count;
    for (const auto& [entry, count] : hurt.collect_passives(kHitCountPassive)) {
        const std::int32_t least = row_parameter(*entry, 3);
        if (least > hits)
            continue;
        // The chance runs in a straight line from the second rate at the least count to the third
        // rate at the first rate's count. With 3, 7, 20 and 60, five hits give t = 0.5 and a
        // chance of 40. t is not capped, so it passes 1 beyond the seventh hit. Equal ends would
        // divide by zero, hence the fixed 1.
        const float first = row_rate(*entry, 0);
        // Differences in 64 bits: the table's counts may lie anywhere in the int32 range.
        const float t = first == static_cast<float>(least)
                            ? 1.0f
                            : static_cast<float>(std::int64_t{hits} - least) / (first - static_cast<float>(least));
        const float second = row_rate(*entry, 1);
        const float third = row_rate(*entry, 2);
        const double p = second == third ? second : (third - second) * t + second;
        touch_seeds();
        // A failed roll leaves the count as it is, so the next blow can try again.
        if (!draw_chance(seed_role_t::reaction, p))
            continue;
        std::optional<unit::reaction_record_t>& reaction = landing.damaged.call_reaction;
        if (!reaction)
            reaction.emplace();
        for (std::size_t i = 0; i < 3; ++i)
            if (const info::unitinf_t* called = find_unitinf(row_parameter(*entry, i)))
                reaction->rows.push_back(called);
        // None of the three ids was found: the empty record is dropped so that no reaction seems
        // queued, and the count stays.
        if (reaction->rows.empty()) {
            reaction.reset();
            continue;
        }
        hits = 0;
        return;
    }
}

}  // namespace rothmel::battle::logic
