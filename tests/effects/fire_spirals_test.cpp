/*
 * Tests spawners that lay out flames and wind pieces in spirals, rings and vortices, and two
 * animators used for staged changes. A spawner creates its pieces at once and spreads them in time
 * through negative Elapsed values, so the tests read positions and delays without advancing the
 * clock. Pieces are told apart by position, drop count or colour. The animator tests need no
 * effect set-up and call the functions directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "effects/classes/molotov.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/fire_spirals.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kSpiralAt(-3.0f, 0.5f, 25.0f);

class fire_spirals_test : public element_effect_test {
protected:
    // The flames standing exactly at the point.
    static std::vector<efEffect::CFire*> FlamesAt(const D3DXVECTOR3& point)
    {
        std::vector<efEffect::CFire*> out;
        for (efEffect::CFire* fire : TasksOf<efEffect::CFire>())
            if (fire->Position == point) out.push_back(fire);
        return out;
    }
};

TEST_F(fire_spirals_test, the_pace_divides_every_delay_but_no_lifetime)
{
    // Both paces are powers of two, so the divided delays are exact and may be compared with ==.
    for (const double pace : {1.0, 2.0}) {
        ::ClearTasks();
        constexpr float s = 2.0f;
        SpawnFlameSpiral(kSpiralAt, s, pace);
        EXPECT_EQ(TasksOf<efEffect::CFire>().size(), 102u);
        const auto blaze = FlamesAt(kSpiralAt);
        ASSERT_EQ(blaze.size(), 2u);
        for (const efEffect::CFire* fire : blaze) {
            // The blaze waits 2.0 s at pace 1 and 1.0 s at pace 2, while its drop lifetime stays
            // 1.6 s.
            EXPECT_DOUBLE_EQ(fire->Elapsed, -2.0 / pace);
            EXPECT_EQ(fire->Drops.count, 36);
            EXPECT_EQ(fire->Drops.lifetime, 1.6);
            EXPECT_EQ(fire->SmokeSize, 5.0f * s);
        }
        // The first pair starts at once on the outer ring, on both sides of the centre.
        for (const float side : {1.0f, -1.0f}) {
            // The float cosine of 1.5707964 is about -4.4e-8 and not zero. Times 46 it shifts x by
            // about -2e-6, enough to change a float near -3, so writing zero here would find no
            // flame.
            const auto first = FlamesAt(kSpiralAt + D3DXVECTOR3(std::cos(1.5707964f) * 23.0f * s * side, 0.0f, 23.0f * s * side));
            ASSERT_EQ(first.size(), 1u) << pace;
            EXPECT_EQ(first[0]->Elapsed, 0.0);
            EXPECT_EQ(first[0]->Drops.lifetime, 0.7);
            EXPECT_EQ(first[0]->Drops.count, 0);
        }
        std::size_t blazeSounds = 0;
        for (const efEffect::CSoundEffect* sound : TasksOf<efEffect::CSoundEffect>())
            blazeSounds += sound->Elapsed == -2.0 / pace ? 1 : 0;
        EXPECT_EQ(blazeSounds, 8u);
    }
}

TEST_F(fire_spirals_test, fire_rings_add_three_rings_of_eight_flames_after_the_quick_spiral)
{
    constexpr float s = 1.5f;
    SpawnFireRings(kSpiralAt, s);
    const auto fires = TasksOf<efEffect::CFire>();
    // The spiral brings its 102 flames, and three rings of eight add 24.
    EXPECT_EQ(fires.size(), 126u);
    // Indexed by ring number 1 to 3, so slot 0 stays unused. The assertions on n below guard the
    // access.
    std::array<std::size_t, 4> rings{};
    for (const efEffect::CFire* fire : fires) {
        if (fire->Drops.count != 24) continue;
        const D3DXVECTOR3 offset = fire->Position - kSpiralAt;
        // Ring n has a radius of 6 * s * n, here 9, 18 and 27. Rounding the quotient recovers n.
        const int n = static_cast<int>(std::lround(std::hypot(offset.x, offset.z) / (6.0f * s)));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        ++rings[n];
        EXPECT_DOUBLE_EQ(fire->Elapsed, -(1.2 + 0.15 * n));
        // The lifetime is a float widened to double, slightly more than 0.8, so comparing with the
        // double 0.8 would fail.
        EXPECT_EQ(fire->Drops.lifetime, static_cast<double>(0.8f));
        // The middle ring is turned by an eighth of a half turn.
        const float angle = std::atan2(offset.z, offset.x);
        // The remainder is the signed distance to the nearest multiple of 45 degrees, so the check
        // holds for each of the eight flames without knowing which one it is.
        const float step = std::remainder(angle - (n == 2 ? 0.39269909f : 0.0f), 0.78539816f);
        EXPECT_NEAR(step, 0.0f, 1e-4) << n;
    }
    EXPECT_EQ(rings[1], 8u);
    EXPECT_EQ(rings[2], 8u);
    EXPECT_EQ(rings[3], 8u);
    EXPECT_EQ(FlamesAt(kSpiralAt)[0]->Elapsed, -1.0);  // the blaze at pace 2
}

TEST_F(fire_spirals_test, a_wind_vortex_makes_two_or_three_pieces_a_pass)
{
    struct vortex_case_t {
        std::int32_t count;
        float factor;
        std::size_t pieces;
    };
    // A factor of 3.2 adds a third piece to each pass, while zero or NaN leaves two: 3 passes give
    // 9 or 6. Counts of zero or less make nothing, and the largest count stops at 64 passes, 64 *
    // 3 = 192.
    const vortex_case_t cases[] = {
        {3, 3.2f, 9}, {5, 0.0f, 10}, {0, 3.2f, 0}, {-4, 3.2f, 0},
        {3, std::numeric_limits<float>::quiet_NaN(), 6},
        {std::numeric_limits<std::int32_t>::max(), 1.0f, 192},  // bounded passes
    };
    for (const vortex_case_t& c : cases) {
        ::ClearTasks();
        SpawnWindVortex(kSpiralAt, 2.0f, 0xC8C85032u, c.count, c.factor);
        EXPECT_EQ(LiveCount(5), c.pieces) << c.count << " " << c.factor;
    }
}

TEST_F(fire_spirals_test, a_vortex_pass_swirls_then_glows_at_four_tenths_of_its_alpha)
{
    SpawnWindVortex(kSpiralAt, 2.0f, 0xC8C86432u, 2, 3.2f);
    std::size_t swirls = 0, glows = 0, spreads = 0;
    for (const CBillboard* piece : LiveParticles(5)) {
        EXPECT_FALSE(piece->DepthTest);
        const std::uint32_t colour = piece->StartDesc.colour;
        if (colour == 0xC8C86432u) {
            ++swirls;
            EXPECT_EQ(piece->StartDesc.width, 2.0f);
        } else if (colour == 0x50C86432u) {
            ++glows;
            // The count is raised first, so the first glow is checked against a delay of 0.12 s
            // and the second against 0.17 s.
            EXPECT_NEAR(-piece->Elapsed - 0.12, 0.05 * (glows - 1), 1e-6);
        } else {
            ++spreads;
            // Four tenths of the alpha 0xC8, 200, is 80, or 0x50. The third piece of a pass shares
            // that alpha but is white.
            EXPECT_EQ(colour, 0x50FFFFFFu);
        }
    }
    EXPECT_EQ(swirls, 2u);
    EXPECT_EQ(glows, 2u);
    EXPECT_EQ(spreads, 2u);
}

TEST_F(fire_spirals_test, the_upright_vortex_stands_three_passes_of_orange_primitives)
{
    SpawnWindVortexUpright(kSpiralAt, 1.0f, 3.2f);
    const auto pieces = LiveParticles(5);
    ASSERT_EQ(pieces.size(), 9u);
    for (const CBillboard* piece : pieces) {
        const auto* upright = dynamic_cast<const CPrimitive*>(piece);
        // The cast gives null for a plain billboard, so this has to stop the test before
        // OrientMode is read.
        ASSERT_NE(upright, nullptr);
        EXPECT_EQ(upright->OrientMode, kOrientSpin);
        EXPECT_TRUE(piece->StartDesc.colour == 0xC8C85032u || piece->StartDesc.colour == 0x50C85032u ||
                    piece->StartDesc.colour == 0x50FFFFFFu);
    }
}

TEST(fire_spirals_animators, the_staged_size_reaches_a_early_then_heads_for_one_value)
{
    const float start[2] = {1.0f, 1.0f};
    const float a[2] = {4.0f, 4.0f};
    struct staged_case_t {
        float split;
        double elapsed;
        float expected;
    };
    // The split is a share of the lifetime. With 0.2, time 0.1 is half of the first stage, 1 + 0.5
    // * 3 = 2.5, and time 0.6 is (0.6 - 0.2) / 0.8 = half of the second, 4 + 0.5 * 4 = 6. Splits
    // of 0 and 1 leave a stage with no length, which must not lead to a division by zero.
    const staged_case_t cases[] = {
        {0.2f, 0.1, 2.5f},  // half the first stage
        {0.2f, 0.2, 4.0f},  // A at the split
        {0.2f, 0.6, 6.0f},  // half the second stage toward 8
        {0.2f, 1.0, 8.0f},
        {0.0f, 0.0, 4.0f},  // no first stage: from A at once
        {1.0f, 1.0, 8.0f},  // no second stage: there at once
    };
    for (const staged_case_t& c : cases) {
        // The second array holds the split first and then a single end value that both components
        // move to.
        const float b[2] = {c.split, 8.0f};
        float out[2] = {};
        EXPECT_TRUE(AnimLerp2Staged(out, start, c.elapsed, 1.0, channel_easing_t{EaseLinear}, a, b));
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.split << " at " << c.elapsed;
        EXPECT_FLOAT_EQ(out[1], c.expected) << c.split << " at " << c.elapsed;
    }
}

TEST(fire_spirals_animators, the_early_turn_clamps_its_time_and_holds_a)
{
    const float start[1] = {0.0f};
    const float a[1] = {-4.0f};
    const float b[1] = {0.2f};
    float out[1] = {};
    // The turn ends at 0.2 of the lifetime, so 0.1 is halfway. Squared easing gives 0.25, and 0.25
    // * -4 = -1.
    AnimLerp1EarlyB(out, start, 0.1, 1.0, channel_easing_t{EaseSquare}, a, b);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    // Without the clamp, progress would be 0.7 / 0.2 = 3.5 and its square would overshoot to -49.
    AnimLerp1EarlyB(out, start, 0.7, 1.0, channel_easing_t{EaseSquare}, a, b);
    EXPECT_FLOAT_EQ(out[0], -4.0f);
    // A turn that takes no time must be complete at time zero, where dividing 0 by 0 would give
    // NaN.
    const float none[1] = {0.0f};
    AnimLerp1EarlyB(out, start, 0.0, 1.0, channel_easing_t{EaseSquare}, a, none);
    EXPECT_FLOAT_EQ(out[0], -4.0f);
}

}  // namespace
}  // namespace rothmel::test
