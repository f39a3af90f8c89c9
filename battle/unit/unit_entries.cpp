/*
 * Edits the table of entries a unit holds, keyed by passive kind with several entries allowed per
 * kind, and derives small values from its passives. The operations that return a change record
 * take the source ids before they touch the table, so a caller can compare them with a fresh
 * entry_sources afterwards. Most erasing goes through one shared helper. The rules at the end only
 * read, and the kind-95 list takes its rates from the kind-119 maximum.
 */
#include "battle/unit/unit_entries.h"

#include <algorithm>

#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kCountDownSource = 0x24000015;
constexpr std::uint8_t kRemovalMark = 0x01;

template <class Remove>
entries_change_t erase_entries(unit_t& unit, Remove remove)
{
    // The sources are collected before the erase; afterwards the ids of the erased entries could
    // be gone.
    entries_change_t change{false, entry_sources(unit)};
    const std::size_t erased = std::erase_if(unit.entries_for_update(), remove);
    change.changed = erased != 0;
    return change;
}

// Of the entries of one kind granted by the source, keeps the one with the largest value.
void keep_largest(passive_list_t& entries, std::int32_t kind, std::int32_t source)
{
    const auto [first, last] = entries.equal_range(kind);
    // Here the end of the range means that no entry of the source was met yet.
    auto best = last;
    std::size_t count = 0;
    for (auto it = first; it != last; ++it) {
        if (it->second.id != source)
            continue;
        ++count;
        // The strict comparison keeps the first on ties: of 3, 5 and 5 the first 5 stays.
        if (best == last || it->second.remaining > best->second.remaining)
            best = it;
    }
    if (count < 2)
        return;
    // Copied out first, because the erase below also removes the entry that best points to.
    const passive_entry_t kept = best->second;
    std::erase_if(entries, [&](const auto& entry) { return entry.first == kind && entry.second.id == source; });
    entries.emplace(kind, kept);
}

bool any_row_below_one(unit_t& unit, std::int32_t kind)
{
    return unit.for_each_passive(kind, [](const info::passiveinf_t& row) { return fields::passive_param(row, 0) < 1; });
}

}  // namespace

