/*
 * Calls the slash and spark impact spawners and inspects what they leave in the task table, mostly
 * without running any time. A delay is stored as a negative Elapsed, so start times can be read
 * straight from the new objects. Optional parts such as streaks, lightning runs and the smoke
 * spiral are found by counting, with the table cleared between calls so that one impact is not
 * counted with the next. The smaller spawners behind these parts are also tested alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/slash_impacts.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class slash_impacts_test : public element_effect_test {
protected:
    // The streak sparks: the only particles cut from the last quarter of their texture.
    static std::vector<CBillboard*> SlashStreaks()
    {
        std::vector<CBillboard*> out;
        for (CBillboard* particle : LiveParticles(5))
            if (particle->StartDesc.uv[0] == 0.75f) out.push_back(particle);
        return out;
    }
};

const D3DXVECTOR3 kImpactAt(0.0f, 0.0f, 30.0f);


TEST_F(slash_impacts_test, a_negative_angle_is_raised_by_a_full_turn_then_mirrored_by_a_negative_mirror)
{
    struct row_t {
        float degrees, mirror, expected;
    };
    // Traced through: -90 + 360 = 270, and a negative mirror turns that into 360 - 270 = 90. In
    // the same way 30 becomes 330, while 270 with a positive mirror is unchanged.
    const row_t rows[] = {{-90.0f, 1.0f, 270.0f}, {270.0f, 1.0f, 270.0f}, {-90.0f, -1.0f, 90.0f}, {30.0f, -1.0f, 330.0f}};
    for (const row_t& row : rows) {
        ::ClearTasks();
        SpawnSlashImpactSmall(kImpactAt, 2.0f, row.degrees, row.mirror);
        const auto streaks = SlashStreaks();
        ASSERT_EQ(streaks.size(), 3u) << row.degrees;
        EXPECT_NEAR(streaks[0]->StartDesc.rotation, row.expected * 0.0174532924f, 1e-4f) << row.degrees;
        // The camera looks down +z with y up: 90 degrees points to the screen's right (+x).
        const float along = std::sin(row.expected * 0.0174532924f);
        // The first streak starts 3 units behind the centre, against its direction. At 270 degrees
        // the sine is -1, so x is 0 + 3 = 3; at 90 degrees it is -3.
        EXPECT_NEAR(streaks[0]->StartDesc.position.x, kImpactAt.x - 3.0f * along, 1e-3f) << row.degrees;
    }
}

TEST_F(slash_impacts_test, a_spark_impact_without_an_angle_has_no_streaks_and_waits_the_delay_but_for_first_sounds)
{
    SpawnSparkImpact(kImpactAt, true, 2.0f, kNoStreakAngle, kNoStreakAngle, 3.0f, 0.0f, true, 4, 0.5);
    EXPECT_TRUE(SlashStreaks().empty());
    // Everything visible waits 0.1 s beyond the delay of 0.5 s, hence -0.6; 1e-9 allows for
    // rounding.
    for (CBillboard* particle : LiveParticles(5)) EXPECT_LE(particle->Elapsed, -0.6 + 1e-9);
    for (CEffectModel* tube : TasksOf<CEffectModel>()) EXPECT_LE(tube->Elapsed, -0.6 + 1e-9);
    // Without this check the loop over the particles would also pass on an empty list.
    EXPECT_FALSE(LiveParticles(5).empty());
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 2u);
    for (const char16_t* name : {u"ef909", u"ef933", u"ef082"}) EXPECT_TRUE(RecentlyPlayed(name));
    for (const char16_t* name : {u"ef060", u"ef063", u"ef703"}) EXPECT_FALSE(RecentlyPlayed(name));
    // Three sounds have already played and three are waiting, and all six have a task.
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 6u);
}

TEST_F(slash_impacts_test, a_spark_impact_with_an_angle_starts_its_streaks_at_the_delay)
{
    SpawnSparkImpact(kImpactAt, false, 2.0f, 45.0f, 1.0f, 1.0f, 0.0f, false, 3, 0.5);
    const auto streaks = SlashStreaks();
    ASSERT_EQ(streaks.size(), 3u);
    EXPECT_DOUBLE_EQ(streaks[0]->Elapsed, -0.5);
    // The third streak starts 0.1 s after the first, which begins exactly at the delay.
    EXPECT_DOUBLE_EQ(streaks[2]->Elapsed, -0.6);
    EXPECT_EQ(streaks[0]->StartDesc.colour, 0xC832D732u);
}

TEST_F(slash_impacts_test, only_a_strictly_positive_extra_value_adds_the_second_burst)
{
    // NaN compares false with everything, so a test for greater than zero rejects it, while an
    // early exit on zero or less would let it through.
    for (const float extra : {0.0f, -1.0f, std::nanf("")}) {
        ::ClearTasks();
        SpawnSparkImpact(kImpactAt, false, 2.0f, 0.0f, 1.0f, 1.0f, extra, false, 4, 0.0);
        EXPECT_TRUE(TasksOf<CLightningRun>().empty()) << extra;
        // The plain spark impact also gives the expected particle count for the slash impact
        // below, which has to match it when no spiral is added.
        const std::size_t plain = LiveCount(5);
        ::ClearTasks();
        SpawnSlashImpact(kImpactAt, false, 2.0f, 0.0f, 1.0f, 1.0f, extra, false, false);
        EXPECT_EQ(LiveCount(5), plain) << "no smoke spiral for " << extra;
    }
    ::ClearTasks();
    SpawnSparkImpact(kImpactAt, false, 2.0f, 0.0f, 1.0f, 1.0f, 1.0f, false, 4, 0.0);
    EXPECT_EQ(TasksOf<CLightningRun>().size(), 30u);
    ::ClearTasks();
    // A new baseline is taken because the sixth argument is now 1.4. The two calls differ only in
    // the extra value, so the increase is the spiral alone: 4 arms x 40 puffs = 160.
    SpawnSlashImpact(kImpactAt, false, 2.0f, 0.0f, 1.0f, 1.4f, 0.0f, false, false);
    const std::size_t plain = LiveCount(5);
    ::ClearTasks();
    SpawnSlashImpact(kImpactAt, false, 2.0f, 0.0f, 1.0f, 1.4f, 3.0f, false, false);
    EXPECT_EQ(LiveCount(5), plain + 160u);
}

TEST_F(slash_impacts_test, a_smoke_spiral_makes_four_arms_of_forty_puffs_waiting_along_the_arm)
{
    SpawnSmokeSpiral(kImpactAt, 0xC8DC4669u, 2.0f, 0.0f, 3.0f, 0.1);
    const auto puffs = LiveParticles(5);
    ASSERT_EQ(puffs.size(), 160u);
    double latest = 0.0;
    for (CBillboard* puff : puffs) {
        EXPECT_FALSE(puff->DepthTest);
        // Waiting times are negative, so the minimum is the puff that starts last.
        latest = std::min(latest, puff->Elapsed);
        const D3DXVECTOR3 off = puff->StartDesc.position - kImpactAt;
        EXPECT_LE(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 3.0f);
    }
    // Waits grow along an arm from the 0.1 s delay over a span of 0.5 s. The last puff has index
    // 39 of 40, so it waits 0.1 + 0.4875 = 0.5875 s.
    EXPECT_NEAR(latest, -(0.1 + 0.5 * 39.0 / 40.0), 1e-6);
}

TEST_F(slash_impacts_test, lightning_runs_wait_no_longer_when_the_first_time_is_the_earlier)
{
    // The wait is the first time minus the second. 0.1 - 0.5 is negative and counts as no wait,
    // which leaves at most 0.3 s of spread; 0.5 - 0.1 below makes each run wait at least 0.4 s.
    SpawnLightningRuns(kImpactAt, 2.0f, 0.1, 0.5);
    for (CLightningRun* run : TasksOf<CLightningRun>()) {
        EXPECT_LE(run->Elapsed, 0.0);
        EXPECT_GE(run->Elapsed, -0.3);
    }
    ::ClearTasks();
    SpawnLightningRuns(kImpactAt, 2.0f, 0.5, 0.1);
    for (CLightningRun* run : TasksOf<CLightningRun>()) EXPECT_LE(run->Elapsed, -0.4 + 1e-9);
}

TEST_F(slash_impacts_test, ice_shards_fly_in_the_screen_plane_at_their_delay)
{
    SpawnIceShardBurst(kImpactAt, 2.0f, 0.25);
    const auto shards = LiveParticles(5);
    ASSERT_EQ(shards.size(), 12u);
    for (CBillboard* shard : shards) {
        EXPECT_LE(shard->Elapsed, -0.25);
        // Beyond the delay of 0.25 s each shard waits less than another 0.2 s.
        EXPECT_GT(shard->Elapsed, -0.45);
        // The camera looks along z, so a target at the centre's own z keeps the flight in the
        // screen plane.
        EXPECT_FLOAT_EQ(shard->Channels[kChannelPosition].a[2], kImpactAt.z);
    }
}

}  // namespace
}  // namespace rothmel::test
