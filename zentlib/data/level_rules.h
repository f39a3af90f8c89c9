// Levels and experience over the level table: record n gives the experience at which level n
// begins.
#pragma once
#include <cstdint>

namespace rothmel {

struct level_record_t {
    std::int32_t level = 1;
    std::int32_t best_level = 1;
    std::int32_t exp = 0;
};

struct level_change_t {
    std::int32_t kind = 0;  // 2 new best level, 1 up, -1 down, 0 no change
    std::int32_t from = 0;
    std::int32_t to = 0;

    bool operator==(const level_change_t&) const = default;
};

// 0 below level 1, 2147483647 from the table's record count up.
std::int32_t levelinf_exp(std::int32_t level);
// Keeps exp inside the level's range (reset 1 starts it from 0) and raises the best level.
void clamp_exp_to_level(level_record_t& record, std::int32_t reset);
level_change_t set_level_capped(level_record_t& record, std::int32_t new_level, std::int32_t cap, std::int32_t reset);
level_change_t set_experience(level_record_t& record, std::int32_t experience, std::int32_t cap);
// Kind 0 the player, 2 no cap, others the companions.
std::int32_t level_cap_by_kind(std::int32_t kind);
level_record_t make_level_record(std::int32_t level);

}  // namespace rothmel
