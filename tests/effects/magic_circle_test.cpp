/*
 * Checks the easing that turns a magic circle and the set of particles its spawner makes. The
 * easing is called directly with hand-made channel arrays; the spawner is judged by the particles
 * it leaves in layers 5 and 6 and by its sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/framework/animators.h"
#include "effects/spawners/magic_circle.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using magic_circle_test = element_effect_test;

const D3DXVECTOR3 kMagicCircleAt(0.0f, 0.0f, 30.0f);

TEST_F(magic_circle_test, the_early_turn_reaches_its_angle_at_its_share_of_the_life_and_holds_it)
{
    const float start[1] = {0.5f};
    const float a[1] = {4.0f};
    const float b[1] = {0.6f};
    float out[1] = {};
    struct row_t {
        double elapsed;
        float expected;
    };
    // b is the share of the life the turn takes: 0.6 of 2 s is 1.2 s. At 0.6 s the turn is half
    // done, 0.5 + 0.5 * 3.5 = 2.25, and past 1.2 s it stays at 4.
    for (const row_t row : {row_t{0.0, 0.5f}, row_t{0.6, 2.25f}, row_t{1.2, 4.0f}, row_t{1.9, 4.0f}}) {
        EXPECT_TRUE(AnimLerp1Early(out, start, row.elapsed, 2.0, {EaseLinear, 0}, a, b));
        EXPECT_NEAR(out[0], row.expected, 1e-5) << row.elapsed;
    }
    // A share of zero leaves no time to divide by, so the final angle must come at once.
    const float never[1] = {0.0f};
    AnimLerp1Early(out, start, 0.0, 2.0, {EaseLinear, 0}, a, never);
    EXPECT_FLOAT_EQ(out[0], 4.0f);
}

TEST_F(magic_circle_test, four_circles_turn_two_turns_in_opposite_pairs_and_a_flash_follows)
{
    SpawnMagicCircle(kMagicCircleAt, 10.0f);
    const auto added = LiveParticles(5);
    const auto darkened = LiveParticles(6);
    // Five particles in all: two circles in each layer, and the flash in layer 5.
    ASSERT_EQ(added.size(), 3u);
    ASSERT_EQ(darkened.size(), 2u);
    std::vector<float> turns;
    for (CBillboard* circle : darkened) turns.push_back(circle->Channels[kChannelRotation].a[0]);
    // Sorted so that the check doesn't depend on which circle was spawned first.
    std::sort(turns.begin(), turns.end());
    EXPECT_FLOAT_EQ(turns[0], -4.0f * 3.1415927f);
    EXPECT_FLOAT_EQ(turns[1], 4.0f * 3.1415927f);
    const auto flash = std::find_if(added.begin(), added.end(), [](CBillboard* p) { return p->Lifetime == 0.7; });
    ASSERT_NE(flash, added.end());
    // The delay is a float widened to double, so the expected value must be widened the same way
    // to match exactly.
    EXPECT_DOUBLE_EQ((*flash)->Elapsed, -static_cast<double>(1.2f));
    EXPECT_FALSE((*flash)->DepthTest);
    for (const char16_t* name : {u"ef096b", u"ef098"}) EXPECT_TRUE(RecentlyPlayed(name));
}

}  // namespace
}  // namespace rothmel::test
