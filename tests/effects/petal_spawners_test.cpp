/*
 * Calls the thrust, slash, flurry and maple storm spawners, then reads back the tasks, particles
 * and sounds they left behind. Delays are checked as negative Elapsed values, so a burst that
 * waits 0.07 s reads -0.07 straight after the spawn. What depends on running, such as a late
 * sound, is checked by advancing frames afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/sakura.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/petal_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class petal_spawners_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // The thrust's streak is the only world quad it makes.
    static std::vector<CPrimitive*> PetalStreaks()
    {
        // Flashes share both the render type and the colour of the streak, so the cast to
        // CPrimitive is what tells them apart.
        std::vector<CPrimitive*> out;
        for (CBillboard* p : LiveParticles(5))
            if (auto* quad = dynamic_cast<CPrimitive*>(p); quad != nullptr && p->StartDesc.colour == 0xC86464C8u)
                out.push_back(quad);
        return out;
    }
};

const D3DXVECTOR3 kPetalAt(0.0f, 0.0f, 40.0f);

struct thrust_angle_case_t {
    float angle;
    float mirror;
    float degrees;
};

TEST_F(petal_spawners_test, the_thrust_folds_negative_angles_into_a_turn_before_mirroring)
{
    // A negative angle first gains 360, then a mirror of -1 takes the result from 360. So -90
    // becomes 270 and mirrors to 90, while 0 mirrors to 360 and is not folded back to 0, which the
    // rotation check would notice.
    const thrust_angle_case_t cases[] = {
        {30.0f, 1.0f, 30.0f}, {-90.0f, 1.0f, 270.0f}, {-90.0f, -1.0f, 90.0f}, {45.0f, -1.0f, 315.0f}, {0.0f, -1.0f, 360.0f},
    };
    for (const thrust_angle_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " mirror " << c.mirror);
        ::ClearTasks();
        const float size = 2.0f, reach = 3.0f;
        SpawnThrustStreak(kPetalAt, size, c.angle, c.mirror, reach, 0.0);
        const auto streaks = PetalStreaks();
        ASSERT_EQ(streaks.size(), 1u);
        const CPrimitive& streak = *streaks.front();
        const float theta = c.degrees * 3.1415927f / 180.0f;
        EXPECT_NEAR(streak.StartDesc.rotation, theta + 3.1415927f, 1e-5f);
        EXPECT_NEAR(streak.Orientation.x, std::sin(theta), 1e-5f);
        EXPECT_NEAR(streak.Orientation.y, std::cos(theta), 1e-5f);
        // Size 2 and reach 3 give 5 * 5 = 25 units to either side of the target. At 30 degrees the
        // streak starts at x = -12.5 and ends at y = 21.65, having passed through the target.
        const float length = 5.0f * (size + reach);
        EXPECT_NEAR(streak.StartDesc.position.x, kPetalAt.x - length * std::sin(theta), 1e-3f);
        EXPECT_NEAR(streak.Channels[kChannelPosition].a[1], kPetalAt.y + length * std::cos(theta), 1e-3f);
        EXPECT_TRUE(streak.FaceCamera);
        EXPECT_EQ(streak.OrientMode, kOrientTurnTowards);
    }
}

TEST_F(petal_spawners_test, the_thrust_lands_its_hit_a_tenth_of_a_second_after_the_streak)
{
    SpawnThrustStreak(kPetalAt, 2.0f, 30.0f, 1.0f, 3.0f, 0.2);
    const auto streaks = PetalStreaks();
    ASSERT_EQ(streaks.size(), 1u);
    EXPECT_DOUBLE_EQ(streaks.front()->Elapsed, -0.2);
    std::vector<double> flashes;
    // With the streak excluded, the hit's two flashes are left. Negating Elapsed turns it into a
    // wait, and sorted these are 0.2 + 0.1 and 0.2 + 0.15.
    for (const CBillboard* p : LiveParticles(5))
        if (dynamic_cast<const CPrimitive*>(p) == nullptr && p->StartDesc.colour == 0xC86464C8u) flashes.push_back(-p->Elapsed);
    std::sort(flashes.begin(), flashes.end());
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_NEAR(flashes[0], 0.3, 1e-9);
    EXPECT_NEAR(flashes[1], 0.35, 1e-9);
    EXPECT_TRUE(played.empty());
    // Both sounds are still waiting as tasks here; they are heard, in the order checked below,
    // once the frames have run to 0.35 s.
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 2u);
    UpdateEffects(0.0);
    RunFrames(0.35, 0.05);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef908", u"ef703"}));
}

TEST_F(petal_spawners_test, the_slash_stacks_eight_petal_bursts_and_plays_its_last_sound_again_later)
{
    SpawnSakuraSlash(kPetalAt);
    EXPECT_EQ(TasksOf<efEffect::CRotateBlow>().size(), 1u);
    const auto bursts = TasksOf<efEffect::CSakura>();
    ASSERT_EQ(bursts.size(), 8u);
    for (std::size_t i = 0; i < bursts.size(); ++i) EXPECT_NEAR(bursts[i]->Elapsed, -0.07 * static_cast<double>(i), 1e-9);
    EXPECT_EQ(PlayedNames(),
              (std::vector<std::u16string>{u"ef909", u"ef933", u"ef044", u"ef703", u"ef061", u"ef810"}));
    UpdateEffects(0.0);
    RunFrames(0.35, 0.05);
    const auto names = PlayedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"ef810"), 2);
    RunFrames(1.0, 0.05);
    EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty()) << "every burst is out within its first frames";
}

TEST_F(petal_spawners_test, the_flurry_cycles_its_four_colours_over_24_waves)
{
    // Wave i takes entry i % 4, so wave 5 has the second colour again and the order of this table
    // matters.
    const std::uint32_t soft[] = {0x96C86496u, 0x96643296u, 0x96C83232u, 0x96FFFFFFu};
    SpawnSakuraFlurry(kPetalAt);
    const auto cuts = TasksOf<efEffect::CKnifeSkill>();
    ASSERT_EQ(cuts.size(), 24u);
    EXPECT_EQ(TasksOf<efEffect::CSakura>().size(), 24u);
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cuts[i]->Colour, soft[i % 4]);
        EXPECT_NEAR(cuts[i]->Elapsed, -0.03 * static_cast<double>(i), 1e-9);
        const D3DXVECTOR3 off = cuts[i]->Position - kPetalAt;
        // The angle round the target is left open: the horizontal distance of 11.2 and a height of
        // half that are what is fixed.
        EXPECT_NEAR(std::hypot(off.x, off.z), 11.2f, 1e-3f);
        EXPECT_FLOAT_EQ(off.y, 5.6f);
    }
}

TEST_F(petal_spawners_test, the_maple_storm_stacks_five_showers_and_swirls_a_hundred_leaves_through_the_point)
{
    SpawnMapleStorm(kPetalAt);
    const auto showers = TasksOf<efEffect::CSakura>();
    ASSERT_EQ(showers.size(), 20u);
    // Integer division groups the showers by four: n = 7 gives 7 / 4 = 1 and a wait of 0.75 s, and
    // the last four wait 1.2 s.
    for (std::size_t n = 0; n < showers.size(); ++n)
        EXPECT_DOUBLE_EQ(showers[n]->Elapsed, -(0.6 + 0.15 * static_cast<double>(n / 4))) << n;
    const auto leaves = LiveParticles(3);
    ASSERT_EQ(leaves.size(), 100u);
    std::vector<double> waits;
    for (CBillboard* leaf : leaves) {
        const D3DXVECTOR3 o = leaf->StartDesc.position - kPetalAt;
        EXPECT_NEAR(std::hypot(o.x, o.z), 18.0f, 1.8f + 1e-4f);
        EXPECT_LE(std::fabs(o.y), 1.2f + 1e-5f);
        const MotionChannel& path = leaf->Channels[kChannelPosition];
        EXPECT_EQ(path.a[1], kPetalAt.y + 12.0f);
        // It comes down through the far side: the point mirrored through the target, 12 below.
        EXPECT_NEAR(path.b[0], kPetalAt.x - o.x, 1e-4f);
        // A leaf that starts 1 above the target has 0 - 1 - 12 = -13 here.
        EXPECT_NEAR(path.b[1], kPetalAt.y - o.y - 12.0f, 1e-4f);
        const MotionChannel& size = leaf->Channels[kChannelSize];
        EXPECT_EQ(size.a[0], 0.0f);
        EXPECT_EQ(size.a[1], leaf->StartDesc.width);
        waits.push_back(-leaf->Elapsed);
    }
    std::sort(waits.begin(), waits.end());
    // The waits run 0, 0.005 and so on to 0.495 with no gap or duplicate; sorting makes the check
    // independent of the order in which the leaves are listed.
    for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_DOUBLE_EQ(waits[i], 0.005 * static_cast<double>(i));
    const auto pale = std::count_if(leaves.begin(), leaves.end(),
                                    [](CBillboard* leaf) { return leaf->StartDesc.colour == 0xC8FFFFFFu; });
    EXPECT_EQ(pale, 50);
}

}  // namespace
}  // namespace rothmel::test
