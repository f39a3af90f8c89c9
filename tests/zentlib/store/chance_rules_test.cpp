/*
 * Checks the chance, growth and cost rules that draw on random engines, tuning values and data
 * tables. The random tests compare an engine with a copy moved on by the expected number of draws,
 * so they pin down how much randomness a rule uses as well as its answer. The cost and difficulty
 * rules cache what they read, which is why reset_rule_caches follows each change of their sources.
 * Readers are installed globally and must be removed before a test ends.
 */
#include "zentlib/store/chance_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

TEST(ChanceRules, DrawsExactlyTwiceOnlyInsideTheOpenRange)
{
    struct case_t {
        double p;
        std::uint32_t draws;
    };
    // A chance of 1 or more, of 0 or less, or NaN is settled without touching the engine. Any
    // other takes two draws, and a different count would shift each later result from the same
    // engine.
    for (const case_t c : {case_t{1.0, 0}, case_t{0.0, 0}, case_t{-2.0, 0}, case_t{std::nan(""), 0}, case_t{0.5, 2}}) {
        SCOPED_TRACE(c.p);
        Xorshift::xorshift_t<64> engine, reference;
        engine.set_state(0x1234567887654321ull);
        reference = engine;
        xorshift64_chance(engine, c.p);
        EXPECT_EQ(engine.state(), reference.discard(c.draws).state());
        // The 32-bit engine must follow the same rule, so it is checked against a copy stepped by
        // hand.
        xorshift32_t small(99), small_reference(99);
        engine_chance(small, c.p);
        for (std::uint32_t i = 0; i < c.draws; ++i)
            small_reference();
        EXPECT_EQ(small.x, small_reference.x);
    }
}

TEST(ChanceRules, StreaksAreBrokenByTheirBand)
{
    struct case_t {
        const char* name;
        bool last;
        std::int32_t run;
        double p;
        std::uint32_t draws;
        // A negative run_after means that the draw decides the outcome, so the expected run has to
        // be worked out from it.
        std::int32_t run_after;
    };
    const case_t cases[] = {
        {"low chance after a success fails without a draw", true, 1, 0.1, 0, 1},
        {"even chance after three alike turns over", true, 3, 0.5, 0, 1},
        {"even chance after two alike draws", true, 2, 0.5, 2, -1},
        {"certain success lengthens a run", true, 4, 1.0, 0, 5},
        {"middle band never applies the rule", true, 9, 0.4, 2, -1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        Xorshift::xorshift_t<64> engine, reference;
        engine.set_state(77);
        reference = engine;
        // streak_chance updates both variables in place, so each case works on copies.
        bool last = c.last;
        std::int32_t run = c.run;
        const bool outcome = streak_chance(last, run, c.p, engine);
        EXPECT_EQ(engine.state(), reference.discard(c.draws).state());
        EXPECT_EQ(last, outcome);
        // Where the engine decides, either outcome is accepted, but the run must fit it: one
        // longer if the outcome repeats, or back to 1 if it changes.
        if (c.run_after >= 0)
            EXPECT_EQ(run, c.run_after);
        else
            EXPECT_EQ(run, outcome == c.last ? c.run + 1 : 1);
    }
}

TEST(ChanceRules, WeightedPickFallsToTheLastEntry)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(42);
    // An entry is a weight and a value. Weights of 0 can never cover a draw out of 10, so the last
    // entry, 2, is taken. The second function gets no total, and there the entry with all the
    // weight gives 7.
    EXPECT_EQ(weighted_pick(engine, {{0.0, 1}, {0.0, 2}}, 10.0), 2u);
    EXPECT_EQ(weighted_pick_sum(engine, {{0.0, 1}, {5.0, 7}}), 7u);
}

TEST(ChanceRules, GrowthAndBuildUpCosts)
{
    const stat_block_t base{10, 20, 0, 0}, rate{0.5, 0, 0, 0}, growth{1, 2, 0, 0};
    EXPECT_EQ(grow_stats_to_level(1, base, rate, growth), base);
    // Levels 2 and 3 each add base x rate, plus growth x 2 and growth x 3.
    EXPECT_EQ(grow_stats_to_level(3, base, rate, growth), (stat_block_t{10 + 5 + 5 + 5, 20 + 10, 0, 0}));
    // No unit holds a level past 32767: a made-up level grows no further and costs no more steps.
    EXPECT_EQ(grow_stats_to_level(INT32_MAX, base, rate, growth), grow_stats_to_level(32767, base, rate, growth));

    test::data_folder_t folder;
    // The cost table may still hold the results of other tuning values, so it is dropped before
    // the defaults are checked.
    reset_rule_caches();
    const auto& table = build_up_cost_table();
    ASSERT_EQ(table.size(), 100u);
    // The table is filled from the last level down: level 99 costs the top, and level 98 comes
    // from 999999 + 100 = 1000099, kept as 1000090.
    EXPECT_EQ(table[99], 999999);
    EXPECT_EQ(table[98], 1000090);
    for (std::int32_t level : {0, 1, 50, 98, 99, 150})
        EXPECT_EQ(build_up_cost(level), level < 100 ? table[static_cast<std::size_t>(level)] : 999999);
}

