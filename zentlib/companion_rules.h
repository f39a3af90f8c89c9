// The rules the camp menus, the battle and the scripts apply to companion records: the level cap
// and experience, the youkon points of a companion against the player's pool (variable 4), and
// the youriki value and rank with their costs (variable 3 pays for ranks). Ids of 0 and
// companions that do not exist answer 0 or false and change nothing.
#pragma once
#include <cstdint>

#include "zentlib/game_store.h"
#include "zentlib/level_rules.h"

namespace rothmel {

bool companion_exists(std::int32_t id);
// The record, or none; makes the "dvalet" bytes stale.
dvalet_record_t* find_companion_for_update(std::int32_t id);
std::int32_t companion_level(std::int32_t id);

// Tuning value 7, else 8, else 99.
std::int32_t valet_max_level();
level_change_t set_companion_level(dvalet_record_t& record, std::int32_t level);
level_change_t add_companion_experience(dvalet_record_t& record, std::int32_t amount);
// Experience still needed for the next level; 0 at the cap or past the level table.
std::int32_t remaining_experience(std::int32_t id);

// Slots 0 to 3 as stored, slot 4 the sum of slots 1 to 3; other slots are 0.
std::int32_t get_valet_youkon(std::int32_t id, std::int32_t slot);
std::int32_t youkon_limit(const dvalet_record_t& record, std::int32_t slot);
std::int32_t youkon_cost(const dvalet_record_t& record, std::int32_t slot, std::int32_t target);
std::int32_t add_youkon_cost(std::int32_t id, std::int32_t slot, std::int32_t amount);
// Stores the player's pool clamped to [0, its tuning maximum]; the change made.
std::int32_t set_youkon(std::int32_t value);

std::int32_t valet_youriki(std::int32_t id);
std::int32_t valet_youriki_rank(std::int32_t id);
std::int32_t youriki_limit();
std::int32_t youriki_required(std::int32_t rank);
// Store the clamped target (an entry of 0 is removed); the change made.
std::int32_t set_valet_youriki(std::int32_t id, std::int32_t current, std::int32_t target);
std::int32_t valet_youriki_rank_limit(std::int32_t id);
std::int32_t set_valet_youriki_rank(std::int32_t id, std::int32_t current, std::int32_t target);

struct rank_plan_t {
    std::int32_t status = 0;  // 1 reachable, -1 reachable only up to the limit, 0 not
    std::int32_t cost = 0;
    std::int32_t required = 0;
    std::int32_t target = 0;
};
rank_plan_t youriki_rank_plan(std::int32_t id, std::int32_t current, std::int32_t target);
// Raises the rank by steps when the youriki and variable 3 allow it, paying from variable 3.
bool youriki_rank_up(std::int32_t id, std::int32_t steps);

}  // namespace rothmel
