/*
 * Decides whether a condition reaches a unit, in two stages. condition_applicable rules out
 * targets by fixed rules, then condition_lands weighs immunity, repeats, the action's own chance
 * and the remaining resistance. condition_hit joins both stages and keeps the landing in a memo,
 * so that later questions about the same target do not roll again. resist_test stands apart: it
 * tells whether the target turns the condition back and keeps its answer in the action.
 */
#include "battle/logic/actions/condition_landing.h"

#include <algorithm>
#include <limits>

#include "battle/btConfig.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/condition_item_guard.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/hold.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kWildcardCondition = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kResistancePassive = 3;
constexpr std::int32_t kResistanceBreakerPassive = 100;
constexpr std::int32_t kReflectPassive = 101;
constexpr std::int32_t kChanceReflectPassive = 137;
constexpr std::int32_t kAttackKind = 2;
constexpr std::uint32_t kRepeatChanceKey = 40;

constexpr std::uint8_t kNotOnSecondSide = 0x04;  // byte 50
constexpr std::uint8_t kRepeatBits50 = 0x08 | 0x80;
constexpr std::uint8_t kHarmful = 0x80;         // byte 50
constexpr std::uint8_t kRepeatBit51 = 0x01;
constexpr std::uint8_t kNotOnGuarded = 0x02;    // byte 52
constexpr std::uint8_t kNoReflection = 0x01;    // skill-use row byte 83

bool friendly_bit(const unit::unit_t& unit, std::uint32_t bit) { return (unit::friendly_byte(unit.sides) & bit) != 0; }

std::uint8_t row_byte(const info::skillinf_t& row, std::size_t offset) { return fields::read_at<std::uint8_t>(row, offset); }

// Whether the target already carrying the condition shrugs a repeat of it off.
bool repeat_shrugged_off(unit::unit_t& target, const info::conditioninf_t& condition)
{
    const bool repeat_kind =
        (condition.flags & kRepeatBit51) != 0 || (fields::condition_flags50(condition) & kRepeatBits50) != 0;
    // The draw comes after these tests, so none is made for a target outside friendly bit 0x01,
    // for a condition without a repeat bit or for one the unit does not carry yet.
    if (!friendly_bit(target, 0x01) || !repeat_kind || condition.id == kItemGuardCondition ||
        !carries_condition(target, condition.id))
        return false;
    const config::value_t* value = bt_config_t::instance().find(kRepeatChanceKey);
    const double chance = value != nullptr ? bt_config_t::as_double(*value, 0.0) : 0.0;
    return draw_chance(condition_seed_of(target), chance);
}

// The chance reflection answers only skills with a first-class attack row that is not of the
// second class.
bool has_first_class_attack(std::int32_t skill)
{
    const auto [first, last] = skillinf_equal_range(skill);
    for (auto row = first; row != last; ++row)
        if (row->kind == kAttackKind && (row_byte(*row, 0x20) & 0x01) != 0 && (row_byte(*row, 0x21) & 0x02) == 0)
            return true;
    return false;
}

// 1 the target turns every condition back, 2 it did so by chance, 0 not.
std::int32_t reflection_of(action_t& action, unit::unit_t& target)
{
    // The certain reflection is checked first and needs no draw. For the other one, the values of
    // the target's passive-137 entries are added up into a single chance.
    if (target.has_passive(kReflectPassive))
        return 1;
    if (!target.has_passive(kChanceReflectPassive) || !has_first_class_attack(action.effect->id))
        return 0;
    return draw_chance(seed_role_t::reflect, unit::passive_value_sum(target, kChanceReflectPassive)) ? 2 : 0;
}

}  // namespace

bool resistance_applies(const info::passiveinf_t& row, const info::conditioninf_t& condition)
{
    const std::int32_t named = fields::passive_param(row, 0);
    // The wildcard covers just conditions with the harmful bit, while an entry that names the
    // condition's id applies whether or not that bit is set.
    return named == condition.id || (named == kWildcardCondition && (fields::condition_flags50(condition) & kHarmful) != 0);
}

std::vector<double> breaker_factors(unit::unit_t& user, const info::conditioninf_t& condition)
{
    std::vector<double> factors;
    for (const auto& [row, count] : user.collect_passives(kResistanceBreakerPassive)) {
        const std::int32_t named = fields::passive_param(*row, 0);
        // Factors of 0 must stay out because condition_lands divides by each one. Unlike a
        // resistance entry, the wildcard here is not limited to harmful conditions.
        if ((named == kWildcardCondition || named == condition.id) && row->rates[0] != 0.0f)
            factors.push_back(row->rates[0]);
    }
    return factors;
}

seed_role_t condition_seed_of(const unit::unit_t& target)
{
    return unit::hostile_byte(target.sides) == 0 ? seed_role_t::condition_first : seed_role_t::condition_second;
}

// The binary search needs the ids from entry_sources in ascending order.
bool carries_condition(unit::unit_t& unit, std::int32_t id) { return std::ranges::binary_search(unit::entry_sources(unit), id); }

