/*
 * Checks the thunder bomb's output over time and the planet effect that fires beams, then bombs
 * and explosions. The bomb tests advance the whole task table, whereas the last two planet tests
 * move Elapsed and call Update directly to see its return value. Sparks and lightning runs are
 * random in part, so sizes and distances are checked as ranges rather than as exact values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/thunder_beam.h"
#include "effects/classes/thunder_bomb.h"
#include "effects/framework/effect_request.h"
#include "framework/scene_links.h"
#include "effects/framework/lightning.h"
#include "effects/spawners/basic_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kBombCentre(0.0f, 5.0f, 30.0f);
constexpr float kBombSize = 2.0f;

// Sorts the mixed output of a bomb by spark colour and by lightning segment count. The planet
// tests use the same fixture under another name.
class thunder_bomb_test : public element_effect_test {
protected:
    // The sizes, smallest first, of the sparks in one colour.
    static std::vector<float> SparkSizes(std::uint32_t rgb)
    {
        std::vector<float> sizes;
        for (const CBillboard* p : LiveParticles(5))
            if ((p->StartDesc.colour & 0xFFFFFFu) == rgb) sizes.push_back(p->StartDesc.width);
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }
    static std::vector<CLightningRun*> Runs(std::int32_t segments)
    {
        std::vector<CLightningRun*> out;
        for (CLightningRun* run : TasksOf<CLightningRun>())
            if (run->Segments == segments) out.push_back(run);
        return out;
    }
};

TEST_F(thunder_bomb_test, the_first_update_makes_only_the_shock_ring)
{
    new efEffect::CThunderBomb(kBombCentre, kBombSize);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 1u);
    UpdateEffects(0.0);
    // A zero-length step passes no tick, so neither sparks nor runs are due yet.
    EXPECT_TRUE(TasksOf<CLightningRun>().empty());
    EXPECT_EQ(LiveCount(5), 0u);
}

TEST_F(thunder_bomb_test, the_first_two_sparks_of_a_frame_are_red_and_even_ones_half_size)
{
    struct row_t {
        double frame;
        std::size_t red;
        std::size_t yellow;
    };
    // The counts fit one spark per 0.005 s. A 0.01 s frame makes two, both red; a 0.02 s frame
    // makes four, of which the first two are red and the rest yellow.
    for (const row_t row : {row_t{0.01, 2u, 0u}, row_t{0.02, 2u, 2u}}) {
        ::ClearTasks();
        new efEffect::CThunderBomb(kBombCentre, kBombSize);
        UpdateEffects(0.0);
        UpdateEffects(row.frame);
        const auto red = SparkSizes(0xC85032u);
        ASSERT_EQ(red.size(), row.red) << row.frame;
        EXPECT_EQ(SparkSizes(0x969632u).size(), row.yellow) << row.frame;
        // Sorting puts the half-size spark first, whatever order the particles were listed in.
        EXPECT_LT(red[0], kBombSize) << "index 0 is half size";
        EXPECT_GE(red[1], kBombSize);
    }
}

TEST_F(thunder_bomb_test, sphere_runs_come_every_fiftieth_on_a_sphere_growing_from_four_tenths)
{
    new efEffect::CThunderBomb(kBombCentre, kBombSize);
    UpdateEffects(0.0);
    UpdateEffects(0.11);
    const auto runs = Runs(15);
    // 0.11 / 0.02 = 5.5, so five runs.
    ASSERT_EQ(runs.size(), 5u);
    const float full = 5.0f * kBombSize;
    const D3DXVECTOR3 first = runs.front()->Start - kBombCentre;
    const float reach = std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z);
    // The full radius is 10 and the sphere starts at 0.4 of it, which is 4. A tenth of spread
    // either way lets the first run start 3.6 to 4.4 from the centre.
    EXPECT_GE(reach, 0.9f * full * 0.4f - 1e-3f);
    EXPECT_LE(reach, 1.1f * full * 0.4f + 1e-3f);
    for (const CLightningRun* run : runs) EXPECT_FALSE(run->DepthTest);
}

TEST_F(thunder_bomb_test, the_bomb_ends_at_seven_tenths_of_a_second)
{
    new efEffect::CThunderBomb(kBombCentre, kBombSize);
    UpdateEffects(0.0);
    RunFrames(0.65);
    EXPECT_EQ(TasksOf<efEffect::CThunderBomb>().size(), 1u);
    RunFrames(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CThunderBomb>().empty());
}

using planet_thunder_test = thunder_bomb_test;

TEST_F(planet_thunder_test, four_beams_ten_degrees_apart_then_two_bombs_and_two_explosions_at_1_4_s)
{
    EffectRequest request;
    request.position = kBombCentre;
    auto* planet = OwnedByTest(NewPlanetThunderSpark(request));
    ASSERT_EQ(TasksOf<efEffect::CThunderBeam>().size(), 1u);
    UpdateEffects(0.0);
    RunFrames(0.7);
    const auto beams = TasksOf<efEffect::CThunderBeam>();
    ASSERT_EQ(beams.size(), 4u);
    std::vector<float> phases;
    for (const auto* beam : beams) phases.push_back(beam->Phase);
    std::sort(phases.begin(), phases.end());
    // 0.17453292 is ten degrees in radians, so the sorted phases are 0, 10, 20 and 30 degrees.
    for (std::size_t i = 0; i < phases.size(); ++i) EXPECT_NEAR(phases[i], 0.17453292f * static_cast<float>(i), 1e-6f);
    EXPECT_TRUE(TasksOf<efEffect::CThunderBomb>().empty());
    // Brings the time to 1.42 s, just past the moment of the bombs.
    RunFrames(0.72);
    EXPECT_EQ(TasksOf<efEffect::CThunderBomb>().size(), 2u);
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 2u);
    EXPECT_EQ(TasksOf<efEffect::CThunderBeam>().size(), 4u) << "no fifth beam";
    RunFrames(2.0);
    EXPECT_TRUE(planet->Elapsed >= 3.2);
    // The planet has to leave the task table before it is freed, or the table would keep a pointer
    // to a deleted object.
    planet->UnregisterTask();
    delete planet;
}

TEST_F(planet_thunder_test, a_planet_started_past_its_end_ends_at_once_instead_of_lingering)
{
    EffectRequest request;
    request.startTime = 5.0;
    std::unique_ptr<efEffect::CPlanetThunderSpark> planet(NewPlanetThunderSpark(request));
    // Update is called directly here, so the test advances Elapsed itself. The false it returns
    // says that the effect is finished.
    planet->Elapsed += 1.0 / 60.0;
    EXPECT_FALSE(planet->Update(1.0 / 60.0));
}

TEST_F(planet_thunder_test, a_paused_planet_fires_nothing)
{
    EffectRequest request;
    std::unique_ptr<efEffect::CPlanetThunderSpark> planet(NewPlanetThunderSpark(request));
    const rothmel::restore_effect_update_mask paused(0);
    // 120 frames are two seconds, well past the 1.4 s at which an unpaused planet drops its bombs.
    for (int frame = 0; frame < 120; ++frame) {
        planet->Elapsed += 1.0 / 60.0;
        EXPECT_TRUE(planet->Update(1.0 / 60.0));
    }
    // The one beam was started on creation, before the pause.
    EXPECT_EQ(planet->BeamsStarted, 1);
    EXPECT_TRUE(TasksOf<efEffect::CThunderBomb>().empty());
}

}  // namespace
}  // namespace rothmel::test
