// The granted entries of an NPC (conditions and skills add and remove them) and the small rules
// other code reads from a unit's passives.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

// What an entry operation did: whether the table changed, and the source ids present before.
struct entries_change_t {
    bool changed = false;
    std::vector<std::int32_t> before;
};

// The sorted, duplicate-free source ids of the unit's entries.
std::vector<std::int32_t> entry_sources(unit_t& unit);

// One entry per row of the source; of the entries of one kind granted by the source, only the
// one with the largest value stays (the first met on ties).
entries_change_t add_passives_of(unit_t& unit, std::int32_t source, double value);
// Entries of the source's rows, and entries without a row.
entries_change_t remove_passives_of(unit_t& unit, std::int32_t source);
// Copies of the unit's entries the test picks, under their kinds; empty when none does.
passive_list_t entries_matching(unit_t& unit, const std::function<bool(const passive_entry_t&)>& test);
// The entries whose row the source grants.
passive_list_t entries_of_source(unit_t& unit, std::int32_t source);
// One of the unit's entries for each listed one (same kind, id and row), where it still holds it.
entries_change_t remove_entries(unit_t& unit, const passive_list_t& entries);
// Entries of the count-down source lose 1 a turn and go below -0.1.
entries_change_t count_down_entries(unit_t& unit);
// Entries whose row carries the removal mark, and entries without a row.
entries_change_t drop_marked_entries(unit_t& unit);
entries_change_t clear_entries(unit_t& unit);
// The unit's entries become a copy of the other's, unless they are the same already.
void take_passives_of(unit_t& unit, unit_t& other);

// The two mirrored tri-states of passive kinds 27 and 28.
std::int32_t passive_27_sign(unit_t& unit);
std::int32_t passive_28_sign(unit_t& unit);
// (1, 1) without kind 119; else the largest first and second rates of its rows.
std::pair<float, float> passive_pair_max(unit_t& unit);
struct passive_95_entry_t {
    std::int32_t id = 0;
    float first = 0.0f;
    float second = 0.0f;
};
std::vector<passive_95_entry_t> passive_95_entries(unit_t& unit);

}  // namespace rothmel::battle::unit
