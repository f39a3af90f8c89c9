// Small rules shared by the store, the camp and the battle: chance draws on the program's
// engines, weighted picks, stat growth with level, the build-up cost of levels, and the cached
// record of the current difficulty.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/random.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/xorshift.h"

namespace rothmel {

using stat_block_t = std::array<double, 4>;

// The value is a 32-bit value in the low half.
using weighted_entry_t = ::weighted_entry_t<std::uint64_t>;

// p >= 1 true and p <= 0 (or NaN) false without drawing; otherwise exactly two draws.
bool xorshift64_chance(Xorshift::xorshift_t<64>& engine, double p);
using ::engine_chance;

// The streak-controlled chance: long runs of one outcome are broken (or kept) by the rule of the
// probability band; draws only when the rule does not decide. Updates the streak.
struct streak_t;
bool streak_chance(bool& last_outcome, std::int32_t& run_length, double p, Xorshift::xorshift_t<64>& engine);
bool streak_chance(streak_t& streak, double p);
// Whether a run of `level` reaches the streak rule's band of x (band 1: x <= 0.15 or x >= 0.85;
// 2: x <= 0.3 or x >= 0.7; 3: 0.45 < x < 0.55; none between); x takes the band's curve value.
bool curve_band_reached(double& x, std::uint32_t level);

// The weighted walk of base/random; 0 for an empty list.
std::uint64_t weighted_pick(Xorshift::xorshift_t<64>& engine, const std::vector<weighted_entry_t>& entries,
                            double total);
std::uint64_t weighted_pick_sum(Xorshift::xorshift_t<64>& engine, const std::vector<weighted_entry_t>& entries);
// From the tuning pairs (weight w, value w + 1), w = 128..142, or 146..152 with second.
std::int32_t pick_weighted_tuning_value(bool second, Xorshift::xorshift_t<64>& engine);

// Level 1 is the base; each further level l adds base x rate + growth x l.
stat_block_t grow_stats_to_level(std::int32_t level, const stat_block_t& base, const stat_block_t& rate,
                                 const stat_block_t& growth);

// The unit's four stats at a level. Without a or b, plain growth; otherwise tuning value 119
// shifts the growth level up (a, or b without c) or the level of the first stat's scale down (b
// with c), and tuning value 121 scales the first stat by level. No growth record: the base.
stat_block_t stats_at_level(std::int32_t level, bool a, bool b, bool c, const info::unitinf_t& unit);

stat_block_t add_stat_blocks(const stat_block_t& first, const stat_block_t& second);
// Each value truncated toward zero; values beyond the int32 range saturate and NaN gives 0.
std::array<std::int32_t, 4> truncate_to_ints(const stat_block_t& values);

// The most levels the build-up costs are kept for, whatever tuning value 10 says, so that a
// table from a file cannot ask for billions of them.
inline constexpr std::int32_t kMostBuildUpLevels = 999;
// The price of the build-up (or refine) step that ends at the level: 0 below 1, the top price
// (tuning value 11) from the last level (tuning value 10) on.
std::int32_t build_up_cost(std::int32_t level);
// Entries 0 to the last level: the last is tuning value 11, each below it is (the next x tuning
// value 12 + tuning value 13) / 10 rounded down to tens; entry 0 is 0. Built on first use.
const std::vector<std::int32_t>& build_up_cost_table();

// How a caller's record prices a level: a fixed cost, or the build-up cost times a factor.
struct cost_rule_t {
    std::int32_t mode = 0;  // 0 fixed, 1 build-up cost x factor, other: free
    std::int32_t fixed_cost = 0;
    float factor = 0.0f;

    // At least 1 for modes 0 and 1, 0 for any other mode.
    std::int32_t evaluate(std::int32_t level) const;
};

double interp_clamped(double x, double x0, double x1, double y0, double y1);
bool level_scaled_chance(xorshift32_t& engine, std::uint32_t n, std::int32_t level);

// Reads the script variable "Difficulty"; installed at start-up (unset reads 0).
using difficulty_reader_t = std::function<std::int32_t()>;
void install_difficulty_reader(difficulty_reader_t reader);
const info::difficultyinf_t& difficulty_record();

// The caches a game reset empties: the build-up cost table and the difficulty record.
void reset_rule_caches();

}  // namespace rothmel
