/*
 * Checks the chance rules by the random numbers they consume as well as by their results. A copy
 * of the engine is moved on by the expected number of draws, and equal states then prove that the
 * rule drew exactly that often. The later tests cover stat growth, costs, interpolation and the
 * difficulty record. Those that read tables use an empty data folder and reset the rule caches,
 * which would otherwise keep values from an earlier test.
 */
#include "zentlib/chance_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zentlib/data_fixture.h"
#include "zentlib/table_lookups.h"

namespace rothmel {
namespace {

TEST(ChanceRules, DrawsExactlyTwiceOnlyInsideTheOpenRange)
{
    struct case_t {
        double p;
        std::uint32_t draws;
    };
    // NaN belongs with the cases that draw nothing. It compares false with everything, so a
    // careless range test could let it through.
    for (const case_t c : {case_t{1.0, 0}, case_t{0.0, 0}, case_t{-2.0, 0}, case_t{std::nan(""), 0}, case_t{0.5, 2}}) {
        SCOPED_TRACE(c.p);
        Xorshift::xorshift_t<64> engine, reference;
        engine.set_state(0x1234567887654321ull);
        reference = engine;
        xorshift64_chance(engine, c.p);
        EXPECT_EQ(engine.state(), reference.discard(c.draws).state());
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
        // A value of -1 means that the draw decides: the run grows by one if the outcome repeats
        // and restarts at 1 if it turns. After two alike that is 3 or 1.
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
        bool last = c.last;
        std::int32_t run = c.run;
        const bool outcome = streak_chance(last, run, c.p, engine);
        EXPECT_EQ(engine.state(), reference.discard(c.draws).state());
        EXPECT_EQ(last, outcome);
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
    // The total handed in is 10 but the weights add up to 0, so no entry uses up the draw and the
    // last one is taken. The sum variant works out its total itself, here 5.
    EXPECT_EQ(weighted_pick(engine, {{0.0, 1}, {0.0, 2}}, 10.0), 2u);
    EXPECT_EQ(weighted_pick_sum(engine, {{0.0, 1}, {5.0, 7}}), 7u);
}

TEST(ChanceRules, GrowthAndBuildUpCosts)
{
    // The first stat becomes 10 + 5 + 5 + 2 + 3 = 25 at level 3. The second has no rate and
    // becomes 20 + 4 + 6 = 30.
    const stat_block_t base{10, 20, 0, 0}, rate{0.5, 0, 0, 0}, growth{1, 2, 0, 0};
    EXPECT_EQ(grow_stats_to_level(1, base, rate, growth), base);
    // Levels 2 and 3 each add base x rate, plus growth x 2 and growth x 3.
    EXPECT_EQ(grow_stats_to_level(3, base, rate, growth), (stat_block_t{10 + 5 + 5 + 5, 20 + 10, 0, 0}));

    test::data_folder_t folder;
    reset_rule_caches();
    const auto& table = build_up_cost_table();
    ASSERT_EQ(table.size(), 100u);
    // The last entry is lower than the one before it, so it is a fixed value and not the next step
    // of the series. Levels past the table get it too.
    EXPECT_EQ(table[99], 999999);
    EXPECT_EQ(table[98], 1000090);
    for (std::int32_t level : {0, 1, 50, 98, 99, 150})
        EXPECT_EQ(build_up_cost(level), level < 100 ? table[static_cast<std::size_t>(level)] : 999999);
}

TEST(ChanceRules, InterpolationStaysBetweenItsEnds)
{
    EXPECT_EQ(interp_clamped(1, 1, 55, 12, 6), 12);
    EXPECT_EQ(interp_clamped(100, 1, 55, 12, 6), 6);
    // 28 lies halfway between 1 and 55, and halfway from 12 down to 6 is 9.
    EXPECT_EQ(interp_clamped(28, 1, 55, 12, 6), 9);
    // Both ends of the range are 3, which leaves no width to divide by. An input above it gives
    // the second value.
    EXPECT_EQ(interp_clamped(5, 3, 3, 1, 2), 2);
}

TEST(ChanceRules, DifficultyFollowsTheInstalledReader)
{
    test::data_folder_t folder;
    int reads = 0;
    install_difficulty_reader([&] { return ++reads, 3; });
    reset_rule_caches();
    EXPECT_EQ(&difficulty_record(), &default_difficultyinf());  // no table: the default record
    difficulty_record();
    EXPECT_EQ(reads, 2);  // the variable is read on every call; the record is cached by id
    // The reader refers to the local counter, so it must be taken out before the test returns.
    install_difficulty_reader(nullptr);
    reset_rule_caches();
}

}  // namespace
}  // namespace rothmel