std::vector<std::int32_t> entry_sources(unit_t& unit)
{
    std::vector<std::int32_t> sources;
    if (const passive_list_t* entries = unit.entries())
        for (const auto& [kind, entry] : *entries)
            sources.push_back(entry.id);
    // Sorting has to come first, since unique drops only neighbouring duplicates.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

entries_change_t add_passives_of(unit_t& unit, std::int32_t source, double value)
{
    entries_change_t change{false, entry_sources(unit)};
    const auto [first, last] = find_passiveinf_range(source);
    passive_list_t& entries = unit.entries_for_update();
    for (const info::passiveinf_t* row = first; row != last; ++row) {
        const std::int32_t kind = fields::passive_kind(*row);
        entries.emplace(kind, passive_entry_t{source, fields::passive_rank(*row), row, nullptr, value});
        // Runs after each row, so an entry from an earlier grant competes too: with 4 held and 2
        // added, 4 stays. The change is reported even then.
        keep_largest(entries, kind, source);
        change.changed = true;
    }
    return change;
}

entries_change_t remove_passives_of(unit_t& unit, std::int32_t source)
{
    return erase_entries(unit, [&](const auto& entry) {
        // The null test comes first because the source is read through the row. The row's source
        // decides here, not the entry's id.
        return entry.second.passive == nullptr || fields::passive_source(*entry.second.passive) == source;
    });
}

passive_list_t entries_matching(unit_t& unit, const std::function<bool(const passive_entry_t&)>& test)
{
    passive_list_t picked;
    if (const passive_list_t* entries = unit.entries())
        for (const auto& [kind, entry] : *entries)
            if (test(entry))
                picked.emplace(kind, entry);
    return picked;
}

passive_list_t entries_of_source(unit_t& unit, std::int32_t source)
{
    return entries_matching(unit, [source](const passive_entry_t& entry) {
        // Entries without a row are left out here, although remove_passives_of erases them as
        // well.
        return entry.passive != nullptr && fields::passive_source(*entry.passive) == source;
    });
}

entries_change_t remove_entries(unit_t& unit, const passive_list_t& entries)
{
    entries_change_t change{false, entry_sources(unit)};
    // Returns before the table is requested for update, so an empty list leaves it untouched.
    if (entries.empty())
        return change;
    passive_list_t& held = unit.entries_for_update();
    for (const auto& [kind, entry] : entries) {
        const auto [first, last] = held.equal_range(kind);
        const auto same = std::find_if(first, last, [&](const auto& other) {
            // The remaining value is not compared, so a copy taken earlier still finds its entry
            // after a count-down.
            return other.second.id == entry.id && other.second.passive == entry.passive;
        });
        if (same == last)
            continue;
        // One listed entry erases one held entry; two equal ones in the list can take two.
        held.erase(same);
        change.changed = true;
    }
    return change;
}

entries_change_t count_down_entries(unit_t& unit)
{
    entries_change_t change{false, entry_sources(unit)};
    for (auto& [kind, entry] : unit.entries_for_update())
        if (entry.passive != nullptr && entry.id == kCountDownSource) {
            // An entry at 2 goes to 1, then to 0, and is erased by the third call at -1. The limit
            // of -0.1 keeps an entry at 0 even if rounding puts it slightly below.
            entry.remaining -= 1.0;
            change.changed = true;
        }
    // Its own list of sources is ignored; the one taken at the start is returned.
    const entries_change_t erased = erase_entries(unit, [](const auto& entry) {
        return entry.second.passive == nullptr || (entry.second.id == kCountDownSource && entry.second.remaining < -0.1);
    });
    change.changed = change.changed || erased.changed;
    return change;
}

entries_change_t drop_marked_entries(unit_t& unit)
{
    return erase_entries(unit, [](const auto& entry) {
        return entry.second.passive == nullptr || (fields::passive_flags(*entry.second.passive) & kRemovalMark);
    });
}

entries_change_t clear_entries(unit_t& unit)
{
    return erase_entries(unit, [](const auto&) { return true; });
}

void take_passives_of(unit_t& unit, unit_t& other)
{
    const passive_list_t* source = other.entries();
    // Without a table on the other side the unit keeps its own entries. The second test skips
    // copying a table onto itself.
    if (source == nullptr || source == unit.entries())
        return;
    unit.entries_for_update() = *source;
}

std::int32_t passive_28_sign(unit_t& unit)
{
    if (!unit.has_passive(28))
        return 0;
    // A kind-27 row with a first parameter below 1 cancels kind 28 to 0. Otherwise the unit's own
    // kind-28 rows decide: one below 1 gives -1, none gives 1.
    if (unit.has_passive(27) && any_row_below_one(unit, 27))
        return 0;
    return any_row_below_one(unit, 28) ? -1 : 1;
}

std::int32_t passive_27_sign(unit_t& unit)
{
    if (!unit.has_passive(27))
        return 0;
    if (unit.has_passive(28) && any_row_below_one(unit, 28))
        return 0;
    // Same test as for kind 28 with the signs swapped: a row below 1 gives 1, none gives -1.
    return any_row_below_one(unit, 27) ? 1 : -1;
}

std::pair<float, float> passive_pair_max(unit_t& unit)
{
    if (!unit.has_passive(119))
        return {1.0f, 1.0f};
    // Each half is maximised separately: rows (1.5, 1.0) and (1.2, 2.0) give (1.5, 2.0), which no
    // single row holds. Starting at 0 means that negative rates never come out.
    std::pair<float, float> best{0.0f, 0.0f};
    unit.for_each_passive(119, [&](const info::passiveinf_t& row) {
        best.first = std::max(best.first, fields::passive_addend(row));
        best.second = std::max(best.second, fields::passive_factor(row));
        return false;
    });
    return best;
}

std::vector<passive_95_entry_t> passive_95_entries(unit_t& unit)
{
    std::vector<passive_95_entry_t> entries;
    if (!unit.has_passive(95))
        return entries;
    const std::pair<float, float> pair = passive_pair_max(unit);
    unit.for_each_passive(95, [&](const info::passiveinf_t& row) {
        // A row whose first parameter is 0 names no id and is skipped; the others all get the same
        // pair.
        if (const std::int32_t id = fields::passive_param(row, 0))
            entries.push_back({id, pair.first, pair.second});
        return false;
    });
    return entries;
}

}  // namespace rothmel::battle::unit
