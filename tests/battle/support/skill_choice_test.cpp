// The weighted pick with a memory: which alternatives take part, how often the engine steps, and
// when a repeat of the last pick is drawn again without it.
#include "battle/support/skill_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/random.h"

namespace rothmel::battle::test {

namespace skill_choice_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An engine whose first canonical draw, scaled as the pick scales it over the total, lands in
// [low, high): found by walking seeds in a fixed order, so the test is the same every run.
Xorshift::xorshift_t<64> engine_drawing(double total, double low, double high)
{
    // The scale is the next double below the total, so even a draw of 1 would stay under the total
    // and could not run past the last alternative.
    const double scale = std::nextafter(total, -std::numeric_limits<double>::infinity());
    // The loop has no upper bound: it ends only if some draw falls into the range, so low must lie
    // below high and within the total. The seed starts at 1 because a xorshift engine never leaves
    // state 0.
    for (std::uint64_t seed = 1;; ++seed) {
        Xorshift::xorshift_t<64> engine;
        engine.set_state(seed * 0x9E3779B97F4A7C15ull);
        // The trial draw is made on a copy, so the engine handed back has not stepped yet.
        Xorshift::xorshift_t<64> copy = engine;
        const double r = canonical_double(copy) * scale;
        if (r >= low && r < high)
            return engine;
    }
}

struct case_t {
    std::string name;
    std::vector<choice_t> alternatives;
    logic::choice_memory_t memory;
    double draw_low;  // where the first draw lands, over the total
    double draw_high;
    std::uint8_t chosen;
    logic::choice_memory_t after;
};

TEST(choose_with_memory, damps_repeats_of_minor_alternatives_by_their_share_and_run)
{
    // The weights are laid end to end, heaviest first: with 0.6 and 0.4 a draw between 0.7 and 0.8
    // passes the first and lands on value 2. A memory pair is the last pick and its run, so {2, 3}
    // at a share of 0.48 means a fourth pick in a row; it is refused, and value 1 starts a new run
    // as {1, 1}. In the last case all ten alternatives carry 7, so no second draw can lead away
    // from it.
    const std::vector<case_t> cases = {
        {"a fresh memory records the pick", {{0.6, 1}, {0.4, 2}}, {0, 0}, 0.7, 0.8, 2, {2, 1}},
        {"the major pick repeats", {{0.6, 1}, {0.4, 2}}, {1, 9}, 0.1, 0.2, 1, {1, 10}},
        {"a share of at most 0.15 is drawn again without itself", {{0.9, 1}, {0.1, 2}}, {2, 1}, 0.95, 0.99, 1, {1, 1}},
        {"a share of 0.35 is kept whatever the run", {{0.65, 1}, {0.35, 2}}, {2, 40}, 0.7, 0.9, 2, {2, 41}},
        {"a share of 0.48 is kept after a run of 2", {{0.52, 1}, {0.48, 2}}, {2, 2}, 0.6, 0.9, 2, {2, 3}},
        {"a share of 0.48 is drawn again after a run of 3", {{0.52, 1}, {0.48, 2}}, {2, 3}, 0.6, 0.9, 1, {1, 1}},
        {"a share of 0.2 after a run of 2", {{0.8, 1}, {0.2, 2}}, {2, 2}, 0.85, 0.95, 1, {1, 1}},
        {"a share of 0.2 after a run of 1 is kept", {{0.8, 1}, {0.2, 2}}, {2, 1}, 0.85, 0.95, 2, {2, 2}},
        {"every alternative refused: the pick stays", std::vector<choice_t>(10, choice_t{0.1, 7}), {7, 1}, 0.0, 0.9, 7,
         {7, 2}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Every weight in this table is above zero, so the plain sum equals the total over which
        // the pick draws.
        double total = 0.0;
        for (const choice_t& choice : c.alternatives)
            total += choice.weight;
        Xorshift::xorshift_t<64> engine = engine_drawing(total, c.draw_low, c.draw_high);
        Xorshift::xorshift_t<64> once = engine;
        // One step is expected in the cases with a second draw too, so that draw must not advance
        // the stored engine.
        once.next();
        // The pick sorts and shortens the list it is given, so it works on a copy of the case's.
        std::vector<choice_t> alternatives = c.alternatives;
        logic::choice_memory_t memory = c.memory;
        EXPECT_EQ(choose_with_memory(engine, alternatives, 99, memory), c.chosen);
        EXPECT_EQ(memory.last, c.after.last);
        EXPECT_EQ(memory.streak, c.after.streak);
        EXPECT_EQ(engine.state(), once.state()) << "the stored engine steps exactly once";
    }
}

TEST(choose_with_memory, without_a_choice_to_make_it_draws_nothing)
{
    struct trivial_t {
        std::string name;
        std::vector<choice_t> alternatives;
        std::uint8_t chosen;
        logic::choice_memory_t after;
    };
    // Weights of zero, below zero and NaN do not take part. With none left, the fallback 99 is
    // returned and the memory stays {5, 4}; with one left, it is taken without a draw but still
    // recorded, so value 5 lengthens its run from 4 to 5.
    const std::vector<trivial_t> cases = {
        {"nothing weighs: the fallback, unrecorded", {{0.0, 1}, {-2.0, 2}, {kNaN, 3}}, 99, {5, 4}},
        {"one alternative weighs", {{0.0, 1}, {0.3, 2}, {-1.0, 3}}, 2, {2, 1}},
        {"the last pick again", {{2.5, 5}}, 5, {5, 5}},
    };
    for (const trivial_t& c : cases) {
        SCOPED_TRACE(c.name);
        Xorshift::xorshift_t<64> engine;
        engine.set_state(0x123456789ull);
        std::vector<choice_t> alternatives = c.alternatives;
        logic::choice_memory_t memory{5, 4};
        EXPECT_EQ(choose_with_memory(engine, alternatives, 99, memory), c.chosen);
        EXPECT_EQ(memory.last, c.after.last);
        EXPECT_EQ(memory.streak, c.after.streak);
        EXPECT_EQ(engine.state(), 0x123456789ull);
    }
}

TEST(choose_with_memory, leaves_the_alternatives_heaviest_first)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(77);
    // The alternative of weight 0.0 is removed, which is why three of the four remain.
    std::vector<choice_t> alternatives = {{0.2, 1}, {0.0, 9}, {0.5, 2}, {0.2, 3}};
    logic::choice_memory_t memory;
    choose_with_memory(engine, alternatives, 0, memory);
    ASSERT_EQ(alternatives.size(), 3u);
    EXPECT_EQ(alternatives[0].value, 2);
    EXPECT_EQ(alternatives[1].value, 3) << "equal weights: the larger value first";
    EXPECT_EQ(alternatives[2].value, 1);
}

TEST(record_choice, counts_runs_of_one_value)
{
    logic::choice_memory_t memory;
    EXPECT_EQ(record_choice(memory, 4), 4);
    EXPECT_EQ(record_choice(memory, 4), 4);
    EXPECT_EQ(memory.streak, 2);
    // A new value restarts the run at 1, since the pick just recorded counts itself.
    record_choice(memory, 6);
    EXPECT_EQ(memory.last, 6);
    EXPECT_EQ(memory.streak, 1);
}

}  // namespace skill_choice_test

}  // namespace rothmel::battle::test
