// The removals on a unit's condition passive list (by source, by flag, by ticking down the
// remaining turns, by moving to another unit), each reporting which condition ids the list held
// before its first removal.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/store/passive_map.h"
#include "zentlib/store/status_record.h"

namespace rothmel {

struct change_record_t {
    bool changed = false;
    std::vector<std::int32_t> before;  // sorted distinct ids, taken before the first removal
};

std::vector<std::int32_t> source_ids_of(const passive_list_t& list);
change_record_t erase_source_passives(passive_list_t& list, std::int32_t source);
change_record_t tick_source_passives(passive_list_t& list, std::int32_t source);
change_record_t erase_flagged_passives(passive_list_t& list);
change_record_t keep_protected_passives(passive_list_t& list);
struct move_changes_t {
    change_record_t target;
    change_record_t source;
};
move_changes_t move_condition_passives(passive_list_t& target, passive_list_t& source, bool skip);
// The per-turn countdown; counts are the unit's kind-56 recovery rows. Expired conditions with
// flag 0x04 at offset 52 go into the report (sorted, distinct) when one is given.
change_record_t tick_condition_passives(passive_list_t& list, const passive_counts_t& counts, bool hold, bool half,
                                        std::vector<std::int32_t>* report);

}  // namespace rothmel
