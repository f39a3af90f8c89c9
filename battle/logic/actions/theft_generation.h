// What a thief finds on an enemy that carries nothing: now and then a new item of a random race
// from the drop tables at the floor's level (tuning value 97 is the chance), else the battle's
// fallback item (tuning values 128 to 143). Every draw but the fallback's comes from the theft
// engine, which the thefts from the party use in the same way.
#pragma once
#include <cstdint>
#include <vector>

#include "base/random.h"
#include "battle/support/seed_roles.h"
#include "zentlib/data/table_records.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// Shuffles the weighted entries with the theft engine, then takes the first whose weight exceeds
// what is left of a draw over the total; none when the walk runs out.
template <class Entry>
const Entry* theft_pick(std::vector<Entry>& entries, double total)
{
    std::uint32_t& word = seed_word(seed_role_t::theft);
    xorshift32_t engine(word);
    shuffle_range(engine, entries.begin(), entries.end());
    double r = canonical_double(engine) * total;
    word = engine.x;
    for (const Entry& entry : entries) {
        if (entry.weight > r)
            return &entry;
        r -= entry.weight;
    }
    return nullptr;
}

// The item rows of the race (unit types 6 to 11) that the drop tables offer at the level, with
// their weights there.
weighted_list_t<const info::unitinf_t*> race_drop_candidates(std::int32_t difficulty, std::int32_t level,
                                                             std::int32_t race);

// The new item an unrestricted thief may find; empty (id 0) when the chance or the tables give none.
item_t generated_theft_item(const system_t& system);
// The battle's fallback item; empty when the tuning values name no item row.
item_t fallback_theft_item(system_t& system);

}  // namespace rothmel::battle::logic
