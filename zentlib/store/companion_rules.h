// The rules the camp menus, the battle and the scripts apply to companion records: the level cap
// and experience, the youkon points of a companion against the player's pool (variable 4), and
// the youriki value and rank with their costs (variable 3 pays for ranks). Ids of 0 and
// companions that do not exist answer 0 or false and change nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "zentlib/store/game_store.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/data/table_records.h"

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
    // The rank prices summed in 64 bits: compared with the money as they are, never wrapped.
    std::int64_t cost = 0;
    std::int32_t required = 0;
    std::int32_t target = 0;
};
rank_plan_t youriki_rank_plan(std::int32_t id, std::int32_t current, std::int32_t target);
// Raises the rank by steps when the youriki and variable 3 allow it, paying from variable 3.
bool youriki_rank_up(std::int32_t id, std::int32_t steps);

// "bexp"[kind] rises to the companion's experience (a companion without experience changes
// nothing).
void record_valet_best(std::int32_t id);
void raise_best_from_record(const dvalet_record_t& record);
// The level the best experience ever recorded for the kind reaches, or the record's level when
// that is higher; 0 for an absent companion.
std::int32_t companion_minimum_level(const dvalet_record_t& record);
std::int32_t companion_minimum_level(std::int32_t id);

// A companion's experience set aside while it is raised to its best experience.
struct best_snapshot_t {
    std::int32_t id = 0;
    std::int32_t exp = 0;
    bool remember = false;
};
best_snapshot_t restore_best(std::int32_t id, bool remember);
void apply_snapshot(const best_snapshot_t& snapshot);

// The running totals of the build-up costs from level `from` to `to`: [0, cost of from + 1, ...];
// with affordable, only the totals variable 3 can pay.
std::vector<std::int32_t> build_up_cost_list(std::int32_t from, std::int32_t to, bool affordable);
std::vector<std::int32_t> valet_stat_list(std::int32_t id, bool affordable);

struct build_up_result_t {
    std::int32_t status = 0;  // 2 new best level, 1 up, -1 down, 0 no change
    std::int32_t old_best = 0;
    std::int32_t new_best = 0;
    bool success = false;
};
// Buys `steps` levels of the companion's best experience with variable 3.
build_up_result_t build_up_valet(std::int32_t id, std::int32_t steps);

struct created_companion_t {
    dvalet_record_t* record = nullptr;
    bool created = false;
};
// A new companion starts at its unit record's start level, or lower at the requested level,
// and takes over the build record carried over from another save.
created_companion_t create_companion(std::int32_t id, std::int32_t level);
// create_companion, and the companion's hit counter ("cvalet") is dropped.
created_companion_t add_companion(std::int32_t id, std::int32_t level);
void inherit_from_build(dvalet_record_t& record);

void set_valet_active(std::int32_t id, bool active);
// Drops the companion from the active set, the stored unit records and "dvalet".
void erase_valet(std::int32_t id);
// Stores all three values; 2 when the best level rose, 1 when the level rose, -1 when it fell.
std::int32_t assign_level_record(dvalet_record_t& record, const level_record_t& levels);

// The first of a unit record's four base stats grown to the level by its growth record (the
// base alone without one), at least 1.0.
double stats_at_level(const info::unitinf_t& unit, std::int32_t level);
// The same for a companion's unit record at its level (0 when absent); none without a unit
// record.
std::optional<double> companion_stats(std::int32_t id);

}  // namespace rothmel
