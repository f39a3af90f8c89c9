#include "base/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "base/numeric.h"

namespace {

class GlobalRandom : public ::testing::Test {
protected:
    void SetUp() override { saved_ = xorshift128State; }
    void TearDown() override { xorshift128State = saved_; }
    xorshift128_state_t saved_;
};

TEST_F(GlobalRandom, KnownSequence)
{
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(2061u, NextRandom());
    EXPECT_EQ(2u, xorshift128State.x);
    EXPECT_EQ(3u, xorshift128State.y);
    EXPECT_EQ(4u, xorshift128State.z);
    EXPECT_EQ(2061u, xorshift128State.w);
    EXPECT_EQ(6175u, NextRandom());
}

TEST_F(GlobalRandom, RandomInt)
{
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(5, RandomInt({5, 5}));
    EXPECT_EQ(4u, xorshift128State.w);  // no draw
    EXPECT_EQ(1, RandomInt({0, 9}));   // 2061 mod 10
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(INT32_MIN + 2061, RandomInt({INT32_MIN, INT32_MAX}));
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(-3 + 2061 % 7, RandomInt({-3, 3}));
    xorshift128State = {5, 6, 7, 8};
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = RandomInt({-2, 2});
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
    }
}

// An engine that replays given draws, to see the rejection of the incomplete last block.
struct replay_t {
    const std::uint32_t* draws;
    int used = 0;
    std::uint32_t operator()() { return draws[used++]; }
};

TEST(RandomIndex, RejectsTheIncompleteLastBlock)
{
    const std::uint32_t draws[] = {0xFFFFFFFFu, 0xFFFFFFFAu, 7};
    replay_t engine{draws};
    EXPECT_EQ(1u, random_index(engine, 3));  // 0xFFFFFFFF falls in the incomplete block
    EXPECT_EQ(2, engine.used);
    replay_t powerOfTwo{draws};
    EXPECT_EQ(1u, random_index(powerOfTwo, 2));  // 2 divides 2^32: every draw is accepted
    EXPECT_EQ(1, powerOfTwo.used);
    replay_t rejecting{draws};
    EXPECT_EQ(7u % 10, random_index(rejecting, 10));
    EXPECT_EQ(3, rejecting.used);
    replay_t none{draws};
    EXPECT_EQ(0u, random_index(none, 1));
    EXPECT_EQ(0, none.used);
}

TEST(Xorshift32, KnownOutputs)
{
    xorshift32_t engine(1);
    EXPECT_EQ(270369u >> 1, engine());
    EXPECT_EQ(270369u, engine.x);
    xorshift32_t again(1);
    again();
    EXPECT_EQ(engine(), again());
}

TEST(Xorshift32, UniformFloat)
{
    xorshift32_t engine(1);
    const float value = UniformFloat({2.0f, 4.0f}, engine);
    EXPECT_FLOAT_EQ(2.0f + 2.0f * (135184.0f / 2147483648.0f), value);
    xorshift32_t other(12345);
    for (int i = 0; i < 1000; ++i) {
        const float v = UniformFloat({-1.0f, 1.0f}, other);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(Xorshift32, UniformDouble)
{
    xorshift32_t forward(99), backward(99), probe(99);
    const double a = UniformDouble(1.0, 5.0, forward);
    EXPECT_EQ(a, UniformDouble(5.0, 1.0, backward));
    const double first = probe(), second = probe();
    EXPECT_DOUBLE_EQ(1.0 + 4.0 * ((first + second * 2147483648.0) / 4611686018427387904.0), a);
    xorshift32_t same(7);
    EXPECT_EQ(3.0, UniformDouble(3.0, 3.0, same));
    EXPECT_EQ(7u, same.x);
    const double presentation = UniformDouble(-1.0, 1.0);
    EXPECT_GE(presentation, -1.0);
    EXPECT_LE(presentation, 1.0);
}

TEST(SeedingEngine, FillsStatesFromAnyThread)
{
    std::vector<xorshift128_state_t> states(4);
    std::vector<std::thread> threads;
    for (xorshift128_state_t& state : states)
        threads.emplace_back([&state] { SeedXorshift128(state); });
    for (std::thread& thread : threads)
        thread.join();
    for (const xorshift128_state_t& s : states) {
        EXPECT_NE(0u, s.x);
        EXPECT_NE(0u, s.y);
        EXPECT_NE(0u, s.z);
        EXPECT_NE(0u, s.w);
    }
    EXPECT_FALSE(states[0].x == states[1].x && states[0].w == states[1].w);
}

TEST(Numeric, RoundHalfEven)
{
    struct case_t {
        double value;
        double rounded;
    };
    const case_t cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.6, 3}, {-2.6, -3}, {0.5, 0}, {-0.5, -0.0},
        {1.4, 1}, {0.49999999999999994, 0}, {4503599627370497.0, 4503599627370497.0},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.rounded, rothmel::round_half_even_double(c.value)) << c.value;
        if (std::fabs(c.value) < 1e7) {
            EXPECT_EQ(static_cast<float>(c.rounded), rothmel::round_half_even_float(static_cast<float>(c.value)))
                << c.value;
        }
    }
}

TEST(Numeric, Helpers)
{
    struct digits_t {
        std::uint32_t value, digits;
    };
    for (const digits_t& c : {digits_t{0, 1}, {9, 1}, {10, 2}, {999999999, 9}, {1000000000, 10}, {4294967295u, 10}})
        EXPECT_EQ(c.digits, rothmel::count_decimal_digits(c.value)) << c.value;
    EXPECT_FLOAT_EQ(15.0f, RemapLinear(0.5f, 0.0f, 1.0f, 10.0f, 20.0f));
    EXPECT_FLOAT_EQ(20.0f, RemapLinear(7.0f, 3.0f, 3.0f, 10.0f, 20.0f));
    EXPECT_FLOAT_EQ(10.0f, RemapLinear(7.0f, 0.0f, 1.0f, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ(1.0f, ClampFloat(5.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, ClampFloat(-5.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.5f, ClampFloat(0.5f, 0.0f, 1.0f));
}

TEST(Numeric, StreakBandCurve)
{
    struct case_t {
        double p;
        std::uint32_t n;
        double mapped;
        bool limit;
    };
    const case_t cases[] = {
        {0.5, 3, 0.5, true},
        {0.5, 2, 0.5, false},
        {0.15, 1, 0.175, true},
        {0.15, 0, 0.175, false},
        {0.0, 1, 0.0, true},
        {1.0, 1, 0.825 + 0.17599999999999993, true},
        {0.3, 2, 0.149 + 0.17600000000000002, true},
        {0.7, 1, 0.6749999999999999, false},
        {0.4, 9, 0.299 + 0.1 / 0.15000000000000002 * 0.17600000000000005, false},
        {0.6, 9, 0.525 + 0.05 / 0.1499999999999999 * 0.17599999999999993, false},
    };
    for (const case_t& c : cases) {
        double p = c.p;
        EXPECT_EQ(c.limit, StreakBandCurve(p, c.n)) << c.p << " " << c.n;
        EXPECT_NEAR(c.mapped, p, 1e-12) << c.p;
    }
}

}  // namespace
