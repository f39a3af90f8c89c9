/*
 * Takes conditions off units and refreshes their display. A curing row works in exactly one of two
 * passes: without a side it cures target by target in compute, with a side it walks all units of
 * the battle in the after pass. Both end in cure, which removes the entries, marks the snapshot
 * and queues the change from the ids before and after. The display kind removes nothing.
 */
#include "battle/logic/actions/condition_refresh.h"

#include <algorithm>
#include <limits>

#include "battle/battle_system.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_ai_tests.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::logic {

namespace {

// As the condition parameter, the lowest int32 selects the marked entries instead of naming one
// id.
constexpr std::int32_t kEveryCurable = std::numeric_limits<std::int32_t>::min();
// Kind parameters by index: the condition, cure the user's side, cure the other side.
constexpr std::size_t kConditionParam = 0;
constexpr std::size_t kOwnSideParam = 1;
constexpr std::size_t kOtherSideParam = 2;

// Decides which pass does the work: compute stops when this is true and the after pass when it is
// false, so no row cures twice.
bool cures_a_side(const action_t& action)
{
    return action.param_word(kOwnSideParam) != 0 || action.param_word(kOtherSideParam) != 0;
}

// Stored health is a fraction, and anything below 1.0 counts as down: 0.5 is out of reach, 1.0 is
// not.
bool out_of_reach(unit::unit_t& unit) { return unit.stored_hp() < 1.0 || is_object_unit(unit); }

// Matches by unit identity, so a unit already targeted is not listed twice. The reference is to
// the snapshot itself and not to its slot, so it survives later growth of the list.
unit::unit_snapshot_t& snapshot_in(target_list& targets, unit::unit_t& unit)
{
    const auto found = std::ranges::find_if(targets, [&](const auto& snapshot) { return snapshot->unit.get() == &unit; });
    if (found != targets.end())
        return **found;
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(unit.shared_unit()));
    return *targets.back();
}

}  // namespace

bool refresh_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (cures_a_side(*this) || hit_state(*subject) < kHit || out_of_reach(*target.unit))
        return false;
    // Returns true even when the target carried nothing to cure; only a side row, a miss or an
    // unreachable unit gives false.
    cure(target, false);
    return true;
}

void refresh_t::cure(unit::unit_snapshot_t& target, bool show)
{
    unit::unit_t& unit = *target.unit;
    const std::int32_t id = param_word(kConditionParam);
    // The change carries the ids from before the removal, which can no longer be read off the unit
    // afterwards and are needed to queue the difference.
    const unit::entries_change_t change = id != kEveryCurable ? unit::remove_passives_of(unit, id)
                                                              : unit::drop_marked_entries(unit);
    if (!change.changed)
        return;
    target.conditions_changed = true;
    unit::apply_condition(*order, unit, change.before, unit::entry_sources(unit), {}, 0, 0);
    if (show)
        show_unit_conditions(*order, target);
}

bool refresh_t::side_cure_reaches(unit::unit_t& unit) const
{
    const bool own = param_word(kOwnSideParam) != 0;
    const bool other = param_word(kOtherSideParam) != 0;
    if (own && other)
        return true;
    // Only whether each byte is zero matters: bytes 1 and 2 are the same side, 0 and 2 are not.
    // With only the own-side parameter set, a user with byte 0 reaches units with byte 0 and no
    // others.
    const bool same_side = (unit::friendly_byte(unit.sides) == 0) == (unit::friendly_byte(user->unit->sides) == 0);
    return same_side ? own : other;
}

void refresh_t::global_after_compute(target_list& targets, std::int32_t)
{
    if (!cures_a_side(*this) || system == nullptr)
        return;
    // Works on a copy of the shared pointers, so the units stay alive and the loop does not depend
    // on the battle's map while cures run.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [serial, unit] : system->units)
        units.push_back(unit);
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        // These tests come before snapshot_in, which would otherwise add units with nothing to
        // cure to the target list.
        if (out_of_reach(*unit) || !has_curable_condition(*unit, *effect) || !side_cure_reaches(*unit))
            continue;
        cure(snapshot_in(targets, *unit), true);
    }
}

bool balloon_t::compute(subject_ref_t, unit::unit_snapshot_t& target)
{
    show_unit_conditions(*order, target);
    if (param_word(0) != 0)
        show_unit_conditions(*order, *user);
    return true;
}

}  // namespace rothmel::battle::logic
