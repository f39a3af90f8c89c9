#include "battle/logic/actions/condition_hooks.h"

#include "battle/battle_hooks.h"
#include "battle/logic/actions/condition_log.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kNoLevel = 0;
constexpr std::int32_t kNoBonus = 0;

// The unit lays the condition on itself: no putter's relation changes its duration.
condition_effect_t apply_with_default_duration(unit::unit_t& unit, const info::conditioninf_t& condition)
{
    condition_change_t change = put_condition(unit, unit, condition, kNoLevel, kDurationFromTable, kNoBonus);
    return {std::move(change.before), unit::entry_sources(unit), change.changed};
}

}  // namespace

void fill_condition_hooks(system_hooks_t& hooks)
{
    hooks.apply_condition_effect.set(apply_with_default_duration);
    // A line only for a condition the unit carries now; it reads differently when the unit
    // carried it before.
    hooks.condition_log_text.set(
        [](const unit::unit_t& unit, const info::conditioninf_t& condition, const std::vector<std::int32_t>&,
           const std::vector<std::int32_t>&, bool in_after, bool in_before) {
            return condition_log_line(condition, unit, false, in_after, in_before).text;
        });
}

}  // namespace rothmel::battle::logic
