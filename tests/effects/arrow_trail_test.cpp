/*
 * Spawns single streaks and core tubes of an arrow's trail and checks the values they are given.
 * Streaks are read straight after the spawn from their start description and position channel,
 * without running time; the core tube is also stepped through its short life to check its growth
 * and its end.
 */
#include <gtest/gtest.h>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/arrow_trail.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using arrow_trail_test = element_effect_test;

const D3DXVECTOR3 kTrailAt(0.0f, 0.0f, 40.0f);

TEST_F(arrow_trail_test, a_streak_draws_its_own_alpha_whatever_the_caller_passes)
{
    // The caller's alpha must have no influence, even when it is negative or NaN. The streak picks
    // its own between 153 and 255, and the twenty repeats sample that spread. The colour channels
    // do pass through: 0.5 becomes 0x80.
    for (const float alpha : {0.0f, 0.5f, 1.0f, -3.0f, NAN}) {
        for (int i = 0; i < 20; ++i) {
            CPrimitive* streak = SpawnArrowTrail(kTrailAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 1.0f, 2.0f, {1.0f, 0.5f, 0.0f, alpha});
            ASSERT_NE(streak, nullptr);
            const std::uint32_t a = streak->StartDesc.colour >> 24;
            EXPECT_GE(a, 153u);
            EXPECT_LE(a, 255u);
            EXPECT_EQ(streak->StartDesc.colour & 0xFFFFFFu, 0xFF8000u);
        }
    }
}

TEST_F(arrow_trail_test, streaks_start_on_a_ring_about_the_path_and_slide_back_along_it)
{
    const struct {
        D3DXVECTOR3 direction;
        // Turns the slide into a positive distance for both directions: a path going up must have
        // its target 4 to 6 below the start, a path going down the same distance above it.
        float backSign;
    } rows[] = {{{0.0f, 1.0f, 0.0f}, -1.0f}, {{0.0f, -1.0f, 0.0f}, 1.0f}};
    for (const auto& row : rows) {
        CPrimitive* streak = SpawnArrowTrail(kTrailAt, row.direction, 1.0f, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        ASSERT_NE(streak, nullptr);
        const D3DXVECTOR3 s = streak->StartDesc.position;
        EXPECT_NEAR(s.y, kTrailAt.y, 1e-5f) << "the ring lies across the path";
        const D3DXVECTOR3 offset = s - kTrailAt;
        EXPECT_GE(D3DXVec3Length(&offset), 0.7f - 1e-5f);
        EXPECT_LE(D3DXVec3Length(&offset), 0.9f + 1e-5f);
        const auto& target = streak->Channels[kChannelPosition].a;
        const float back = (target[1] - kTrailAt.y) * row.backSign;
        EXPECT_GE(back, 4.0f - 1e-4f);
        EXPECT_LE(back, 6.0f + 1e-4f);
        EXPECT_EQ(streak->OrientMode, kOrientTurnTowards);
        EXPECT_TRUE(streak->FaceCamera);
    }
}

TEST_F(arrow_trail_test, a_core_tube_stretches_to_three_sizes_with_its_rings_at_150_and_100_alpha)
{
    CEffectModel* core = SpawnArrowTrailCore(kTrailAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 2.0f, {0.3f, 0.3f, 0.3f, 1.0f});
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->Base.scale, D3DXVECTOR3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(core->Base.colour0 >> 24, 150u);
    EXPECT_EQ(core->Base.colour1 >> 24, 100u);
    EXPECT_TRUE(core->AlignToAxis);
    UpdateEffects(0.0);
    RunFrames(0.2, 0.05);
    // The length grows from 2 to 6 with the square root of the time over a life of 0.225 s. At 0.2
    // s that is 2 + 4 * 0.943, about 5.77. The next 0.05 s passes the end of that life, so the
    // tube must be gone.
    EXPECT_NEAR(core->Scale.y, 2.0f + (6.0f - 2.0f) * std::sqrt(0.2f / 0.225f), 1e-3f);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
}

}  // namespace
}  // namespace rothmel::test