// Tuning value 119 shifts levels by 2 and 121 scales the first stat by level.
struct stat_tuning_t {
    stat_tuning_t()
    {
        // Static, because the installed pointer is still in use after the constructor has
        // returned.
        static const config::tuning_reader_t reader{
            [](std::uint32_t id, std::int32_t fallback) { return id == 119 ? 2 : fallback; },
            [](std::uint32_t id, float fallback) { return id == 121 ? 0.5f : fallback; }};
        config::install_tuning_reader(&reader);
    }
    ~stat_tuning_t() { config::install_tuning_reader(nullptr); }
};

// Tuning values 10 to 13 as a file may hold them.
struct build_up_tuning_t {
    // The functions below read these on each call, so a test sets them first and then creates the
    // object, whose constructor clears the cached table.
    static inline std::int32_t levels = 99, top = 999999, step = 100;
    static inline float rate = 1.0f;
    build_up_tuning_t()
    {
        static const config::tuning_reader_t reader{
            [](std::uint32_t id, std::int32_t fallback) {
                return id == 10 ? levels : id == 11 ? top : id == 13 ? step : fallback;
            },
            [](std::uint32_t id, float fallback) { return id == 12 ? rate : fallback; }};
        config::install_tuning_reader(&reader);
        reset_rule_caches();
    }
    ~build_up_tuning_t()
    {
        config::install_tuning_reader(nullptr);
        // The table built from these values must not outlive them, or later tests would see its
        // costs.
        reset_rule_caches();
    }
};

TEST(ChanceRules, BuildUpCostsFromAFileAreBounded)
{
    struct cost_case_t {
        std::int32_t levels, top;
        float rate;
        std::size_t size;
        std::int32_t first;
    };
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // Going down a level multiplies the cost by the rate and adds the step of 100: 1000 x 0.5 +
    // 100 = 600, then 400, then 300. A huge level count is cut to kMostBuildUpLevels, which bounds
    // the table's size. Costs too large for an int stop at its maximum, and a NaN becomes 0.
    const cost_case_t cases[] = {
        {4, 1000, 0.5f, 5u, 300},  // 1000, 600, 400, 300
        {most, 999999, 1.0f, kMostBuildUpLevels + 1u, 1000090 + (kMostBuildUpLevels - 2) * 100},
        {0, 500, 1.0f, 2u, 500},  // at least one level: the top alone
        {3, most, 4.0f, 4u, most},
        {3, 1000, std::numeric_limits<float>::quiet_NaN(), 4u, 0},
        {3, 1000, -std::numeric_limits<float>::infinity(), 4u, most},  // -inf, then -inf x -inf
    };
    for (const cost_case_t& c : cases) {
        build_up_tuning_t::levels = c.levels;
        build_up_tuning_t::top = c.top;
        build_up_tuning_t::rate = c.rate;
        const build_up_tuning_t tuning;
        const auto& table = build_up_cost_table();
        EXPECT_EQ(table.size(), c.size) << c.levels;
        EXPECT_EQ(build_up_cost(1), c.first) << c.levels << " " << c.top << " " << c.rate;
        EXPECT_EQ(build_up_cost(most), table.back()) << "the top from the last level on";
    }
    // The values are static and would otherwise carry over into the next use of build_up_tuning_t.
    build_up_tuning_t::levels = 99;
    build_up_tuning_t::top = 999999;
    build_up_tuning_t::rate = 1.0f;
}

