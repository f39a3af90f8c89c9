/*
 * Judges for the AI whether a candidate is worth a row that puts, cures or copies conditions. The
 * tests read the row's parameters by byte offset and look at what the units carry now, without
 * drawing chances. Sides are compared by whether the friendly byte is zero, so two units count as
 * allies when both bytes are zero or both are not.
 */
#include "battle/logic/actions/condition_ai_tests.h"

#include <limits>

#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kWildcardCondition = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kSpareTheCompanionsCondition = 0x24000002;
constexpr std::int32_t kResistancePassive = 3;
constexpr std::uint8_t kCurable = 0x01;        // passive byte 44

std::int32_t word_at(const info::skillinf_t& row, std::size_t offset) { return fields::read_at<std::int32_t>(row, offset); }

bool friendly_bit(const unit::unit_t& unit, std::uint32_t bit) { return (unit::friendly_byte(unit.sides) & bit) != 0; }

bool friendly_zero(const unit::unit_t& unit) { return unit::friendly_byte(unit.sides) == 0; }

// A living companion the actor would rather leave the condition to.
bool living_companion_ahead(unit::unit_t& actor)
{
    if (actor.owner == nullptr)
        return false;
    // Anyone in the owner's chain with a living valet behind them gives way. With a player and
    // valets A and B, all alive, the player and A leave the condition to B, and B finds no one
    // after it.
    if (friendly_bit(actor, 0x01) && dynamic_cast<unit::player_unit_t*>(&actor) != nullptr)
        return actor.owner->first_chain_valet(true) != nullptr;
    if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&actor))
        return actor.owner->next_chain_valet(*valet, true) != nullptr;
    return false;
}

bool immune_ally(unit::unit_t& candidate, std::int32_t id)
{
    const info::conditioninf_t* condition = find_conditioninf(id);
    if (condition == nullptr)
        return false;
    const std::int32_t side = static_cast<std::int32_t>(class_index_of(candidate));
    // One applicable row must reach the full rate for the candidate's class by itself; rates
    // aren't added up, so two rows of 0.6 don't make an ally immune.
    for (const auto& [row, count] : candidate.collect_passives(kResistancePassive))
        if (resistance_applies(*row, *condition) && row->rates[side] >= 1.0f)
            return true;
    return false;
}

}  // namespace

bool condition_ai_useful(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row)
{
    const std::int32_t id = word_at(row, 0x20);
    if (candidate.excluded_as_enemy())
        return false;
    if (friendly_bit(actor, 0x02) && unit::hostile_byte(candidate.sides) != 0 && id == kSpareTheCompanionsCondition &&
        living_companion_ahead(actor))
        return false;
    // Comes before the side test, so a foe that already carries the condition is turned down as
    // well.
    if (carries_condition(candidate, id))
        return false;
    // A foe is accepted here without a look at its resistances; only allies go on to the immunity
    // test.
    if (friendly_zero(actor) != friendly_zero(candidate))
        return true;
    return !immune_ally(candidate, id);
}

std::int32_t condition_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t)
{
    return condition_ai_useful(actor, candidate, row) ? kAiGood : kAiNotGood;
}

bool has_curable_condition(unit::unit_t& unit, const info::skillinf_t& row)
{
    const std::int32_t id = word_at(row, 0x20);
    if (id != kWildcardCondition)
        return carries_condition(unit, id);
    const passive_list_t* entries = unit.entries();
    if (entries == nullptr)
        return false;
    // The entries can hold passives that come from no condition, so a curable flag isn't enough:
    // the entry's id must also name a condition record.
    for (const auto& [kind, entry] : *entries)
        if (entry.passive != nullptr && (fields::passive_flags(*entry.passive) & kCurable) != 0 &&
            find_conditioninf(entry.id) != nullptr)
            return true;
    return false;
}

std::int32_t refresh_ai_test(unit::unit_t&, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t)
{
    if (word_at(row, 0x24) != 0 || word_at(row, 0x28) != 0 || candidate.excluded_as_enemy())
        return kAiNotGood;
    return has_curable_condition(candidate, row) ? kAiGood : kAiNotGood;
}

std::int32_t copy_conditions_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    const bool same = friendly_zero(actor) == friendly_zero(candidate);
    // Uses the same side rule as copy_conditions_t::compute, so the AI looks for the flag that the
    // copy itself will ask for.
    const std::uint8_t wanted = same ? kCopySameSide : kCopyOtherSide;
    const passive_list_t* entries = actor.entries();
    if (entries == nullptr)
        return kAiNotGood;
    for (const auto& [kind, entry] : *entries) {
        const info::conditioninf_t* condition = entry.passive != nullptr ? find_conditioninf(entry.id) : nullptr;
        // A single condition that the candidate lacks is enough, even if the others would only
        // replace what it has.
        if (condition != nullptr && (condition->flags & wanted) != 0 && !carries_condition(candidate, condition->id))
            return kAiGood;
    }
    return kAiNotGood;
}

}  // namespace rothmel::battle::logic
