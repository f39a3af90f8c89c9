// The numbers behind a unit's HP and statistics: reading stored HP, the dying test, the level
// scaling of the first statistic, the enemies' dying threshold and the fixed-point carry.
#pragma once
#include <cstdint>

#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::unit {

// 0 for a dead unit (stored below 1), else min(x, stored).
double stored_hp_limited(double stored, double x);
// The HP rules and displays use: 0 when dead, else min(stored, max).
double hp_of(double stored, double max_hp);
// Dead, or at or below threshold of max(1, max) with the stored HP limited to that.
bool is_dying_at(double stored, double max_hp, double threshold);

// btConfig 119 (levels taken off for enemies with both marks) and 121 (rate).
struct level_scaling_t {
    std::int32_t level_shift = 0;
    double rate = 1.0;

    static level_scaling_t from_config();
};

// Scales the first statistic by level for companions (friendly 0x0C) and marked enemies
// (hostile 0x04); others keep the grown values.
stat_block_t scale_statistics_by_level(std::uint32_t sides, const stat_block_t& grown, std::int32_t level,
                                       const level_scaling_t& scaling);

// Between btConfig 28 and 29 by level (1 to 100), clamped between them.
double enemy_dying_threshold(std::int32_t level, double low, double high);

// The 20 bytes at offset 8 of a capture record.
struct capture_params_t {
    std::int32_t n = 0;
    float first = 0.0f;
    float last = 0.0f;
    float full_hp_factor = 0.0f;
    float threshold_factor = 0.0f;
};
capture_params_t capture_params_of(const info::captureinf_t& record);

// The chance to capture the attempt-th kind (1 the first) at hp of max_hp: from `first` toward
// `last` over n attempts (`last` once the companion is known), scaled down between the two
// factors above the dying threshold.
double capture_chance(const capture_params_t& params, bool known, std::int32_t attempt, double hp, double max_hp,
                      double threshold);
// The same with the companion table and btConfig 26.
double capture_chance(const info::captureinf_t& record, std::int32_t attempt, double hp, double max_hp);

// Whole units taken out of a fixed-point accumulator of `unit` parts (below 1: 10000), keeping
// the remainder with the accumulator's sign.
std::int32_t take_whole_units(std::int32_t& accumulator, std::int32_t unit);
// The same with btConfig 115.
std::int32_t take_whole_units(std::int32_t& accumulator);

}  // namespace rothmel::battle::unit
