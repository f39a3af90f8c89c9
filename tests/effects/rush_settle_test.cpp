#include <gtest/gtest.h>

#include <cmath>

#include "effects/framework/animators.h"

namespace {

// The path of the petal animators written out: rush to A, settle to B, the wobble on x from the
// seed and the wobble time.
struct rush_settle_expect_t {
    float k;
    bool rushing;
    double wobble;
};

float RushSettleX(const rush_settle_expect_t& p, float start, float a, float b, std::int32_t seed)
{
    const float x = p.rushing ? start + (a - start) * p.k : a + (b - a) * p.k;
    return x + 0.3f * static_cast<float>(std::sin(4.0 * (seed / 100.0 + p.wobble)));
}

float RushSettleNeverEased(double) { return 0.5f; }

TEST(rush_settle, the_seed_is_an_integer_beside_the_easing_and_moves_only_the_wobble)
{
    const float start[3] = {0.0f, 10.0f, 0.0f};
    const float a[3] = {2.0f, 8.0f, 1.0f};
    const float b[3] = {3.0f, 0.0f, 4.0f};
    constexpr double kLife = 2.0;
    struct rush_case_t {
        bool quarterSplit;
        double elapsed;
        rush_settle_expect_t expect;
    };
    const rush_case_t cases[] = {
        {false, 0.1, {std::sqrt(0.05f / 0.15f), true, 0.15 * kLife}},
        {false, 0.8, {std::pow((0.4f - 0.15f) / 0.45f, 1.5f), false, 0.8}},
        {false, 1.6, {1.0f, false, 0.6 * kLife}},
        {true, 0.3, {std::sqrt(4.0f * 0.15f), true, 0.25 * kLife}},
        {true, 1.5, {std::pow((0.75f - 0.25f) / 0.75f, 1.5f), false, 1.5}},
    };
    for (const rush_case_t& c : cases) {
        for (const std::int32_t seed : {0, 37, 99}) {
            SCOPED_TRACE(c.elapsed * 1000 + seed);
            // The easing function would pull every value to one half: it must not be called.
            const channel_easing_t slot{RushSettleNeverEased, seed};
            float out[3] = {};
            const MotionFunction petal = c.quarterSplit ? AnimRushSettle3B : AnimRushSettle3;
            EXPECT_TRUE(petal(out, start, c.elapsed, kLife, slot, a, b));
            EXPECT_NEAR(out[0], RushSettleX(c.expect, start[0], a[0], b[0], seed), 1e-5f);
            const float y =
                c.expect.rushing ? start[1] + (a[1] - start[1]) * c.expect.k : a[1] + (b[1] - a[1]) * c.expect.k;
            EXPECT_NEAR(out[1], y, 1e-5f);
        }
    }
}

}  // namespace
