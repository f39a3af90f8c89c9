/*
 * Decides chance draws, weighted picks, stat growth and level prices from tuning values and data
 * records. A streak draw first settles certain odds, then bends the probability by band, then asks
 * the streak rule, and draws from the engine when none of these gave an answer. The price table
 * and the difficulty record are built on first use and kept in file-level variables, so changed
 * tuning values or reloaded records take effect here after reset_rule_caches. Arithmetic on data
 * values saturates, and NaN is handled before a conversion to int32.
 */
#include "zentlib/store/chance_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "zentlib/store/game_store.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

// The unit record's growth id (offset 40) and four base stats (floats at offset 44).
std::int32_t unit_growth_id(const info::unitinf_t& unit)
{
    // The bytes are copied out by offset, so this depends on the record's layout: a field inserted
    // before offset 40 would shift both this read and the one in unit_base_stats.
    std::int32_t id = 0;
    std::memcpy(&id, reinterpret_cast<const unsigned char*>(&unit) + 40, sizeof id);
    return id;
}

stat_block_t unit_base_stats(const info::unitinf_t& unit)
{
    float stats[4] = {};
    std::memcpy(stats, reinterpret_cast<const unsigned char*>(&unit) + 44, sizeof stats);
    return {stats[0], stats[1], stats[2], stats[3]};
}

// Four doubles of a record at a byte offset.
template <class Record>
stat_block_t record_doubles(const Record& record, std::size_t offset)
{
    stat_block_t block{};
    std::memcpy(block.data(), reinterpret_cast<const unsigned char*>(&record) + offset, sizeof block);
    return block;
}

// The shift is 64-bit so that a caller can pass a negated int32, even the lowest one, and the sum
// is formed without overflow before it is clamped.
std::int32_t SaturatingAdd(std::int32_t level, std::int64_t shift)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level + shift, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}


difficulty_reader_t difficulty_reader;
std::int32_t cached_difficulty_id = INT_MAX;
// Points at a looked-up record or the default one; null means nothing is cached, whatever the
// cached id holds.
const info::difficultyinf_t* cached_difficulty = nullptr;
// Empty means not built yet; a built table has at least two entries.
std::vector<std::int32_t> cost_table;

// Outside (0, 1) the answer needs no draw.
std::optional<bool> settled(double p)
{
    if (p >= 1.0)
        return true;
    // Written as a negation so that NaN, which fails both comparisons, also ends here as false.
    if (!(p > 0.0))
        return false;
    return std::nullopt;
}

struct band_t {
    double adjusted;
    bool rule_applies;
};

// The probability curve: each band is stretched, and the streak rule holds from a run length on.
band_t streak_band(double p, std::int32_t run)
{
    // Maps a band 0.15 wide onto one 0.176 wide that starts at base. For p = 0.2 this is 0.05 /
    // 0.15 * 0.176 + 0.149, about 0.208.
    const auto stretch = [&](double from, double base) { return (p - from) / 0.15 * 0.176 + base; };
    if (p <= 0.15)
        return {p / 0.15 * 0.175, run >= 1};
    if (p <= 0.3)
        return {stretch(0.15, 0.149), run >= 2};
    if (p <= 0.45)
        return {stretch(0.3, 0.299), false};
    if (p < 0.55)
        return {p, run >= 3};
    if (p < 0.7)
        return {stretch(0.55, 0.525), false};
    if (p < 0.85)
        return {stretch(0.7, 0.675), run >= 2};
    return {stretch(0.85, 0.825), run >= 1};
}

// Gives the forced outcome, or nothing when a draw must decide. Low odds refuse a second success
// in a row, high odds refuse a second failure, and odds near one half flip the last outcome. With
// p = 0.1 after a success, q is about 0.117 and the answer is false; after that failure the rule
// yields nothing and the next call draws.
std::optional<bool> streak_rule(double q, bool last)
{
    if (q <= 0.45 && last)
        return false;
    if (q > 0.45 && q < 0.55)
        return !last;
    if (q >= 0.55 && !last)
        return true;
    return std::nullopt;
}