TEST(ChanceRules, StatsAtLevelFollowTheirFlags)
{
    test::data_folder_t folder;
    auto unit = test::blank<info::unitinf_t>();
    unit.id = 70;
    auto* bytes = reinterpret_cast<unsigned char*>(&unit);
    const std::int32_t growth_id = 5;
    const float base[4] = {10.0f, 4.0f, 0.0f, 0.0f};
    // The growth id is written at byte 40 of the unit and the four base stats as floats from byte
    // 44.
    std::memcpy(bytes + 40, &growth_id, sizeof growth_id);
    std::memcpy(bytes + 44, base, sizeof base);
    EXPECT_EQ(stats_at_level(7, false, false, false, unit), (stat_block_t{10, 4, 0, 0}));  // no growth: the base

    auto growth = test::blank<info::growinf_t>();
    growth.id = growth_id;
    const double rates[4] = {0.5, 0, 0, 0}, per_level[4] = {2.0, 1.0, 0, 0};
    // The rates fill bytes 8 to 39 as four doubles, and the growth per level follows from byte 40.
    std::memcpy(reinterpret_cast<unsigned char*>(&growth) + 8, rates, sizeof rates);
    std::memcpy(reinterpret_cast<unsigned char*>(&growth) + 40, per_level, sizeof per_level);
    folder.write("btGrow", test::fld1_of(std::vector{growth}));
    // The call above already looked for a growth table and found none, so the table is invalidated
    // before the written one is used.
    tables::btGrow.invalidate();
    stat_tuning_t tuning;
    const auto grown = [&](std::int32_t level) {
        return grow_stats_to_level(level, {10, 4, 0, 0}, {0.5, 0, 0, 0}, {2, 1, 0, 0});
    };
    struct case_t {
        bool a, b, c;
        std::int32_t growth_level;  // the level the growth runs to
        std::int32_t scale_level;   // the level of the first stat's scale; 0: not scaled
    };
    // With level 3 and a shift of 2, flag a or b alone grows to level 5 and scales by level 3.
    // Adding c lowers the scale level to 1, and with b but without a it also brings the growth
    // back to level 3.
    for (const case_t& row : {case_t{false, false, false, 3, 0}, case_t{true, false, false, 5, 3},
                              case_t{false, true, false, 5, 3}, case_t{false, true, true, 3, 1},
                              case_t{true, true, true, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << row.a << row.b << row.c);
        stat_block_t expected = grown(row.growth_level);
        if (row.scale_level != 0)
            expected[0] *= row.scale_level / 100.0 * 0.5 + 1.0;
        EXPECT_EQ(stats_at_level(3, row.a, row.b, row.c, unit), expected);
    }
    tables::btGrow.invalidate();
}

TEST(ChanceRules, StatBlocksAddAndTruncateTowardZero)
{
    EXPECT_EQ(add_stat_blocks({1, 2.5, -3, 0}, {0.5, 0.5, 1, 0}), (stat_block_t{1.5, 3, -2, 0}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // C++ leaves converting a double outside the int range undefined, so such values must be
    // clamped before the cast, and NaN needs an answer of its own, 0.
    EXPECT_EQ(truncate_to_ints({2.9, -2.9, 1e300, nan}),
              (std::array<std::int32_t, 4>{2, -2, std::numeric_limits<std::int32_t>::max(), 0}));
    EXPECT_EQ(truncate_to_ints({-1e300, 0, 0, 0})[0], std::numeric_limits<std::int32_t>::min());
}

TEST(ChanceRules, CostRulesByMode)
{
    test::data_folder_t folder;
    reset_rule_caches();
    // Taken from the table itself, so the expected cost for level 98 follows the cached values.
    const std::int32_t cost98 = build_up_cost(98);
    struct case_t {
        cost_rule_t rule;
        std::int32_t level;
        std::int32_t cost;
    };
    // A rule is a mode, a fixed cost and a factor. Mode 0 takes the fixed cost, mode 1 the level's
    // build-up cost times the factor, rounded up, and mode 2 costs nothing even with both set.
    // Modes 0 and 1 never go below 1, also with a negative factor.
    for (const case_t& row : {
             case_t{{0, 250, 0.0f}, 5, 250},
             case_t{{0, 0, 0.0f}, 5, 1},  // a fixed cost is at least 1
             case_t{{1, 0, 0.5f}, 99, 500000},  // ceil(999999 x 0.5)
             case_t{{1, 0, 0.5f}, 98, static_cast<std::int32_t>(std::ceil(cost98 * 0.5f))},
             case_t{{1, 0, 0.0f}, 98, 1},
             case_t{{1, 0, -3.0f}, 98, 1},
             case_t{{1, 0, 1e30f}, 98, std::numeric_limits<std::int32_t>::max()},  // saturates
             case_t{{2, 250, 1.0f}, 5, 0},
         }) {
        SCOPED_TRACE(row.rule.mode);
        EXPECT_EQ(row.rule.evaluate(row.level), row.cost);
    }
}

TEST(ChanceRules, InterpolationStaysBetweenItsEnds)
{
    EXPECT_EQ(interp_clamped(1, 1, 55, 12, 6), 12);
    EXPECT_EQ(interp_clamped(100, 1, 55, 12, 6), 6);
    // 28 is halfway from 1 to 55, so the result is halfway from 12 to 6.
    EXPECT_EQ(interp_clamped(28, 1, 55, 12, 6), 9);
    // Both ends of the input range are equal here, which would mean dividing by zero; the second
    // end value is returned instead.
    EXPECT_EQ(interp_clamped(5, 3, 3, 1, 2), 2);
}

TEST(ChanceRules, DifficultyFollowsTheInstalledReader)
{
    test::data_folder_t folder;
    int reads = 0;
    // Each call counts itself and then returns the difficulty 3. The function refers to a local
    // counter, so it must be uninstalled before the test returns.
    install_difficulty_reader([&] { return ++reads, 3; });
    reset_rule_caches();
    EXPECT_EQ(&difficulty_record(), &default_difficultyinf());  // no table: the default record
    difficulty_record();
    EXPECT_EQ(reads, 2);  // the variable is read on every call; the record is cached by id
    install_difficulty_reader(nullptr);
    reset_rule_caches();
}

}  // namespace
}  // namespace rothmel
