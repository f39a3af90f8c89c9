// Stops a script spreads over the rooms: a share of the free room cells, taken in turn by the
// records of a pick list in which each id stands as often as its whole weight.
#pragma once
#include <cstdint>
#include <vector>

namespace rothmel::battle {

class system_t;

struct stop_entry_t {
    std::int32_t id = 0;
    double weight = 1.0;
};

// The percent of the room cells no unit covers (radius 1 from the player), at most all of them;
// up to twice that many attempts. Ids without a unit record, and ids whose weights add up to less
// than 1 (or to no number), take no part. How many were placed.
std::int32_t spread_stops(system_t& system, double percent, const std::vector<stop_entry_t>& entries);

}  // namespace rothmel::battle
