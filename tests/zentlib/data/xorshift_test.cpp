/*
 * Checks the random engines against known states and the easing curves against known points. The
 * engine tests start from fixed states, so their results are exact, and they compare skipping
 * ahead with stepping one by one. Only the checks of seed() and copy_random_id rely on real seeds,
 * and those just ask for something other than zero.
 */
#include "zentlib/data/xorshift.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zentlib/data/easing.h"

namespace rothmel {
namespace {

TEST(Xorshift, SixtyFourBitSteps)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(1);
    EXPECT_EQ(engine.next(), 0x40822041u);
    EXPECT_EQ(engine.state(), 0x0000000040822041ull);
    // low and high are the two halves of the state, and next() returned the low one.
    EXPECT_EQ(engine.low, 0x40822041u);
    EXPECT_EQ(engine.high, 0u);

    Xorshift::xorshift_t<64> stepped;
    stepped.set_state(0x123456789ABCDEFull);
    Xorshift::xorshift_t<64> skipped = stepped;
    for (int i = 0; i < 5; ++i)
        stepped.next();
    EXPECT_EQ(skipped.discard(5).state(), stepped.state());
    EXPECT_EQ(skipped.discard(0).state(), stepped.state());

    // Shifts and xors turn zero into zero, so an engine in this state never leaves it. That is why
    // seed() must not produce a zero state.
    Xorshift::xorshift_t<64> zero;
    EXPECT_EQ(zero.discard(10).state(), 0u);

    Xorshift::xorshift_t<64> seeded;
    seeded.seed();
    EXPECT_NE(seeded.state(), 0u);
}

TEST(Xorshift, ThirtyTwoBitDiscard)
{
    xorshift32_t engine(1);
    discard(engine, 1);
    // From 1, the shifts left by 13, right by 17 and left by 5, each xored in, give 8193, 8193 and
    // 270369.
    EXPECT_EQ(engine.x, 270369u);
    xorshift32_t other(1);
    other();
    other();
    discard(engine, 1);
    EXPECT_EQ(engine.x, other.x);
}

TEST(Xorshift, SeedWords)
{
    seed_words_t words{1, 2, 3, 4};
    EXPECT_EQ(next_seed_word(words), 2147483651u);
    EXPECT_EQ(words.w1, 3u);
    EXPECT_EQ(words.w2, 2u);
    EXPECT_EQ(words.w3, 2147483650u);

    seed_words_t all_zero{1, 0xFFFFFFFF, 1, 0xFFFFFFFF};
    EXPECT_EQ(next_seed_word(all_zero), 123456789u);
    EXPECT_EQ(all_zero.w1, 123456789u);
    EXPECT_EQ(all_zero.w2, 521288629u);
    EXPECT_EQ(all_zero.w3, 521288629u);

    std::uint32_t id[4] = {};
    copy_random_id(id);
    EXPECT_TRUE(id[0] != 0 || id[1] != 0 || id[2] != 0 || id[3] != 0);
}

TEST(Easing, EndPointsAndMidpoints)
{
    for (std::uint32_t type = 0; type <= 30; ++type) {
        // Type 18 misses both ends by 2^-11, and type 17 stops at 1 - 2^-8, so neither can be
        // expected to land exactly on its target.
        const double at_zero = type == 18 ? 0.00048828125 : 0.0;
        EXPECT_NEAR(ease_by_type(type, 0.0), at_zero, 1e-12) << type;
        const double at_one = type == 17 ? 0.99609375 : type == 18 ? 1.0 - 0.00048828125 : 1.0;
        EXPECT_NEAR(ease_by_type(type, 1.0), at_one, 1e-12) << type;
    }
    EXPECT_EQ(ease_by_type(31, 0.0), 1.0);
    for (const std::uint32_t type : {3u, 6u, 9u, 12u, 15u, 18u, 24u, 27u, 30u})
        EXPECT_NEAR(ease_by_type(type, 0.5), 0.5, 1e-12) << type;
    // Type 22 dips below 0 and type 23 rises above 1, so results may leave the range of 0 to 1.
    EXPECT_LT(ease_by_type(22, 0.5), 0.0);
    EXPECT_GT(ease_by_type(23, 0.5), 1.0);
    // An unknown type returns its input, and type 0 does not clamp.
    EXPECT_EQ(ease_by_type(32, 0.37), 0.37);
    EXPECT_EQ(ease_by_type(0, 1.7), 1.7);
    EXPECT_NEAR(ease_by_type(19, 0.75), 0.5, 1e-12);
    EXPECT_NEAR(ease_by_type(20, 0.25), 0.5, 1e-12);
    // Type 20 gives 0.5 for 0.25, as a square root does, and likewise has no value for a negative
    // input.
    EXPECT_TRUE(std::isnan(ease_by_type(20, -1.0)));
}

}  // namespace
}  // namespace rothmel
