// The full reset of the game data that runs before every load and every new game, with the steps
// of the layers above the store handed in at start-up; and the scripts' coarse operations on the
// party: levels back to their start or best, new floor seeds, a test set-up, new companions.
#pragma once
#include <cstdint>
#include <functional>

#include "zentlib/store/game_store.h"

namespace rothmel {

// Each hook runs at its step of ResetGameData; an empty one is skipped.
struct reset_hooks_t {
    std::function<void()> release_core_body;      // step 1
    std::function<void()> release_battle_system;  // step 1
    std::function<void()> restart_hud_draws;      // step 2
    std::function<void()> clear_operation_guide;  // step 4
    std::function<void()> drop_companion_counts;  // step 12
    std::function<void()> empty_sound_cache;      // step 16, under the cache's lock
    std::function<void()> reload_voice_table;     // step 17
    std::function<void()> reset_battle_texts;     // step 17
    std::function<void()> forget_field_default;   // step 17
    std::function<void()> drop_battle_caches;     // step 18: range, action code, motion and DP skill tables
};
reset_hooks_t& reset_hooks();

void ResetGameData();

// Records the best experience, then sets the levels back to 1 (full) or to what the best
// experience reaches; companions that leave on a reset are dropped. True.
bool reset_status(bool full);
void level_from_best_experience(std::map<std::int32_t, std::int32_t>& bexp, level_record_t& record,
                                std::int32_t key);
// Four new seed words into variables 8 to 11 from a private generator seeded once. True.
bool reset_floor_seeds();
struct test_status_t {
    std::int32_t player_level = 1;
    double player_hp_ratio = 1.0;
    std::int32_t player_mp = 0;
    double player_dp = 0.0;
    std::int32_t player_tp = 0;
    std::int32_t companion_level = 1;
    double companion_hp_ratio = 1.0;
};
void test_status(const test_status_t& values);
struct added_companion_t {
    std::int32_t id = 0;
    bool created = false;
};
added_companion_t add_companion(std::int32_t id);

}  // namespace rothmel
