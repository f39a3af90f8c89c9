/*
 * Gives a struck target extra conditions: greed_t puts one of up to three on a unit with the greed
 * passive, and copy_conditions_t hands over the user's own. Both pass through takes_gifts first.
 * Greed goes through add_condition_plain, while the copy edits the passive entries directly and
 * then reports each id to present_condition_change.
 */
#include "battle/logic/actions/condition_gifts.h"

#include <algorithm>

#include "base/random.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kGreedPassive = 78;
// Greed row parameters by index: the duration, then up to three conditions.
constexpr std::size_t kGreedDurationParam = 0;
constexpr std::size_t kFirstGreedCondition = 1;
constexpr std::size_t kGreedConditions = 3;

bool takes_gifts(const action_t& action, subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // A target that was missed, has less than 1 HP or is an object takes nothing, nor does one
    // reached by a skill use with a stats record.
    return hit_state(*subject) >= kHit && target.unit->stored_hp() >= 1.0 && !is_object_unit(*target.unit) &&
           (action.skill_use == nullptr || action.skill_use->stats_record == nullptr);
}

// The records in the order the duration word's draws give them.
void shuffle_on_duration_word(std::vector<const info::conditioninf_t*>& records)
{
    // Draws on the same seed word as random durations, so adding or dropping a shuffle shifts the
    // durations drawn after it.
    use_seed_word(seed_role_t::duration,
                  [&](xorshift32_t& engine) { shuffle_range(engine, records.begin(), records.end()); });
}

bool copyable(const info::conditioninf_t& condition, bool same_side, bool other_side)
{
    return (same_side && (condition.flags & kCopySameSide) != 0) || (other_side && (condition.flags & kCopyOtherSide) != 0);
}

}  // namespace

bool greed_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (!takes_gifts(*this, subject, target) || !target.unit->has_passive(kGreedPassive))
        return false;
    std::vector<const info::conditioninf_t*> records;
    // An id without a record is left out, so a row with one unknown id shuffles the other two.
    for (std::size_t i = 0; i < kGreedConditions; ++i)
        if (const info::conditioninf_t* record = find_conditioninf(param_word(kFirstGreedCondition + i)))
            records.push_back(record);
    shuffle_on_duration_word(records);
    const std::int32_t duration = param_word(kGreedDurationParam);
    // The shuffled order is the order of trying: if the first condition doesn't go on, the next
    // gets its turn, and the first success ends the loop.
    for (const info::conditioninf_t* record : records)
        if (add_condition_plain(*this, subject, target, *record, duration, 0, true)) {
            target.conditions_changed = true;
            return true;
        }
    return false;
}

copied_conditions_t copy_conditions_from(unit::unit_t& target, unit::unit_t& source, bool same_side, bool other_side)
{
    copied_conditions_t copied;
    const passive_list_t* entries = source.entries();
    // Copying a unit onto itself would remove its own conditions first, so it is refused along
    // with an empty source.
    if (entries == nullptr || &target == &source)
        return copied;
    std::vector<std::pair<std::int32_t, passive_entry_t>> taken;
    for (const auto& [kind, entry] : *entries) {
        const info::conditioninf_t* condition = entry.passive != nullptr ? find_conditioninf(entry.id) : nullptr;
        if (condition == nullptr || !copyable(*condition, same_side, other_side))
            continue;
        // Whole entries are kept, several per id if the source has them, while `ids` lists each id
        // once: two entries of A and one of B give three entries and two ids.
        taken.emplace_back(kind, entry);
        if (std::ranges::find(copied.ids, entry.id) == copied.ids.end())
            copied.ids.push_back(entry.id);
    }
    // The target's old entries of these ids go first, so the copies replace them instead of
    // standing beside them.
    for (const std::int32_t id : copied.ids)
        unit::remove_passives_of(target, id);
    passive_list_t& own = target.entries_for_update();
    for (const auto& [kind, entry] : taken)
        own.emplace(kind, entry);
    copied.changed = !taken.empty();
    return copied;
}

bool copy_conditions_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (!takes_gifts(*this, subject, target) || target.unit == user->unit)
        return false;
    const bool same = (unit::friendly_byte(user->unit->sides) == 0) == (unit::friendly_byte(target.unit->sides) == 0);
    const copied_conditions_t change = copy_conditions_from(*target.unit, *user->unit, same, !same);
    // The empty `before` list makes each copied condition count as new, so the turning condition
    // draws a new facing even if the target had it already.
    if (change.changed)
        for (const std::int32_t id : change.ids)
            if (const info::conditioninf_t* record = find_conditioninf(id))
                present_condition_change(*order, subject, target, *record, {}, true);
    // True even when the user had nothing to copy.
    return true;
}

}  // namespace rothmel::battle::logic
