/*
 * Filters a unit's passive list in place and reports which ids it held beforehand. The erase, keep
 * and tick functions hand a predicate to remove_entries, which walks the list once and copies the
 * ids just before its first erase. An entry whose passive row is null goes in that walk whatever
 * the predicate tests. The tick predicates also lower the remaining time, so a second call counts
 * a second step. The move between two lists has its own loop and goes by the condition's flags
 * alone.
 */
#include "zentlib/store/condition_passives.h"

#include <algorithm>

#include "zentlib/data/record_fields.h"

namespace rothmel {

namespace {

// An entry ends only below this, not at zero: 1.0 remaining drops to 0.0 and stays after one full
// step, then reaches -1.0 and goes on the second.
constexpr double expiry = -0.1;
constexpr std::int32_t unhalved_condition = 0x24000004;

// Removes the entries the test picks, and every entry without a row; the record takes the
// ids before the first removal.
template <class Remove>
change_record_t remove_entries(passive_list_t& list, Remove remove)
{
    change_record_t record;
    for (auto it = list.begin(); it != list.end();) {
        // The null test comes first, so the predicates may dereference the passive row.
        if (it->second.passive != nullptr && !remove(it->second)) {
            ++it;
            continue;
        }
        if (!record.changed) {
            record.before = source_ids_of(list);
            record.changed = true;
        }
        it = list.erase(it);
    }
    return record;
}

bool from_source(const passive_entry_t& entry, std::int32_t source)
{
    return fields::passive_source(*entry.passive) == source;
}

bool count_down(passive_entry_t& entry, double step)
{
    entry.remaining -= step;
    return entry.remaining < expiry;
}

// Needs an entry with a condition. Matching rows add count times addend and halving comes last: a
// count of 2 with addend 1 gives 3.0, or 1.5 when halved.
double recovery_step(const passive_entry_t& entry, const passive_counts_t& counts, bool half)
{
    const std::int32_t id = entry.condition->id;
    double step = 1.0;
    for (const auto& [row, count] : counts)
        if (fields::passive_param(*row, 0) == id)
            step += count * static_cast<double>(fields::passive_addend(*row));
    if (half && id != unhalved_condition)
        step *= 0.5;
    return step;
}

}  // namespace

std::vector<std::int32_t> source_ids_of(const passive_list_t& list)
{
    std::vector<std::int32_t> ids;
    ids.reserve(list.size());
    for (const auto& [kind, entry] : list)
        ids.push_back(entry.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

change_record_t erase_source_passives(passive_list_t& list, std::int32_t source)
{
    return remove_entries(list, [&](const passive_entry_t& e) { return from_source(e, source); });
}

change_record_t tick_source_passives(passive_list_t& list, std::int32_t source)
{
    // The source test short-circuits, so entries from other sources keep their remaining time.
    return remove_entries(list, [&](passive_entry_t& e) { return from_source(e, source) && count_down(e, 1.0); });
}

change_record_t erase_flagged_passives(passive_list_t& list)
{
    return remove_entries(list, [](const passive_entry_t& e) { return (fields::passive_flags(*e.passive) & 0x01) != 0; });
}

change_record_t keep_protected_passives(passive_list_t& list)
{
    return remove_entries(list, [](const passive_entry_t& e) {
        return e.condition == nullptr || !(fields::condition_flags50(*e.condition) & 0x02);
    });
}

move_changes_t move_condition_passives(passive_list_t& target, passive_list_t& source, bool skip)
{
    move_changes_t changes;
    for (auto it = source.begin(); it != source.end();) {
        const info::conditioninf_t* condition = it->second.condition;
        const std::uint8_t flags = condition != nullptr ? fields::condition_flags50(*condition) : 0;
        if (!(flags & 0x40) || (skip && (flags & 0x04))) {
            ++it;
            continue;
        }
        // Both id lists are taken before the first emplace, so the target's does not yet include a
        // moved entry.
        if (!changes.target.changed) {
            changes.target = {true, source_ids_of(target)};
            changes.source = {true, source_ids_of(source)};
        }
        target.emplace(it->first, it->second);
        it = source.erase(it);
    }
    return changes;
}

change_record_t tick_condition_passives(passive_list_t& list, const passive_counts_t& counts, bool hold, bool half,
                                        std::vector<std::int32_t>* report)
{
    change_record_t record = remove_entries(list, [&](passive_entry_t& e) {
        // Entries without a condition lose 1.0 a call, whatever hold and half say.
        if (e.condition == nullptr)
            return count_down(e, 1.0);
        const std::uint8_t flags50 = fields::condition_flags50(*e.condition);
        const std::uint8_t flags52 = fields::condition_flags52(*e.condition);
        if ((flags50 & 0x20) || (hold && (flags52 & 0x04)))
            return false;
        const bool expired = count_down(e, recovery_step(e, counts, half));
        if (expired && (flags52 & 0x04) && report != nullptr)
            report->push_back(e.condition->id);
        return expired;
    });
    if (report != nullptr) {
        // The report is not emptied beforehand, so ids the caller left in it are sorted and merged
        // with the new ones.
        std::sort(report->begin(), report->end());
        report->erase(std::unique(report->begin(), report->end()), report->end());
    }
    return record;
}

}  // namespace rothmel
