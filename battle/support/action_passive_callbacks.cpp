/*
 * Small row tests and collectors for a walk over passive rows, which keep no state of their own
 * and write only into what the caller passes by reference. Those that collect return false even
 * after a match, so that later rows are still seen; those that look for one decisive row return
 * true on it. Parameter and rate indexes count from 0, so index 0 is the p1 or r1 of the
 * declarations' comments.
 */
#include "battle/support/action_passive_callbacks.h"

#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSealsFreeAction = 0x0002;
constexpr std::int32_t kSealsInterfaceUse = 0x0100;
// The seal bits a skill check looks at; bit 0x0002 only in the first check.
constexpr std::uint16_t kSkillSealBits = 0x0002 | 0x0008 | 0x0010 | 0x0020 | 0x0100 | 0x0200 | 0x0400 | 0x0800;

// Shared by kinds 106 and 104, which differ only in how p3 sets the flag: a p3 of 0 gives false
// for 106 and true for 104. A row for another key leaves value and flag untouched, so the caller's
// defaults survive when no row matches.
bool take_target_rule(const info::passiveinf_t& row, std::int32_t key, std::int32_t& value, bool& flag,
                      bool flag_when_set)
{
    if (row_parameter(row, 0) != key)
        return false;
    value = row_parameter(row, 1);
    flag = (row_parameter(row, 2) != 0) == flag_when_set;
    return true;
}

// Keeps extremes, not sums: from 0 and 0, the amounts -0.2, 0.5 and 0.3 leave low at -0.2 and high
// at 0.5. An amount of 0 never moves bounds that start at 0.
void widen(amount_bounds_t& bounds, float amount)
{
    if (amount < 0.0f) {
        if (amount < bounds.low)
            bounds.low = amount;
    } else if (amount > bounds.high) {
        bounds.high = amount;
    }
}

// False when the id has no condition record, when no application was handed in, or when the
// application itself answers false; callers then leave their results as they were.
bool apply_named_condition(const info::passiveinf_t& row, const apply_condition_t& apply)
{
    const info::conditioninf_t* condition = find_conditioninf(row_parameter(row, 0));
    return condition != nullptr && apply && apply(*condition, row_parameter(row, 1));
}

}  // namespace

bool target_rule_106(const info::passiveinf_t& row, std::int32_t key, std::int32_t& value, bool& flag)
{
    return take_target_rule(row, key, value, flag, true);
}

bool target_rule_104(const info::passiveinf_t& row, std::int32_t key, std::int32_t& value, bool& flag)
{
    return take_target_rule(row, key, value, flag, false);
}

bool seal_bars_free_action(const info::passiveinf_t& row)
{
    return (row_parameter(row, 0) & kSealsFreeAction) != 0;
}

bool seal_bars_interface_use(const info::passiveinf_t& row)
{
    return (row_parameter(row, 0) & kSealsInterfaceUse) != 0;
}

bool clear_sealed_bits(const info::passiveinf_t& row, std::uint16_t& mask, bool with_bit_2)
{
    // A row with 0x000A clears both bits when bit 0x0002 counts; otherwise it clears only 0x0008,
    // and a mask of 0x000A keeps 0x0002. Bits outside the skill set never touch the mask.
    std::uint16_t bits = static_cast<std::uint16_t>(row_parameter(row, 0)) & kSkillSealBits;
    if (!with_bit_2)
        bits &= static_cast<std::uint16_t>(~kSealsFreeAction);
    mask &= static_cast<std::uint16_t>(~bits);
    return false;
}

bool gather_seal_bits(const info::passiveinf_t& row, std::int32_t& bits)
{
    bits |= row_parameter(row, 0);
    return false;
}

bool keep_largest_first_rate(const info::passiveinf_t& row, double& largest)
{
    const float rate = row_rate(row, 0);
    if (rate > largest)
        largest = rate;
    return false;
}

bool gather_step_skills(const info::passiveinf_t& row, std::vector<std::int32_t>& skills)
{
    if (row_parameter(row, 0) != 0)
        skills.push_back(row_parameter(row, 0));
    return false;
}

bool widen_attack_bounds(const info::passiveinf_t& row, std::int32_t key, std::uint8_t flags,
                         amount_bounds_t& bounds)
{
    // An unset p2 makes the row apply to every key; a set one must equal it.
    const std::int32_t target = row_parameter(row, 1);
    if (target != kUnsetParameter && target != key)
        return false;
    const std::int32_t side = row_parameter(row, 0);
    if ((side == 1 && (flags & 0x01) != 0) || (side == 3 && (flags & 0x02) != 0))
        widen(bounds, row_rate(row, 1));
    return false;
}

bool widen_knockback_bounds(const info::passiveinf_t& row, amount_bounds_t& bounds)
{
    widen(bounds, row_rate(row, 1));
    return false;
}

bool add_inflict_rate(const info::passiveinf_t& row, const inflict_rule_t& rule, double& total)
{
    const std::int32_t condition = row_parameter(row, 0);
    const bool matches =
        condition == rule.condition || (condition == kUnsetParameter && rule.open_to_unset_rows);
    if (!matches)
        return false;
    const float rate = row_rate(row, rule.rate_index);
    // Added before the stop test, so the total includes the sure rate. Only a single row's rate
    // ends the walk: two rows of 0.6 bring the total to about 1.2 and the walk still goes on.
    total += rate;
    return rate >= 1.0f;
}

bool count_condition_rows(const info::passiveinf_t& row, std::int32_t key, std::int32_t& counter)
{
    if (row_parameter(row, 0) == key)
        counter += row_parameter(row, 1);
    return false;
}

bool apply_hug_condition(const info::passiveinf_t& row, const apply_condition_t& apply, std::int32_t& result,
                         bool& applied)
{
    if (!apply_named_condition(row, apply))
        return false;
    // A result that is already non-zero is kept; the flag below is set either way.
    if (result == 0)
        result = 2;
    applied = true;
    return false;
}

bool apply_bad_condition(const info::passiveinf_t& row, const apply_condition_t& apply, bool& applied,
                         const std::function<void()>& release_pending)
{
    if (!apply_named_condition(row, apply))
        return false;
    // Set but never cleared here, so one applied row is enough whatever later rows do. The release
    // runs again for each further row that applies, so it must bear repeated calls.
    applied = true;
    if (release_pending)
        release_pending();
    return false;
}

bool repair_test_fails(const info::passiveinf_t& row, bool use_first,
                       const std::function<bool(std::int32_t)>& flag_test, bool& failed)
{
    const std::int32_t flags = row_parameter(row, use_first ? 0 : 1);
    // Without a flag test the row counts as failed, just as when the test answers false.
    if (flag_test && flag_test(flags))
        return false;
    failed = true;
    return true;
}

bool add_summoned_condition(const info::passiveinf_t&, std::set<std::int32_t>& conditions)
{
    conditions.insert(kSummonedCondition);
    return false;
}

}  // namespace rothmel::battle