bool is_object_unit(const unit::unit_t& unit)
{
    return unit.record != nullptr && (fields::unit_flag_word(*unit.record) & unit::kFlagObject) != 0;
}

std::int32_t resist_test(action_t& action, unit::unit_snapshot_t& target)
{
    const bool reflectable = (action.effect->flags_84 & kResistFlag) != 0;
    const bool context_forbids = action.skill_use != nullptr &&
                                 ((action.skill_use->skill != nullptr &&
                                   (row_byte(*action.skill_use->skill, 83) & kNoReflection) != 0) ||
                                  action.skill_use->stats_record != nullptr);
    // These cases answer 0 without being remembered: an effect without the resist flag, a skill
    // row that forbids reflection, a use with a stats record, the user as its own target, and an
    // action with a modifier.
    if (!reflectable || context_forbids || target.unit == action.user->unit || action.modifier != nullptr)
        return 0;
    const auto number = static_cast<std::int32_t>(target.unit->serial);
    if (const auto found = action.target_memo.find(number); found != action.target_memo.end())
        return found->second;
    const std::int32_t result = reflection_of(action, *target.unit);
    // Remembering a 0 matters as much as remembering a reflection: without it, a target that
    // failed its chance would draw again at the next question.
    action.target_memo.emplace(number, result);
    return result;
}

bool condition_applicable(action_t& action, unit::unit_snapshot_t& target, const info::conditioninf_t* condition)
{
    if (condition == nullptr || target.unit->stored_hp() < 1.0)
        return false;
    unit::unit_t& unit = *target.unit;
    // This condition is settled by the unit's weapons alone, so the object, side and guard tests
    // below do not apply to it.
    if (condition->id == kItemGuardCondition)
        return item_guard_applies(unit);
    if (is_object_unit(unit))
        return false;
    if ((fields::condition_flags50(*condition) & kNotOnSecondSide) != 0 && friendly_bit(unit, 0x02))
        return false;
    if ((fields::condition_flags52(*condition) & kNotOnGuarded) != 0 && unit.has_passive(kGuardPassive))
        return false;
    // A hug needs both units free: it is refused when either the target or the user is already in
    // a hold.
    return condition->id != kHugCondition || !(unit::in_hold(unit) || unit::in_hold(*action.user->unit));
}

bool condition_lands(base_add_condition_t& action, unit::unit_snapshot_t& target,
                     const info::conditioninf_t& condition, bool direct)
{
    // A direct condition takes hold on 0 as well as on 1, since there is no resistance roll left
    // for 0 to wait for.
    if (direct)
        return action.test_chance(target, condition) >= 0;
    unit::unit_t& unit = *target.unit;
    const std::int32_t side = static_cast<std::int32_t>(class_index_of(unit));
    double resist = 0.0;
    // Immunity needs one entry of at least 1.0 for the target's side. Two entries of 0.6 do not
    // give it here; they add up to 1.2, which breakers may still lower before the final draw.
    const bool immune = unit.for_each_passive(kResistancePassive, [&](const info::passiveinf_t& row) {
        if (!resistance_applies(row, condition))
            return false;
        resist += row.rates[side];
        return row.rates[side] >= 1.0f;
    });
    if (immune || repeat_shrugged_off(unit, condition))
        return false;
    // The action may settle the matter itself: 1 lands and -1 fails. On 0 the resistance decides,
    // and the condition lands when its draw fails.
    const std::int32_t chance = action.test_chance(target, condition);
    if (chance != 0)
        return chance == 1;
    if (resist > 0.0) {
        // Each factor takes its share of the resistance as it stood before any of them.
        const double original = resist;
        // One factor f leaves original / f: with 0.6 and a factor of 2, 0.3 is taken and 0.3
        // remains. Two factors of 2 each take 0.3 and leave 0, where dividing in turn would have
        // left 0.15. A factor between 0 and 1 raises the resistance.
        for (const double factor : breaker_factors(*action.user->unit, condition))
            resist -= (factor - 1.0) * original / factor;
    }
    return !draw_chance(condition_seed_of(unit), resist);
}

bool condition_hit(base_add_condition_t& action, hit_memo_t& hit_memo, unit::unit_snapshot_t& target,
                   const info::conditioninf_t& condition, bool direct)
{
    if (!condition_applicable(action, target, &condition))
        return false;
    const serial_t number = target.unit->serial;
    // The key is the target alone, not the condition, so one memo must not serve two conditions
    // whose landings should differ. Applicability is tested before the lookup and its refusals are
    // not stored, so a target that becomes applicable later can still roll.
    if (const auto found = hit_memo.find(number); found != hit_memo.end())
        return found->second == kLands;
    const bool landed = condition_lands(action, target, condition, direct);
    hit_memo.emplace(number, landed ? kLands : kEvaded);
    return landed;
}

}  // namespace rothmel::battle::logic