// Rates and steps come from data: a cost beyond the int32 range saturates, NaN gives 0.
std::int32_t next_cost(double above, double rate, double add)
{
    // Truncating a tenth drops the last digit: above 1000, rate 0.9 and add -5 give 895, which
    // becomes 890.
    const double cost = std::trunc((above * rate + add) / 10.0) * 10.0;
    if (std::isnan(cost)) return 0;
    return static_cast<std::int32_t>(std::clamp(cost, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

bool xorshift64_chance(Xorshift::xorshift_t<64>& engine, double p)
{
    return engine_chance(engine, p);
}

bool streak_chance(bool& last_outcome, std::int32_t& run_length, double p, Xorshift::xorshift_t<64>& engine)
{
    std::optional<bool> outcome = settled(p);
    if (!outcome) {
        const band_t band = streak_band(p, run_length);
        if (band.rule_applies)
            outcome = streak_rule(band.adjusted, last_outcome);
        // The draw is compared with the bent probability, not with the p the caller passed.
        if (!outcome)
            outcome = band.adjusted > canonical_double(engine);
    }
    // Settled and forced outcomes count towards the run as drawn ones do, so a certain success
    // changes what the rule decides next time.
    if (*outcome == last_outcome) {
        ++run_length;
    } else {
        run_length = 1;
        last_outcome = *outcome;
    }
    return *outcome;
}

bool curve_band_reached(double& x, std::uint32_t level)
{
    // Capping before the cast keeps a huge level from turning into a negative run, which would
    // fail the run length tests.
    const band_t band = streak_band(x, static_cast<std::int32_t>(std::min<std::uint32_t>(level, INT32_MAX)));
    // x is replaced even when the result is false, so a caller that still needs the original
    // probability must keep a copy.
    x = band.adjusted;
    return band.rule_applies;
}

bool streak_chance(streak_t& streak, double p)
{
    return streak_chance(streak.last_outcome, streak.run_length, p, streak.engine);
}

std::uint64_t weighted_pick(Xorshift::xorshift_t<64>& engine, const std::vector<weighted_entry_t>& entries, double total)
{
    const std::uint64_t* chosen = weighted_pick_total(engine, entries, total);
    return chosen ? *chosen : 0;
}

std::uint64_t weighted_pick_sum(Xorshift::xorshift_t<64>& engine, const std::vector<weighted_entry_t>& entries)
{
    return weighted_pick(engine, entries, sum_weights(entries, 0.0));
}

std::int32_t pick_weighted_tuning_value(bool second, Xorshift::xorshift_t<64>& engine)
{
    const std::uint32_t first = second ? 146 : 128;
    const std::uint32_t last = second ? 152 : 142;
    std::vector<weighted_entry_t> entries;
    for (std::uint32_t w = first; w <= last; w += 2) {
        // A pair whose value is 0 is left out, so its weight takes no share of the total.
        const std::int32_t value = config::tuning_int(w + 1, 0);
        if (value != 0)
            entries.push_back({config::tuning_float(w, 0.0f), static_cast<std::uint32_t>(value)});
    }
    if (entries.empty())
        return 0;
    // The value was widened through uint32, so narrowing the same way restores its sign: -1 is
    // stored as 0xFFFFFFFF in the low half and comes back as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(weighted_pick_sum(engine, entries)));
}

stat_block_t grow_stats_to_level(std::int32_t level, const stat_block_t& base, const stat_block_t& rate,
                                 const stat_block_t& growth)
{
    stat_block_t out = base;
    // No unit holds a level past the uncapped kind's cap, so the growth stops there: a level a
    // file or a script made up costs no more steps than that.
    const std::int32_t top = std::min(level, level_cap_by_kind(2));
    // Each step adds to the original base and does not compound. Base 100, rate 0.1 and growth 1
    // at level 3 give 100 + (10 + 2) + (10 + 3) = 125; a level of 1 or less returns the base.
    for (std::int32_t l = 2; l <= top; ++l)
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += base[i] * rate[i] + growth[i] * l;
    return out;
}

stat_block_t stats_at_level(std::int32_t level, bool a, bool b, bool c, const info::unitinf_t& unit)
{
    const stat_block_t base = unit_base_stats(unit);
    const info::growinf_t* growth = find_growinf(unit_growth_id(unit));
    const auto grown = [&](std::int32_t growth_level) {
        return growth != nullptr ? grow_stats_to_level(growth_level, base, record_doubles(*growth, 8),
                                                       record_doubles(*growth, 40))
                                 : base;
    };
    if (!a && !b)
        return grown(level);
    const std::int32_t shift = config::tuning_int(119, 0);
    // With a shift of 5 at level 20, a grows the stats to level 25 and scales from 20, while b
    // with c grows to 20 and scales from 15. With a, b and c together both shifts apply: growth to
    // 25, scale from 15.
    const bool shifted_growth = a || !c;
    stat_block_t out = grown(shifted_growth ? SaturatingAdd(level, shift) : level);
    if (b && c)
        level = SaturatingAdd(level, -static_cast<std::int64_t>(shift));
    const double scale = config::tuning_float(121, 1.0f);
    // Level 20 with scale 1 multiplies the first stat by 1.2. The level here may already have been
    // lowered above, which is why the growth is computed first.
    out[0] *= level / 100.0 * scale + 1.0;
    return out;
}

stat_block_t add_stat_blocks(const stat_block_t& first, const stat_block_t& second)
{
    stat_block_t sum{};
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] = first[i] + second[i];
    return sum;
}

std::array<std::int32_t, 4> truncate_to_ints(const stat_block_t& values)
{
    // Both int32 limits are exact as doubles, so the clamped value converts without overflow. NaN
    // is tested apart because clamp would let it through to the cast.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    std::array<std::int32_t, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::isnan(values[i]) ? 0 : static_cast<std::int32_t>(std::clamp(std::trunc(values[i]), lowest, highest));
    return out;
}

std::int32_t cost_rule_t::evaluate(std::int32_t level) const
{
    if (mode == 0)
        return std::max(fixed_cost, 1);
    if (mode != 1)
        return 0;
    const float cost = std::ceil(static_cast<float>(build_up_cost(level)) * factor);
    // A factor from data can put the cost beyond any price: it saturates.
    if (std::isnan(cost) || cost < 1.0f)
        return 1;
    // The bound is 2^31 because the highest int32 has no exact float; any float below it fits the
    // cast that follows.
    if (cost >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(cost);
}

std::int32_t build_up_cost(std::int32_t level)
{
    const std::vector<std::int32_t>& table = build_up_cost_table();
    if (level < 1)
        return 0;
    return table[std::min(static_cast<std::size_t>(level), table.size() - 1)];
}

const std::vector<std::int32_t>& build_up_cost_table()
{
    if (!cost_table.empty())
        return cost_table;
    const std::int32_t top = std::clamp(config::tuning_int(10, 99), 1, kMostBuildUpLevels);
    const double rate = config::tuning_float(12, 1.0f);
    const double add = config::tuning_int(13, 100);
    cost_table.assign(static_cast<std::size_t>(top) + 1, 0);
    cost_table[static_cast<std::size_t>(top)] = config::tuning_int(11, 999999);
    // Filled from the top down, since each price derives from the one a level above it.
    for (std::int32_t l = top - 1; l >= 1; --l)
        cost_table[static_cast<std::size_t>(l)] = next_cost(cost_table[static_cast<std::size_t>(l) + 1], rate, add);
    return cost_table;
}

double interp_clamped(double x, double x0, double x1, double y0, double y1)
{
    if (y0 == y1)
        return y0;
    // Equal x bounds would divide by zero, so they yield y1. The clamp sorts its limits because y
    // may fall as x rises: 28 between 1 and 55, with y from 12 to 6, gives 9.
    const double factor = x0 == x1 ? 1.0 : (x - x0) / (x1 - x0);
    return std::clamp(y0 + (y1 - y0) * factor, std::min(y0, y1), std::max(y0, y1));
}

bool level_scaled_chance(xorshift32_t& engine, std::uint32_t n, std::int32_t level)
{
    const double g = interp_clamped(level, config::tuning_int(122, 1), config::tuning_int(123, 55),
                                    config::tuning_float(124, 12.0f), config::tuning_float(125, 6.0f));
    // Each step of n divides the chance by g again: with g = 9, n = 0 gives 1/9 and n = 1 gives
    // 1/81.
    return engine_chance(engine, 1.0 / std::pow(g, static_cast<double>(n) + 1.0));
}

void install_difficulty_reader(difficulty_reader_t reader) { difficulty_reader = std::move(reader); }

const info::difficultyinf_t& difficulty_record()
{
    const std::int32_t id = difficulty_reader ? difficulty_reader() : 0;
    // The reader runs on each call, so a changed id is noticed here without a reset.
    if (cached_difficulty == nullptr || id != cached_difficulty_id) {
        const info::difficultyinf_t* record = find_difficultyinf(id);
        cached_difficulty = record != nullptr ? record : &default_difficultyinf();
        // The id is kept even when the default record stands in for it, so an unknown id is not
        // looked up again on each call.
        cached_difficulty_id = id;
    }
    return *cached_difficulty;
}

void reset_rule_caches()
{
    // References handed out by build_up_cost_table see the table emptied here, so they must not be
    // held across a reset.
    cost_table.clear();
    cached_difficulty = nullptr;
    cached_difficulty_id = INT_MAX;
}

}  // namespace rothmel
