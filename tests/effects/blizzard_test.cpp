/*
 * Steps storms, a frost vortex and an ice pillar through the effect clock and compares what is
 * alive afterwards: particles by type, tasks by class, sounds played. Most tests call an update of
 * zero seconds first and only then let time pass, so the spans that follow are counted from the
 * start of the effect. Effects made with a bare new stay in the task table and go with it, while
 * those passed through OwnedByTest outlive their run and are deleted by the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/classes/blizzard.h"
#include "effects/classes/ice_needle.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using blizzard_test = element_effect_test;

const D3DXVECTOR3 kStormAt(0.0f, 0.0f, 40.0f);

// Streaks live 0.3 to 0.4 s, flakes 0.6 to 0.8 s.
std::pair<std::size_t, std::size_t> StormStreaksAndFlakes(const std::vector<CBillboard*>& particles)
{
    std::size_t streaks = 0, flakes = 0;
    // A limit of 0.5 s falls in the gap between the two ranges, so a streak of 0.4 s and a flake
    // of 0.6 s are told apart by lifetime alone.
    for (const CBillboard* p : particles) (p->Lifetime < 0.5 ? streaks : flakes) += 1;
    return {streaks, flakes};
}

TEST_F(blizzard_test, a_frame_of_35_ms_throws_four_streaks_and_a_flake_per_hundredth_it_crosses)
{
    const struct {
        double lead;
        // Throws happen at multiples of 0.01 s, not once per 0.01 s of frame. From 0 to 0.035 the
        // storm crosses 0.01, 0.02 and 0.03, giving 3 flakes and 12 streaks. From 0.005 to 0.040
        // it crosses 0.04 as well, giving 4 and 16.
        std::size_t streaks, flakes;
    } rows[] = {{0.0, 12, 3}, {0.005, 16, 4}};
    for (const auto& row : rows) {
        ::ClearTasks();
        new efEffect::CBlizzard(kStormAt, true, true, 3.0, 0.0, 8.0f, 12.0f);
        UpdateEffects(0.0);
        if (row.lead > 0.0) UpdateEffects(row.lead);
        // The lead of 0.005 s stops short of the first hundredth, so nothing may have been thrown
        // yet.
        EXPECT_EQ(LiveCount(5), 0u);
        UpdateEffects(0.035);
        const auto [streaks, flakes] = StormStreaksAndFlakes(LiveParticles(5));
        EXPECT_EQ(streaks, row.streaks) << row.lead;
        EXPECT_EQ(flakes, row.flakes) << row.lead;
    }
}

TEST_F(blizzard_test, a_storm_without_spread_throws_particles_of_size_zero_at_its_centre)
{
    new efEffect::CBlizzard(kStormAt, true, true, 3.0, 0.0, 8.0f, 0.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    const auto particles = LiveParticles(5);
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(particles.empty());
    for (const CBillboard* p : particles) {
        EXPECT_EQ(p->StartDesc.position, kStormAt);
        EXPECT_EQ(p->StartDesc.height, 0.0f);
    }
}

TEST_F(blizzard_test, a_registered_storm_ends_at_its_duration_and_frames_nothing)
{
    auto* storm = new efEffect::CBlizzard(kStormAt, true, false, 0.5, 0.0, 8.0f, 12.0f);
    EXPECT_EQ(storm->Layer, 16);
    std::vector<BoundsRect> bounds;
    storm->CollectBounds(&bounds);
    EXPECT_TRUE(bounds.empty());
    UpdateEffects(0.0);
    // Runs to 0.45 s, just short of the duration of 0.5 s; the two further frames below reach 0.55
    // s and must end the storm.
    RunFrames(0.45, 0.05);
    EXPECT_EQ(TasksOf<efEffect::CBlizzard>().size(), 1u);
    RunFrames(0.1, 0.05);
    EXPECT_TRUE(TasksOf<efEffect::CBlizzard>().empty());
}

TEST_F(blizzard_test, the_catalogue_storm_is_owned_framed_and_lives_as_long_as_its_bounds_particle)
{
    EffectRequest request;
    request.position = kStormAt;
    request.scale = 4.0f;
    // The first parameter is the storm's duration in seconds, so it is still registered at 0.3 s
    // and gone at 0.55 s.
    request.param1 = 0.5f;
    efEffect::CBlizzard* storm = OwnedByTest(NewBlizzard(request));
    EXPECT_EQ(storm->Layer, 5);
    EXPECT_EQ(storm->Position.z, kStormAt.z - 1.0f);
    ASSERT_NE(storm->BoundsParticle, nullptr);
    UpdateEffects(0.0);
    RunFrames(0.3, 0.05);
    std::vector<BoundsRect> bounds;
    storm->CollectBounds(&bounds);
    EXPECT_EQ(bounds.size(), 1u);
    EXPECT_TRUE(storm->Registered());
    RunFrames(0.25, 0.05);
    EXPECT_FALSE(storm->Registered());
    // Leaving the table did not delete the storm, which is why Registered() can still be read
    // above and the test has to free it here.
    delete storm;
}

TEST_F(blizzard_test, a_catalogue_storm_of_no_time_ends_on_its_first_update)
{
    // NaN fails all ordered comparisons, so the storm's end test must hold for it as well as for
    // zero and negative times; otherwise such a storm would never stop.
    for (const float seconds : {0.0f, -1.0f, NAN}) {
        ::ClearTasks();
        EffectRequest request;
        request.position = kStormAt;
        request.param1 = seconds;
        efEffect::CBlizzard* storm = OwnedByTest(NewBlizzard(request));
        UpdateEffects(0.0);
        EXPECT_FALSE(storm->Registered()) << seconds;
        delete storm;
    }
}

TEST_F(blizzard_test, group_spawners_make_two_or_four_storms_and_only_the_loud_ones_play)
{
    const struct {
        void (*spawn)(const D3DXVECTOR3&, float);
        std::size_t storms, sounds;
    } rows[] = {{SpawnBlizzardPair, 2, 3}, {SpawnBlizzardPairQuiet, 2, 0}, {SpawnBlizzardStorm, 4, 4},
                {SpawnBlizzardStormQuiet, 4, 0}};
    for (const auto& row : rows) {
        ::ClearTasks();
        ::ClearRecentSounds();
        // The sound layer drops quick repeats, so its memory of recent sounds is wiped along with
        // the list; a row would otherwise lose sounds that the row before it had just played.
        played.clear();
        row.spawn(kStormAt, 1.0f);
        const auto storms = TasksOf<efEffect::CBlizzard>();
        // Stops the test on a wrong count, because storms[1] is read next.
        ASSERT_EQ(storms.size(), row.storms);
        EXPECT_FLOAT_EQ(storms[1]->Spread, row.storms == 2 ? 15.6f : 16.5f);
        EXPECT_EQ(played.size(), row.sounds);
    }
}

TEST_F(blizzard_test, the_spiral_rise_closes_in_and_climbs_to_the_height)
{
    // The values are the starting angle in radians, the starting radius and the height to climb.
    // At time 0 the point stands 6 units from the axis at angle 0.5, about (3.88, 2, 8.27). At the
    // end the radius is 0 and y is 2 + 5 = 7.
    const float a[3] = {0.5f, 6.0f, 5.0f};
    const float start[3] = {1.0f, 2.0f, 3.0f};
    const channel_easing_t linear{EaseLinear, 0};
    float out[3];
    SpiralRiseMotion(out, start, 0.0, 0.8, linear, a, nullptr);
    EXPECT_NEAR(out[0], 1.0f + 6.0f * std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(out[1], 2.0f, 1e-6f);
    EXPECT_NEAR(out[2], 3.0f + 6.0f * std::cos(0.5f), 1e-5f);
    SpiralRiseMotion(out, start, 0.8, 0.8, linear, a, nullptr);
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], 7.0f, 1e-5f);
    EXPECT_NEAR(out[2], 3.0f, 1e-5f);
}

TEST_F(blizzard_test, a_frost_vortex_starts_its_rings_puffs_and_crosses_on_their_delays)
{
    SpawnFrostVortex(kStormAt, 1.0f);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 10u);
    // A negative Elapsed is a delay still to run: the tenth ring waits 0.9 s. Waiting particles
    // already count as live, so the totals below hold before any update.
    EXPECT_NEAR(rings[9]->Elapsed, -0.9, 1e-9);
    EXPECT_EQ(LiveCount(2), 300u);
    const auto crosses = LiveParticles(5);
    ASSERT_EQ(crosses.size(), 25u);
    for (const CBillboard* cross : crosses) EXPECT_LE(cross->Elapsed, -0.4);
    EXPECT_EQ(played.size(), 5u);
}

TEST_F(blizzard_test, an_ice_pillar_raises_eighteen_needles_from_the_top_down_under_its_frame)
{
    EffectRequest request;
    request.position = kStormAt;
    request.scale = 2.0f;
    request.startTime = -0.1;
    efEffect::CIceSpecial* pillar = OwnedByTest(NewIceSpecial(request));
    const auto needles = TasksOf<efEffect::CIceNeedle>();
    ASSERT_EQ(needles.size(), 18u);
    // The last needle waits 0.2 s, of which 0.1 s is the start time of the request.
    EXPECT_NEAR(needles.back()->Elapsed, -0.2, 1e-9);
    EXPECT_FLOAT_EQ(pillar->Top.y, kStormAt.y + 105.0f);
    EXPECT_FLOAT_EQ(pillar->Width, 4.5f);
    std::vector<BoundsRect> bounds;
    UpdateEffects(0.0);
    RunFrames(0.2, 0.05);
    pillar->CollectBounds(&bounds);
    EXPECT_EQ(bounds.size(), 1u);
    // Brings the clock to 1.25 s, where the pillar must still run; the next 0.1 s takes it past
    // its end.
    RunFrames(1.05, 0.05);
    EXPECT_TRUE(pillar->Registered());
    RunFrames(0.1, 0.05);
    EXPECT_FALSE(pillar->Registered());
    delete pillar;
}

}  // namespace
}  // namespace rothmel::test
