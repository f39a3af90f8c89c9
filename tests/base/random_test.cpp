/*
 * Pins down the random number engines, the draws built on them and a few numeric helpers. Most
 * tests put an engine into a known state, draw, and compare both the value and how far the engine
 * moved, because one extra or missing step changes every later draw. Replayed outputs stand in for
 * an engine where a test needs rare values, such as those a draw must refuse. The global generator
 * is shared state, so its tests run under a fixture that puts it back.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include <thread>

#include "base/numeric.h"

namespace {

// The 64-bit xorshift the units keep (shifts 13, 7, 17; the low 32 bits are the output).
struct Xorshift64Like {
    // Must not start at 0: a step only XORs shifted copies of x into x, so 0 would stay 0.
    std::uint64_t x;
    std::uint32_t operator()()
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<std::uint32_t>(x);
    }
};

// Saves the process-wide generator state and restores it, so the fixed states set here do not leak
// into other tests.
class GlobalRandom : public ::testing::Test {
protected:
    void SetUp() override { saved_ = xorshift128State; }
    void TearDown() override { xorshift128State = saved_; }
    xorshift128_state_t saved_;
};

TEST_F(GlobalRandom, KnownSequence)
{
    xorshift128State = {1, 2, 3, 4};
    // With x = 1 and w = 4: t = 1 ^ (1 << 11) = 2049, and 4 ^ 2049 ^ (2049 >> 8) = 2061. The other
    // words move down one place and the output becomes w.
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
    // This range has 2^32 values, a width that does not fit in 32 bits, so the output is used
    // whole as the offset from the lower bound.
    EXPECT_EQ(INT32_MIN + 2061, RandomInt({INT32_MIN, INT32_MAX}));
    xorshift128State = {1, 2, 3, 4};
    // 2061 % 7 is 3, so the result is 0.
    EXPECT_EQ(-3 + 2061 % 7, RandomInt({-3, 3}));
    xorshift128State = {5, 6, 7, 8};
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = RandomInt({-2, 2});
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
    }
}

// An engine that replays given outputs of a chosen width and counts the steps taken.
template <unsigned Bits>
struct replay_t {
    // Tells the draw functions how many bits an output carries, and so whether one step is enough.
    static constexpr unsigned output_bits = Bits;
    std::vector<std::uint32_t> outputs;
    std::size_t used = 0;
    // at() throws when a draw takes more steps than the case lists, so an overrun cannot pass
    // unnoticed.
    std::uint32_t operator()() { return outputs.at(used++); }
};

struct outcome_t {
    double value;
    std::size_t steps;
};

using draw_on_t = std::function<outcome_t(const std::vector<std::uint32_t>&)>;

// Hides the engine width behind one function type, so draws on 31-bit and 32-bit engines fit in
// the same table. Each call builds a new engine that starts at the first output.
template <unsigned Bits, class Draw>
draw_on_t on(Draw draw)
{
    return [draw](const std::vector<std::uint32_t>& outputs) {
        replay_t<Bits> engine{outputs};
        const double value = draw(engine);
        return outcome_t{value, engine.used};
    };
}

// Two 31-bit outputs together make a 62-bit number; dividing by this brings it into 0 to 1.
constexpr double kTwoTo62 = 4611686018427387904.0;

// The state whose next two outputs are both 0xffffffff: x = 0 makes the first output
// w ^ (w >> 19), and y is solved bit by bit so that the second output is maximal too.
xorshift128_state_t StateOfTwoMaximalOutputs()
{
    const std::uint32_t t = 0x1fe0;  // t ^ (t >> 8) = 0x1fff
    std::uint32_t y = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // y ^ (y << 11) must equal t, so bit n of y is bit n of t XOR bit n - 11 of y. Going
        // upwards, that lower bit is already known: bit 16 of t is 0 and bit 5 of y is 1, so bit
        // 16 of y is 1.
        const std::uint32_t earlier = bit >= 11 ? (y >> (bit - 11)) & 1u : 0u;
        y |= (((t >> bit) & 1u) ^ earlier) << bit;
    }
    // w >> 19 is 0x1fff, which fills the 13 low zero bits of w. The third word does not matter, as
    // it is first used by the third step.
    return {0, y, 0, 0xffffe000};
}

TEST_F(GlobalRandom, FloatDrawsAtTheTopOfTheEngine)
{
    xorshift128State = StateOfTwoMaximalOutputs();
    EXPECT_EQ(1.0f, random_float_in_range({0.0f, 1.0f}));  // float rounding reaches the bound
    EXPECT_EQ(0xffffffffu, xorshift128State.w);
    // The second maximal output is still to come, which shows that the float draw took one step.
    EXPECT_EQ(0xffffffffu, NextRandom());

    xorshift128State = StateOfTwoMaximalOutputs();
    EXPECT_LT(random_float_in_range(UniformFloat01Range), 1.0f);

    // The largest draw, (2^64 - 1) / 2^64, rounds to 1.0 as a double and would land on the upper
    // bound. The result has to be the double just below it, whatever the sign or size of the
    // range.
    const struct {
        double lo, hi;
    } ranges[] = {{0.0, 1.0}, {2.0, 3.0}, {-5.0, -4.0}, {1e9, 1e9 + 1.0}};
    for (const auto& range : ranges) {
        xorshift128State = StateOfTwoMaximalOutputs();
        const double value = UniformReal({range.lo, range.hi});
        EXPECT_LT(value, range.hi) << range.lo;
        EXPECT_EQ(std::nextafter(range.hi, range.lo), value) << range.lo;
    }
}

TEST_F(GlobalRandom, DoubleDrawsTakeTwoStepsAndAcceptEitherOrder)
{
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(1.5, RandomBetween(1.5, 1.5));
    EXPECT_EQ(4u, xorshift128State.w);  // no draw

    xorshift128State = {1, 2, 3, 4};
    const double forwards = RandomBetween(1.0, 2.0);
    const xorshift128_state_t after = xorshift128State;
    xorshift128State = {1, 2, 3, 4};
    EXPECT_EQ(forwards, RandomBetween(2.0, 1.0));
    // Swapped bounds must leave the generator in the same place too, not just give the same value.
    EXPECT_EQ(after.w, xorshift128State.w);
    EXPECT_GE(forwards, 1.0);
    EXPECT_LT(forwards, 2.0);

    xorshift128State = {1, 2, 3, 4};
    // The first output is the low word and the second the high word of a 64-bit number.
    const double expected = (2061.0 + 6175.0 * 4294967296.0) / 18446744073709551616.0;
    EXPECT_DOUBLE_EQ(expected, Random01());
}

TEST(BattleDraws, StepCountsOfEveryDraw)
{
    struct case_t {
        const char* name;
        draw_on_t draw;
        std::vector<std::uint32_t> outputs;
        double value;
        std::size_t steps;
    };
    const auto in_range = [](std::int32_t lo, std::int32_t hi) {
        return [=](auto& e) { return static_cast<double>(random_in_range(e, {lo, hi})); };
    };
    const auto index = [](std::uint32_t n) { return [=](auto& e) { return static_cast<double>(random_index(e, n)); }; };
    const auto bits = [](auto& e) { return static_cast<double>(random_bits32(e)); };
    const auto chance = [](double p) { return [=](auto& e) { return engine_chance(e, p) ? 1.0 : 0.0; }; };
    // An entry's value is its own position, so the number returned names the entry picked. The
    // total is passed separately and may differ from the sum of the weights.
    const auto pick = [](std::vector<double> weights, double total) {
        return [=](auto& e) {
            std::vector<weighted_entry_t<int>> entries;
            for (std::size_t i = 0; i < weights.size(); ++i)
                entries.push_back({weights[i], static_cast<int>(i)});
            return static_cast<double>(*weighted_pick_total(e, entries, total));
        };
    };
    const auto swapped_pair = [](auto& e) {
        int pair[] = {10, 20};
        shuffle_range(e, pair, pair + 2);
        return static_cast<double>(pair[0]);
    };
    // An index draw refuses outputs that would favour low results. 2^32 leaves 1 over when divided
    // by 3, so 0xFFFFFFFF is refused and 7 gives 7 % 3 = 1; 2^31 leaves 2, so the top two go. In
    // the full range, 3 << 31 keeps just its lowest bit, and adding 0x80000000 cancels that,
    // leaving 5. Outputs 0 and 1 << 30 make exactly 0.5: not below a chance of 0.5, and with a
    // total of 2 a pick at 1, which the first weight still covers.
    const case_t cases[] = {
        {"range lo == hi", on<31>(in_range(5, 5)), {}, 5, 0},
        {"range lo > hi gives lo", on<31>(in_range(7, 3)), {}, 7, 0},
        {"range 0..7, one step", on<31>(in_range(0, 7)), {0x7FFFFFFFu}, 7, 1},
        {"full range, two steps", on<31>(in_range(INT32_MIN, INT32_MAX)), {3, 5},
         static_cast<double>(static_cast<std::int32_t>(((3u << 31) | 5u) + 0x80000000u)), 2},
        {"index of 0", on<32>(index(0)), {}, 0, 0},
        {"index of 1", on<32>(index(1)), {}, 0, 0},
        {"index of 3 refuses 0xffffffff", on<32>(index(3)), {0xFFFFFFFFu, 7}, 1, 2},
        {"31-bit index of 3 refuses the top two", on<31>(index(3)), {0x7FFFFFFEu, 0x7FFFFFFFu, 0x7FFFFFFDu},
         0x7FFFFFFDu % 3, 3},
        {"31-bit index above 2^31 takes two steps", on<31>(index(0x80000001u)), {0, 4}, 4, 2},
        {"32 bits from a 32-bit engine", on<32>(bits), {0xDEADBEEFu}, 0xDEADBEEFu, 1},
        {"32 bits from a 31-bit engine", on<31>(bits), {0x7FFFFFFEu, 9}, 9, 2},
        {"canonical double, 31 bits", on<31>([](auto& e) { return canonical_double(e); }), {3, 1 << 30},
         (3.0 + 2147483648.0 * (1 << 30)) / kTwoTo62, 2},
        {"chance 1 without a step", on<31>(chance(1.0)), {}, 1, 0},
        {"chance 0 without a step", on<31>(chance(0.0)), {}, 0, 0},
        {"chance NaN without a step", on<31>(chance(std::nan(""))), {}, 0, 0},
        {"chance equal to the draw is false", on<31>(chance(0.5)), {0, 1 << 30}, 0, 2},
        {"pick at r == first weight takes it", on<31>(pick({1, 0, 1}, 2)), {0, 1 << 30}, 0, 2},
        {"pick just past it skips the zero weight", on<31>(pick({1, 0, 1}, 2)), {1 << 20, 1 << 30}, 2, 2},
        {"pick at r == 0 takes the first", on<32>(pick({0, 1}, 1)), {0, 0}, 0, 2},
        {"pick beyond the sum takes the last", on<32>(pick({1, 1}, 10)), {0, 0x80000000u}, 1, 2},
        {"shuffle of two swaps on 0", on<31>(swapped_pair), {2}, 20, 1},
        {"shuffle of two keeps on 1", on<31>(swapped_pair), {3}, 10, 1},
    };
    for (const case_t& c : cases) {
        const outcome_t outcome = c.draw(c.outputs);
        EXPECT_EQ(c.value, outcome.value) << c.name;
        // Fewer steps than expected show up here; surplus ones have already thrown in the engine.
        EXPECT_EQ(c.steps, outcome.steps) << c.name;
    }
}

TEST(BattleDraws, GoldenSequenceFromFixedSeeds)
{
    // This engine serves the range draws, the 32-bit draws and the shuffle in turn, so a change in
    // the steps of one shifts the results of those after it.
    xorshift32_t small(0x12345678u);
    Xorshift64Like wide{0x0139408DCBBF7A44ull};
    xorshift128_state_t big{1, 2, 3, 4};
    std::vector<std::int64_t> drawn;
    for (int i = 0; i < 3; ++i) {
        drawn.push_back(random_in_range(small, {-10, 10}));
        drawn.push_back(random_index(wide, 6));
        drawn.push_back(random_bits32(small));
    }
    // Gives NextRandom the call operator that the draw functions expect. It holds a reference, so
    // big itself advances.
    struct global_t {
        xorshift128_state_t& state;
        std::uint32_t operator()() { return NextRandom(state); }
    } global{big};
    drawn.push_back(random_index(global, 10));
    std::vector<int> order = {1, 2, 3, 4, 5};
    shuffle_range(small, order.begin(), order.end());
    drawn.insert(drawn.end(), order.begin(), order.end());
    // Worked out by hand for the first value: -10 + (first output of the 32-bit engine) % 21.
    const std::vector<std::int64_t> golden = {-8, 4, 2752543330, 6, 3, 349466918, 9, 0, 1773941075, 1, 4, 5, 1, 2, 3};
    EXPECT_EQ(golden, drawn);
    // Three rounds of three draws fill places 0 to 8, so place 9 is the draw from the xorshift128
    // state, whose first output is 2061.
    EXPECT_EQ(2061 % 10, drawn[9]);
}

TEST(Xorshift32, KnownOutputs)
{
    xorshift32_t engine(1);
    // From 1: 1 ^ (1 << 13) = 8193, the shift right by 17 adds nothing, and 8193 ^ (8193 << 5) =
    // 270369. The output drops the lowest bit of the state, which makes this a 31-bit engine.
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
    // 135184 is 270369 >> 1, the engine's first output, divided by 2^31.
    EXPECT_FLOAT_EQ(2.0f + 2.0f * (135184.0f / 2147483648.0f), value);
    xorshift32_t other(12345);
    for (int i = 0; i < 1000; ++i) {
        const float v = UniformFloat({-1.0f, 1.0f}, other);
        EXPECT_GE(v, -1.0f);
        // The upper bound is allowed, since rounding to float can reach it.
        EXPECT_LE(v, 1.0f);
    }
}

TEST(Xorshift32, UniformDouble)
{
    xorshift32_t forward(99), backward(99), probe(99);
    const double a = UniformDouble(1.0, 5.0, forward);
    EXPECT_EQ(a, UniformDouble(5.0, 1.0, backward));
    // Separate declarators run left to right, so first is the low half and second the high half of
    // the 62-bit number.
    const double first = probe(), second = probe();
    EXPECT_DOUBLE_EQ(1.0 + 4.0 * ((first + second * 2147483648.0) / 4611686018427387904.0), a);
    xorshift32_t same(7);
    EXPECT_EQ(3.0, UniformDouble(3.0, 3.0, same));
    // Equal bounds need no draw, so the engine stays where it was.
    EXPECT_EQ(7u, same.x);
    const double presentation = UniformDouble(-1.0, 1.0);
    EXPECT_GE(presentation, -1.0);
    EXPECT_LE(presentation, 1.0);
}

TEST(SeedingEngine, FillsStatesFromAnyThread)
{
    // Sized in advance, since the threads write through references to its elements.
    std::vector<xorshift128_state_t> states(4);
    std::vector<std::thread> threads;
    for (xorshift128_state_t& state : states)
        threads.emplace_back([&state] { SeedXorshift128(state); });
    for (std::thread& thread : threads)
        thread.join();
    for (const xorshift128_state_t& s : states) {
        // Stricter than the generator needs: a xorshift128 state gets stuck at 0 when all four
        // words are 0, but here no word may be.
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
    // Ties go to the even neighbour: 2.5 to 2, 3.5 to 4. The last two cases catch rounding by
    // adding 0.5: 0.49999999999999994 + 0.5 becomes 1.0, and 2^52 + 1 plus 0.5 moves to 2^52 + 2.
    // The sign of zero is not tested, as -0.0 equals 0.0.
    const case_t cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.6, 3}, {-2.6, -3}, {0.5, 0}, {-0.5, -0.0},
        {1.4, 1}, {0.49999999999999994, 0}, {4503599627370497.0, 4503599627370497.0},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.rounded, rothmel::round_half_even_double(c.value)) << c.value;
        // Floats hold every whole number only up to 2^24, so the 2^52 case is left out for them.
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
    // A source range of zero width cannot be divided by; a value above it gives the target's upper
    // end.
    EXPECT_FLOAT_EQ(20.0f, RemapLinear(7.0f, 3.0f, 3.0f, 10.0f, 20.0f));
    EXPECT_FLOAT_EQ(10.0f, RemapLinear(7.0f, 0.0f, 1.0f, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ(1.0f, ClampFloat(5.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, ClampFloat(-5.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.5f, ClampFloat(0.5f, 0.0f, 1.0f));
}

TEST(Numeric, NextBelowStepsOneDoubleDown)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rothmel::next_below(1.0), std::nextafter(1.0, 0.0));
    EXPECT_EQ(rothmel::next_below(-1.0), std::nextafter(-1.0, -inf));
    EXPECT_EQ(rothmel::next_below(inf), std::numeric_limits<double>::max());
    // Both zeros step to the smallest negative number, while negative infinity and NaN have
    // nothing below them and come back unchanged.
    EXPECT_EQ(rothmel::next_below(0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(rothmel::next_below(-0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(rothmel::next_below(-inf), -inf);
    EXPECT_TRUE(std::isnan(rothmel::next_below(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Numeric, StreakBandCurve)
{
    struct case_t {
        double p;
        std::uint32_t n;
        double mapped;
        bool limit;
    };
    // The count sways the returned flag and not the mapped value: 0.5 stays 0.5 with 3 and with 2,
    // but only 3 sets the flag. A high count alone is not enough, as 0.4 with 9 shows. The result
    // is not clamped: 1.0 maps to 1.001.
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
        // A copy, because the call overwrites its first argument with the mapped value.
        double p = c.p;
        EXPECT_EQ(c.limit, StreakBandCurve(p, c.n)) << c.p << " " << c.n;
        EXPECT_NEAR(c.mapped, p, 1e-12) << c.p;
    }
}

}  // namespace
