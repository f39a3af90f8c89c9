// An NPC's step closer to a target area, in up to three stages: the best cell around it by
// distance and by how many units could strike it there, then the floor's route towards another
// room or along a corridor, then a plain greedy step (unless it approaches to strike).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The hidden units that blocked the local step's cells, by the direction being tested.
struct hidden_blockers_record_t {
    std::int32_t direction = -1;
    std::map<std::int32_t, std::vector<serial_t>> by_direction;
};

struct approach_request_t {
    std::int32_t step_mode = 0;
    bool no_stay = false;
    // Approaching to strike: in a corridor a unit the basic attack could hit blocks no better
    // than a wall, and the plain greedy step is never made.
    bool attack_approach = false;
    bool local_first = false;
    // The unit's room as the caller found it, -1 in a corridor.
    std::int32_t room = -1;
    // Optional, the caller's: set when the corridor attack rule cut the candidates.
    bool* blocked_by_target = nullptr;
    hidden_blockers_record_t* hidden_blockers = nullptr;
};

// 1 the unit stepped (or a later stage found staying best), -1 the local step found staying
// best, 0 no stage acted (nothing moved, no order).
std::int32_t approach_area(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                           const stratum::both_edge_t& target);
std::int32_t approach_unit(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                           const unit::unit_t& target);

}  // namespace rothmel::battle::logic
