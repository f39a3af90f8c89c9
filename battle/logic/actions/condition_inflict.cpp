/*
 * Puts conditions from passive entries on units: passive-62 entries on the user before the targets
 * are handled, passive-2 entries on a target the action hit. Both paths load one entry into
 * `params_` and then ask condition_lands, which calls back into test_chance. Since test_chance
 * reads `params_`, an entry must be loaded before its landing is tested. What lands is handed to
 * add_condition_plain.
 */
#include "battle/logic/actions/condition_inflict.h"

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kInflictionPassive = 2;
constexpr std::int32_t kSelfInflictionPassive = 62;
constexpr std::int32_t kFirstItemKind = 6;
constexpr std::int32_t kLastItemKind = 7;

bool living(const unit::unit_snapshot_t& snapshot) { return snapshot.unit->stored_hp() >= 1.0; }

}  // namespace

void inflict_t::take_params(const info::passiveinf_t& row)
{
    params_.condition = fields::passive_param(row, 0);
    params_.duration_bonus = fields::passive_param(row, 1);
    params_.chances = {row.rates[0], row.rates[1], row.rates[2]};
}

// A chance of 100 or more answers 1, which takes hold without the resistance roll, though
// condition_lands has by then turned away immune targets and shrugged-off repeats. A smaller
// chance is drawn: success answers 0, so the resistance still has its roll, and failure answers
// -1.
std::int32_t inflict_t::test_chance(unit::unit_snapshot_t& target, const info::conditioninf_t&)
{
    const double chance = params_.chances[class_index_of(*target.unit)];
    if (chance >= 100.0)
        return 1;
    return draw_chance(condition_seed_of(*target.unit), chance) ? 0 : -1;
}

// With a modifier and an item of kind 6 or 7, the item's entries replace the user's own instead of
// joining them.
passive_counts_t inflict_t::infliction_entries() const
{
    const std::shared_ptr<item_t>& item = skill_use != nullptr ? skill_use->item : nullptr;
    if (modifier != nullptr && item != nullptr) {
        const std::int32_t kind = item_kind(*item);
        if (kind >= kFirstItemKind && kind <= kLastItemKind)
            return item_passive_counts(*item, 0, true, kInflictionPassive);
    }
    return user->unit->collect_passives(kInflictionPassive);
}

bool inflict_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || !living(target) || is_object_unit(*target.unit) ||
        (skill_use != nullptr && skill_use->stats_record != nullptr))
        return false;
    bool any_added = false;
    for (const auto& [row, count] : infliction_entries()) {
        take_params(*row);
        const info::conditioninf_t* condition = find_conditioninf(params_.condition);
        if (!condition_applicable(*this, target, condition))
            continue;
        // Asked just for a condition that names a reflected id. The answer is remembered per
        // target, so several entries in one action do not draw a reflection again.
        if (fields::condition_reflected_id(*condition, 0) != 0 && resist_test(*this, target) != 0)
            continue;
        // Each count is one more chance; the condition goes on once at most.
        for (std::uint32_t attempt = 0; attempt < count; ++attempt) {
            if (!condition_lands(*this, target, *condition, false))
                continue;
            if (add_condition_plain(*this, subject, target, *condition, kDurationFromTable, params_.duration_bonus, true)) {
                any_added = true;
                break;
            }
        }
    }
    if (any_added && param_word(0) != 0)
        target.conditions_changed = true;
    return any_added;
}

bool inflict_t::global_before_compute(target_list&)
{
    unit::unit_t& self = *user->unit;
    if (!self.has_passive(kSelfInflictionPassive))
        return true;
    // The count is not used here: an entry held three times still gets one roll. The entry's
    // duration bonus is not applied either, as 0 is passed for it.
    for (const auto& [row, count] : self.collect_passives(kSelfInflictionPassive)) {
        const info::conditioninf_t* condition = find_conditioninf(fields::passive_param(*row, 0));
        if (!condition_applicable(*this, *user, condition))
            continue;
        take_params(*row);
        if (condition_lands(*this, *user, *condition, false) &&
            add_condition_plain(*this, std::nullopt, *user, *condition, kDurationFromTable, 0, false))
            user->conditions_changed = true;
    }
    return true;
}

}  // namespace rothmel::battle::logic
