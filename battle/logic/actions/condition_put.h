// Putting a condition on a unit: how long it lasts (from the table or given, with the bonus, the
// relation's adjustment and the doubling of one condition), its entries on the unit, the
// entries it takes away, the hold a hug begins, and who put the poison or the hug on the player.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/random.h"
#include "battle/support/seed_roles.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The duration that asks for the condition table's range.
inline constexpr std::int32_t kDurationFromTable = INT32_MIN;
// The table's bound that means a condition without end.
inline constexpr std::int16_t kUnlimitedBound = 0x7fff;

// What putting a condition did: the hug's direction (-1 none), the sorted ids the unit carried
// before and whether the condition's rows went on.
struct condition_change_t {
    std::int32_t hug_direction = -1;
    std::vector<std::int32_t> before;
    bool changed = false;
};

// Runs the draws of `use` on an engine over the role's stored word, which keeps where they ended.
void use_seed_word(seed_role_t role, const std::function<void(xorshift32_t& engine)>& use);

// The turns the condition lasts on the target. Sums are held to the int32 range, so an unlimited
// duration stays unlimited under a bonus, an adjustment or the doubling.
std::int32_t condition_duration(const unit::unit_t& putter, const unit::unit_t& target,
                                const info::conditioninf_t& condition, std::int32_t level, std::int32_t duration,
                                std::int32_t bonus);

condition_change_t put_condition(unit::unit_t& putter, unit::unit_t& target, const info::conditioninf_t& condition,
                                 std::int32_t level, std::int32_t duration, std::int32_t bonus);

}  // namespace rothmel::battle::logic
