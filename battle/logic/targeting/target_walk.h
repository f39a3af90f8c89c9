// The working state of one target enumeration, shared by its stages: what the range reaches,
// where it aims and which pattern is laid there. Nothing survives the call but the record.
#pragma once
#include <cstdint>

#include "battle/logic/targeting/meddling_scope.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/logic/targeting/skill_roll.h"
#include "battle/logic/targeting/skill_targets.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

struct target_walk_t {
    // The call's inputs.
    const info::skillinf_t& skill;
    unit::unit_t& user;
    bool line_test = false;
    std::int32_t direction = 0;
    bool force_target = false;
    bool indiscriminate = false;
    bool preview = false;
    skill_roll_t roll;

    range_key_t key;
    stratum::both_edge_t aim;
    bool aimed = false;
    std::int32_t pattern = 0;
    std::int32_t pattern_mode = 0;
    bool guard26 = false;
    // Taken by a single-aim range once it has found a target; held until the call returns.
    meddling_ptr scope;
    // The record being filled; its cells are the reachable cells.
    skill_targets_t record;
};

}  // namespace rothmel::battle::logic
