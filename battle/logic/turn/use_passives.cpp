/*
 * Removes passive entries from units as a side effect of a skill use and marks their snapshots so
 * that the change gets displayed. For the party trigger, control runs from the user to each other
 * friendly unit, then to the keys that unit's own entries yield for the skill, and ends at the
 * first key that finds something to remove. The snapshots in the target list are the shared state:
 * the changed flag set on them here decides whether conditions are shown.
 */
#include "battle/logic/turn/use_passives.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/use_rows.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kCountDownCondition = 0x24000015;
constexpr std::int32_t kPartyTriggerPassive = 160;
constexpr std::uint32_t kClassFlag = 0x10;
// The timing the trigger tells its change with: lines in the first log slot, form markers flagged.
constexpr std::int32_t kTriggerTiming = -4;

// The source keys of the member's trigger entries that this skill sets off: the skill fails the
// entry's seal flags, or both carry the class flag.
std::vector<std::int32_t> triggered_keys(const info::skillinf_t& skill, unit::unit_t& member)
{
    std::vector<std::int32_t> keys;
    const bool class_skill = (byte_at(skill, 0x51) & kClassFlag) != 0;
    member.for_each_passive(kPartyTriggerPassive, [&](const info::passiveinf_t& row) {
        const auto flags = static_cast<std::uint32_t>(fields::passive_param(row, 0));
        // Either test is enough. With bit 0x10 in both the entry's flags and the skill's byte
        // 0x51, the key is taken whatever the seal test says.
        if (!seal_allows_skill(skill, flags) || ((flags & kClassFlag) != 0 && class_skill))
            keys.push_back(fields::passive_param(row, 1));
        return false;
    });
    return keys;
}

// The reference points at the heap object behind the list's pointer, so it stays good when the
// list grows later.
unit::unit_snapshot_t& snapshot_of(target_list& targets, const std::shared_ptr<unit::unit_t>& unit)
{
    const auto found = std::ranges::find_if(targets, [&](const auto& target) { return target->unit == unit; });
    if (found != targets.end())
        return **found;
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(unit));
    return *targets.back();
}

}  // namespace

bool wake_up_target(act::action_t& order, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (!target.wake_up_due)
        return false;
    if (!unit::change_passives(order, unit, unit::entries_of_source(unit, kCountDownCondition), {}, 0, 0))
        return false;
    target.conditions_changed = true;
    return true;
}

void party_trigger(const info::skillinf_t& skill, act::action_t& order, unit::unit_snapshot_t& member)
{
    unit::unit_t& unit = *member.unit;
    const std::vector<std::int32_t> keys = triggered_keys(skill, unit);
    for (const std::int32_t key : keys) {
        const passive_list_t entries = unit::entries_of_source(unit, key);
        if (entries.empty())
            continue;
        member.conditions_changed = true;
        // All the collected keys are passed as silent ids, though only the entries of the current
        // key are removed. Returning right after limits a member to one key per call.
        unit::change_passives(order, unit, entries, unit::silent_ids_t(keys.begin(), keys.end()), 0, kTriggerTiming);
        return;
    }
}

void trigger_party(const info::skillinf_t& skill, act::action_t& order, unit::unit_t& user, target_list& targets)
{
    if (user.owner == nullptr || unit::friendly_byte(user.sides) == 0 || !user.has_passive(kPartyTriggerPassive))
        return;
    std::vector<std::shared_ptr<unit::unit_t>> members;
    for (const auto& [serial, unit] : user.owner->units)
        if (unit != nullptr && unit.get() != &user && unit::friendly_byte(unit->sides) != 0)
            members.push_back(unit);
    // The members were gathered first, so this loop holds its own shared pointers and does not
    // walk the battle's unit map while passives change.
    for (const std::shared_ptr<unit::unit_t>& member : members) {
        unit::unit_snapshot_t& snapshot = snapshot_of(targets, member);
        party_trigger(skill, order, snapshot);
        // A reused snapshot may arrive with the flag already set, and is then shown even if the
        // trigger removed nothing.
        if (snapshot.conditions_changed)
            show_unit_conditions(order, snapshot);
    }
}

}  // namespace rothmel::battle::logic
