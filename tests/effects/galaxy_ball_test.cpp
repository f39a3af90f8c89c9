/*
 * Checks energy balls, galaxy balls and magma in two ways. Some tests call Update directly on an
 * object they own, setting Elapsed to the end of the frame first, so that the call covers the span
 * from Elapsed minus the step up to Elapsed. Others register the task and let UpdateEffects
 * advance it, sometimes moving Elapsed by hand to reach a late phase. SpawnGalaxyBall is checked
 * mainly by the delays it hands out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "effects/classes/galaxy_ball.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using galaxy_ball_test = element_effect_test;

const D3DXVECTOR3 kGalaxyAt(0.0f, 0.0f, 30.0f);

TEST_F(galaxy_ball_test, a_long_energy_ball_frame_catches_up_five_balls_and_a_disc_only_across_a_quarter_second)
{
    auto ball = std::make_unique<efEffect::CEnergyBall>(kGalaxyAt, 4.0f, 1);
    ball->Elapsed = 0.11;
    // Covers 0.01 to 0.11 s. One ball per 0.02 s gives the ticks 0.02, 0.04, 0.06, 0.08 and 0.1,
    // so five balls and no quarter second.
    ball->Update(0.1);
    EXPECT_EQ(LiveCount(5), 5u);
    EXPECT_EQ(LiveCount(2), 0u);
    ball->Elapsed = 0.31;
    // The next frame covers 0.21 to 0.31 s and crosses 0.25 s. With the first five balls still
    // live, list 5 holds 5 + 5 + 3 = 13, and the backing goes to list 2.
    ball->Update(0.1);
    // Five more balls, and the disc: a dark backing and three galaxy layers.
    EXPECT_EQ(LiveCount(5), 13u);
    EXPECT_EQ(LiveCount(2), 1u);
}

TEST_F(galaxy_ball_test, energy_palettes_other_than_one_four_five_and_seven_are_green)
{
    struct row_t {
        std::int32_t palette;
        std::uint32_t ball;
    };
    for (const row_t row : {row_t{1, 0xC6C85032u}, row_t{4, 0xB4C86432u}, row_t{5, 0xC6C86496u}, row_t{7, 0xB46464C8u},
                            row_t{0, 0xB432C832u}, row_t{2, 0xB432C832u}, row_t{3, 0xB432C832u}, row_t{6, 0xB432C832u},
                            row_t{8, 0xB432C832u}, row_t{-1, 0xB432C832u}}) {
        ::ClearTasks();
        efEffect::CEnergyBall ball(kGalaxyAt, 4.0f, row.palette);
        // One step of 0.02 s holds a single tick, so there is exactly one ball whose colour can be
        // read.
        ball.Elapsed = 0.02;
        ball.Update(0.02);
        const auto balls = LiveParticles(5);
        ASSERT_EQ(balls.size(), 1u) << row.palette;
        EXPECT_EQ(balls[0]->StartDesc.colour, row.ball) << row.palette;
    }
}

TEST_F(galaxy_ball_test, the_galaxy_disc_starts_in_step_with_the_task_and_its_bolts_stop_before_the_fade)
{
    auto* ball = new efEffect::CGalaxyBall(kGalaxyAt, 5.0f, 2.0, true);
    UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(5) + LiveCount(2), 0u);
    UpdateEffects(0.02);
    const auto backing = LiveParticles(2);
    ASSERT_EQ(backing.size(), 1u);
    // The disc gets the whole 2 s of the task although it appears in the 0.02 s frame, so both end
    // together.
    EXPECT_DOUBLE_EQ(backing[0]->Lifetime, 2.0);
    EXPECT_EQ(LiveCount(5), 3u);
    // 0.2 s before the fade at 0.98 of the life no bolt is thrown any more.
    ball->Elapsed = 0.98 * 2.0 - 0.2;
    const std::size_t before = TasksOf<CLightningVolt>().size();
    UpdateEffects(0.19);
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), before);
    // Going back to mid-life shows that bolts are thrown there, at least three in 0.3 s.
    ball->Elapsed = 1.0;
    UpdateEffects(0.3);
    EXPECT_GE(TasksOf<CLightningVolt>().size(), before + 3u);
}

TEST_F(galaxy_ball_test, a_two_second_galaxy_gathers_balls_a_seventy_fifth_apart_and_bursts_at_nine_tenths)
{
    SpawnGalaxyBall(kGalaxyAt, false, 1.0f, 2.0);
    std::vector<double> delays;
    // Leaves out the CPrimitive quads that share list 5, so that the balls and glows remain.
    for (CBillboard* particle : LiveParticles(5))
        if (dynamic_cast<CPrimitive*>(particle) == nullptr) delays.push_back(-particle->Elapsed);
    std::sort(delays.begin(), delays.end());
    ASSERT_EQ(delays.size(), 100u + 16u);  // the balls and the strikes' ring glows
    EXPECT_NEAR(delays[1] - delays[0], 1.0 / 75.0, 1e-9);
    const auto galaxies = TasksOf<efEffect::CGalaxyBall>();
    ASSERT_EQ(galaxies.size(), 1u);
    EXPECT_NEAR(galaxies[0]->Elapsed, -0.7 * 2.0 / 3.0, 1e-9);
    std::vector<double> rings;
    for (CEffectModel* ring : TasksOf<CEffectModel>()) rings.push_back(-ring->Elapsed);
    std::sort(rings.begin(), rings.end());
    ASSERT_EQ(rings.size(), 3u);
    // 100 x 2 / 150 is 1.333 s and 0.7 x 2 / 3 is 0.467 s; together they make 1.8 s, nine tenths
    // of the duration.
    EXPECT_NEAR(rings[0], 100.0 * 2.0 / 150.0 + 0.7 * 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(rings[2] - rings[0], 0.1, 1e-9);
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), 48u);
}

TEST_F(galaxy_ball_test, a_galaxy_of_a_duration_that_is_not_a_positive_number_plays_at_once_and_leaves_nothing_waiting)
{
    for (const double duration : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -2.0}) {
        ::ClearTasks();
        SpawnGalaxyBall(kGalaxyAt, false, 1.0f, duration);
        for (CEffect* task : TaskTable()) {
            if (task == nullptr) continue;
            // A NaN delay fails this too, since any ordered comparison with NaN is false.
            EXPECT_GE(task->Elapsed, -0.2) << duration;
        }
        RunFrames(3.0, 0.1);
        EXPECT_TRUE(TasksOf<CLightningVolt>().empty()) << duration;
        EXPECT_TRUE(TasksOf<efEffect::CGalaxyBall>().empty()) << duration;
    }
}

TEST_F(galaxy_ball_test, magma_throws_eight_drops_and_two_glows_every_tenth)
{
    auto magma = std::make_unique<efEffect::CMagma>(kGalaxyAt, 9.0f);
    magma->Elapsed = 0.1;
    EXPECT_TRUE(magma->Update(0.1));
    std::size_t drops = 0;
    for (CBillboard* particle : LiveParticles(5)) {
        // One of the two glows is a CPrimitive in list 5 and is skipped here; the other is counted
        // in list 2.
        if (dynamic_cast<CPrimitive*>(particle) != nullptr) continue;
        ++drops;
        EXPECT_GE(particle->StartDesc.colour >> 24, 140u);
        EXPECT_LT(particle->StartDesc.colour >> 24, 255u);
        EXPECT_EQ(particle->StartDesc.colour & 0xFFFFFFu, 0xC86432u);
    }
    EXPECT_EQ(drops, 8u);
    EXPECT_EQ(LiveCount(2), 1u);
    // The span from 0.13 to 0.18 s crosses no tenth, so list 5 stays at eight drops and one glow.
    magma->Elapsed = 0.18;
    magma->Update(0.05);
    EXPECT_EQ(LiveCount(5), 9u);
}

}  // namespace
}  // namespace rothmel::test
