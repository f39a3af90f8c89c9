/*
 * Checks hits made mostly of timed models: the pillar hit, the flying ball, the rotating attack
 * and the ring of seven pillars. Each hit is a task that adds models as its clock passes set
 * times, and several of those times can fall within one update. The models have no names, so the
 * tests recognise each kind by its duration.
 */
#include <gtest/gtest.h>

#include "effects/classes/skill_hit.h"
#include "effects/classes/slash.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class skill_hit_test : public element_effect_test {
protected:
    static std::size_t ModelsOf(double duration)
    {
        std::size_t n = 0;
        // The exact comparison works because a model keeps the duration it was made with; a
        // computed duration would need a tolerance.
        for (CEffectModel* model : TasksOf<CEffectModel>()) n += model->Duration == duration ? 1u : 0u;
        return n;
    }
};

const D3DXVECTOR3 kHitStart(0.0f, 0.0f, 30.0f);
const D3DXVECTOR3 kHitUp(0.0f, 1.0f, 0.0f);

TEST_F(skill_hit_test, a_skill_hit_opens_two_cones_once_and_ends_at_its_run_time)
{
    new efEffect::CSkillHit10(kHitStart, kHitUp, true, 1.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.02);
    EXPECT_EQ(ModelsOf(0.42), 2u);
    EXPECT_TRUE(RecentlyPlayed(u"se911"));
    UpdateEffects(0.1);  // 0.12: the front at 0.08 and a pulse at the start
    EXPECT_EQ(ModelsOf(0.42), 2u);
    EXPECT_EQ(ModelsOf(0.37), 1u);
    EXPECT_EQ(ModelsOf(0.29), 1u);
    UpdateEffects(0.2);  // 0.32: fronts at 0.16, 0.24 and 0.32, no pulse past 0.3
    // Fronts come every 0.08 s, so by 0.32 s there are four. Each lasts 0.37 s, so even the one
    // from 0.08 s is still alive to be counted.
    EXPECT_EQ(ModelsOf(0.37), 4u);
    EXPECT_EQ(ModelsOf(0.29), 1u);
    ASSERT_EQ(TasksOf<efEffect::CSkillHit10>().size(), 1u);
    // Brings the clock to 0.02 + 0.1 + 0.2 + 0.03 = 0.35 s, the end of the run time.
    UpdateEffects(0.03);
    EXPECT_TRUE(TasksOf<efEffect::CSkillHit10>().empty());
}

TEST_F(skill_hit_test, the_front_runs_up_the_direction_to_nine_tenths_of_its_length)
{
    new efEffect::CSkillHit10(kHitStart, kHitUp, false, 1.0f);
    UpdateEffects(0.0);
    // 0.34 s is just before the hit ends, when the front has come nearly as far as it will.
    UpdateEffects(0.34);
    float highest = 0.0f;
    for (CEffectModel* model : TasksOf<CEffectModel>())
        if (model->Duration == 0.37) highest = std::max(highest, model->Base.position.y);
    EXPECT_GT(highest, 0.0f);
    // The limit is 0.9 x 12 = 10.8. As highest starts at 0, the check above it also fails if no
    // front was found.
    EXPECT_LE(highest, 0.9f * 12.0f);
}

TEST_F(skill_hit_test, a_flying_ball_keeps_its_alpha_in_the_channel_and_its_colour_without_it)
{
    CBillboard* ball = SpawnFlyingBall(kHitStart, 0xFFC86432u, 0.3, 2.0f, 0.3f, true);
    ASSERT_NE(ball, nullptr);
    // Color is the given 0xFFC86432 with its alpha byte cleared. The alpha is in StartDesc, at
    // least 128 but below the 255 passed in.
    EXPECT_EQ(ball->Color, 0x00C86432u);
    EXPECT_GE(ball->StartDesc.colour >> 24, 128u);
    EXPECT_LT(ball->StartDesc.colour >> 24, 255u);
    EXPECT_TRUE(ball->DepthTest);
}

TEST_F(skill_hit_test, a_rotate_attack_bursts_every_tenth_and_ends_three_tenths_before_its_duration)
{
    SpawnRotateAttack(kHitStart, 6.0f);
    EXPECT_EQ(TasksOf<efEffect::CRotateAttack>().size(), 1u);
    EXPECT_EQ(TasksOf<efEffect::CRotateHit>().size(), 1u);
    EXPECT_EQ(ModelsOf(1.3), 2u);
    UpdateEffects(0.0);
    // 0.95 s is just short of the end and 1.0 s reaches it: 1.3 - 0.3 = 1.0.
    UpdateEffects(0.95);
    ASSERT_EQ(TasksOf<efEffect::CRotateAttack>().size(), 1u);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<efEffect::CRotateAttack>().empty());
}

TEST_F(skill_hit_test, a_hexagon_ring_raises_seven_pillars_the_outer_six_later)
{
    SpawnSkillHitHexRing(kHitStart, 5.0f);
    const auto hits = TasksOf<efEffect::CSkillHit10>();
    ASSERT_EQ(hits.size(), 7u);
    std::size_t waiting = 0;
    // Six pillars start with -0.3 s on their clocks, so they wait that long; the remaining one
    // does not.
    for (efEffect::CSkillHit10* hit : hits) waiting += hit->Elapsed == -0.3 ? 1u : 0u;
    EXPECT_EQ(waiting, 6u);
}

}  // namespace
}  // namespace rothmel::test
