/*
 * Tests or harvests a single passive row per call and keeps no state of its own. A true answer
 * ends the walk over the rows; the gathering functions return false so that later rows are seen
 * too, and leave their results in the caller's container. Parameters and rates are indexed from
 * zero: row_parameter(row, 0) is p1.
 */
#include "battle/support/turn_passive_callbacks.h"

#include <algorithm>

#include "base/stored_values.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kOtherSideTargeted = 0x02;
constexpr std::int32_t kOwnSideTargeted = 0x01;
constexpr std::int32_t kActorTargeted = 0x04;
constexpr std::uint8_t kPlayerSide = 0x01;
constexpr std::uint8_t kBossSide = 0x02;

bool names_skill(const info::passiveinf_t& row, std::int32_t skill)
{
    return row_parameter(row, 1) == skill || row_parameter(row, 2) == skill || row_parameter(row, 3) == skill;
}

// Unset parameters count as 0 for kind 121, so a row with a gap among p2..p4 also names the number
// 0.
std::int32_t value_or_zero(std::int32_t value)
{
    return value == kUnsetParameter ? 0 : value;
}

// NaN as 0; out of range clamped, so that no conversion is undefined.

}  // namespace

bool action_rule_127_applies(const info::passiveinf_t& row, const judged_action_t& action)
{
    if (!names_skill(row, action.skill))
        return false;
    const std::int32_t conditions = row_parameter(row, 0);
    const auto& targets = action.target_friendly;
    const auto differs = [&](std::uint8_t side) { return side != action.actor_friendly; };
    if ((conditions & kOtherSideTargeted) != 0 && std::any_of(targets.begin(), targets.end(), differs))
        return true;
    // "Not all differ" means at least one target shares the actor's byte; with no targets all_of
    // is true, so the condition fails, as the one above does.
    if ((conditions & kOwnSideTargeted) != 0 && !std::all_of(targets.begin(), targets.end(), differs))
        return true;
    return (conditions & kActorTargeted) != 0 && action.actor_is_target;
}

bool enemy_rule_52_stops(const info::passiveinf_t& row, const enemy_carry_state_t& enemy)
{
    if (row_parameter(row, 0) == 0)
        return true;
    if ((enemy.hostile & kBossSide) == 0 && !enemy.saved_entries_empty)
        return true;
    return enemy.level_flag_80 && enemy.level_count_76 > 0;
}

bool position_rule_holds(const info::passiveinf_t& row, std::int32_t key,
                         const std::function<bool(std::int32_t kind)>& has_entry_of_kind)
{
    // Without a callable test the row never holds, not even one that asks for the entry to be
    // lacking.
    if (row_parameter(row, 1) != key || !has_entry_of_kind)
        return false;
    return has_entry_of_kind(row_parameter(row, 0)) == (row_parameter(row, 2) != 0);
}

bool target_number_121_named(const info::passiveinf_t& row, std::int32_t key, std::int32_t number, bool& found)
{
    if (row_parameter(row, 0) != key)
        return false;
    const std::int32_t values[] = {value_or_zero(row_parameter(row, 1)), value_or_zero(row_parameter(row, 2)),
                                   value_or_zero(row_parameter(row, 3)), truncate_to_int32(row_rate(row, 0)),
                                   truncate_to_int32(row_rate(row, 1)),     truncate_to_int32(row_rate(row, 2))};
    if (std::find(std::begin(values), std::end(values), number) == std::end(values))
        return false;
    // found is written only on a hit, so the caller must clear it before the walk.
    found = true;
    return true;
}

bool gather_first_parameter(const info::passiveinf_t& row, std::set<std::int32_t>& values)
{
    values.insert(row_parameter(row, 0));
    return false;
}

bool gather_for_key(const info::passiveinf_t& row, std::int32_t key, std::vector<std::int32_t>& values)
{
    if (row_parameter(row, 1) == key)
        values.push_back(row_parameter(row, 0));
    return false;
}

bool gather_failed_flag_rows(const info::passiveinf_t& row, const std::function<bool(std::int32_t)>& flag_test,
                             std::uint8_t unit_byte_81, std::vector<std::int32_t>& values)
{
    const std::int32_t flags = row_parameter(row, 0);
    // A missing test counts as failed. With bit 0x10 in p1, a unit that passes the test still
    // yields p2 when its byte 81 has that bit.
    const bool fails = !flag_test || !flag_test(flags);
    if (fails || ((flags & 0x10) != 0 && (unit_byte_81 & 0x10) != 0))
        values.push_back(row_parameter(row, 1));
    return false;
}

bool override_context_value(const info::passiveinf_t& row, std::int32_t& value)
{
    if (row_parameter(row, 0) != value)
        return false;
    // Stopping here keeps replacements from chaining: with rows 5 to 7 and 7 to 9, a value of 5
    // ends as 7.
    value = row_parameter(row, 1);
    return true;
}

bool skill_passes_by_139(const info::passiveinf_t& row, std::int32_t skill)
{
    return row_parameter(row, 0) == skill;
}

std::size_t rate_index_140(std::uint8_t friendly, std::uint8_t hostile)
{
    if ((friendly & kPlayerSide) != 0)
        return 0;
    return (hostile & kBossSide) != 0 ? 2 : 1;
}

bool gather_skill_bonus_126(const info::passiveinf_t& row, skill_bonus_map_t& bonuses)
{
    // p1 packs two halves: 0x0003FFFE gives group 3 and, read as signed, bonus -2.
    const auto packed = static_cast<std::uint32_t>(row_parameter(row, 0));
    const auto group = static_cast<std::uint16_t>(packed >> 16);
    const auto bonus = static_cast<std::int16_t>(packed & 0xFFFFu);
    for (std::size_t index = 1; index < 4; ++index) {
        const std::int32_t id = row_parameter(row, index);
        if (id == kUnsetParameter)
            break;
        const info::skillinf_t* skill = find_skillinf(id);
        // An unknown id skips only itself, and the group is looked up after this check, so a row
        // without a known skill adds no empty group.
        if (skill == nullptr)
            continue;
        auto& entry = bonuses[group];
        const auto [place, added] = entry.emplace(skill, bonus);
        // A skill already in the group keeps the larger bonus: -2 and 5 leave 5, in either order.
        if (!added)
            place->second = std::max(place->second, bonus);
    }
    return false;
}

bool names_evaluated_skill(const info::passiveinf_t& row, std::int32_t skill)
{
    return row_parameter(row, 1) == skill;
}

}  // namespace rothmel::battle
