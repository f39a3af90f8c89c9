/*
 * Checks flare bursts, charge sequences and element blasts right after they are spawned, without
 * running a frame. The spawners mix many particles in list 5, so the tests pick out one kind by
 * its exact colour and lifetime. Delays appear as negative Elapsed values, and target sizes and
 * positions are read from the particle channels. Each pass of a loop clears the table first,
 * because the counts cover whatever is live.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/explode.h"
#include "effects/classes/explosion.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/flare_bursts.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class flare_bursts_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Both values are compared exactly, so changing a colour or lifetime in a spawner empties the
    // result here. The pointers stay owned by the table and go stale at the next ClearTasks.
    static std::vector<CBillboard*> FlareParticles(std::uint32_t colour, double lifetime)
    {
        std::vector<CBillboard*> out;
        for (CBillboard* p : LiveParticles(5))
            if (p->StartDesc.colour == colour && p->Lifetime == lifetime) out.push_back(p);
        return out;
    }
    std::int32_t FlareAttenuationOf(const std::u16string& name) const
    {
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) return sound.attenuation;
        // ASSERT macros return without a value and so cannot be used in this non-void method.
        // ADD_FAILURE marks the test as failed and lets it run on with 0.
        ADD_FAILURE() << "not played";
        return 0;
    }
};

const D3DXVECTOR3 kFlareAt(1.0f, 2.0f, 40.0f);

struct flare_count_case_t {
    bool strong;
    std::uint32_t ringColour;
    std::uint32_t flareColour;
    std::size_t rings;
    std::size_t balls;
    std::size_t flares;
};

TEST_F(flare_bursts_test, a_strong_burst_doubles_the_rings_balls_and_flares)
{
    // A strong burst has twice the pieces at three quarters of the alpha: rings go from 0x64 to
    // 0x4B (100 to 75) and flares from 0x78 to 0x5A (120 to 90).
    const flare_count_case_t cases[] = {
        {false, 0x64C86496u, 0x78C85032u, 3u, 32u, 3u},
        {true, 0x4BC86496u, 0x5AC85032u, 6u, 64u, 6u},
    };
    for (const flare_count_case_t& c : cases) {
        SCOPED_TRACE(c.strong ? "strong" : "plain");
        ::ClearTasks();
        SpawnFlareBurst(kFlareAt, c.strong, false, 2.0f);
        // The two white particles and the one CConcentrate task stay the same in both forms.
        EXPECT_EQ(FlareParticles(0x50FFFFFFu, 0.4).size(), 2u);
        EXPECT_EQ(FlareParticles(c.ringColour, 0.3).size(), c.rings);
        EXPECT_EQ(FlareParticles(0xC8C85032u, 0.4).size(), c.balls);
        EXPECT_EQ(FlareParticles(c.flareColour, 0.2).size(), c.flares);
        EXPECT_EQ(TasksOf<efEffect::CConcentrate>().size(), 1u);
    }
}

TEST_F(flare_bursts_test, flares_stretch_across_or_upright_in_three_waves)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "upright" : "across");
        ::ClearTasks();
        SpawnFlareBurst(kFlareAt, false, vertical, 2.0f);
        std::vector<double> waits;
        for (const CBillboard* flare : FlareParticles(0x78C85032u, 0.2)) {
            // Entry 0 is the target width and entry 1 the target height. At size 2 the long side
            // grows to 7.5 x 2 = 15 while the other shrinks to 0 from 0.75; upright flares swap
            // the two.
            const auto& target = flare->Channels[kChannelSize].a;
            EXPECT_FLOAT_EQ(vertical ? target[1] : target[0], 15.0f);
            EXPECT_FLOAT_EQ(vertical ? target[0] : target[1], 0.0f);
            EXPECT_FLOAT_EQ(vertical ? flare->StartDesc.width : flare->StartDesc.height, 0.75f);
            EXPECT_FLOAT_EQ(flare->StartDesc.rotation, -0.1f);
            waits.push_back(-flare->Elapsed);
        }
        // Sorting frees the check from spawn order; the waits must then be 0.04, 0.08 and 0.12 s.
        std::sort(waits.begin(), waits.end());
        ASSERT_EQ(waits.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(waits[k], 0.04 * static_cast<double>(k + 1), 1e-9);
    }
}

TEST_F(flare_bursts_test, the_presets_take_7_for_a_size_of_exactly_0)
{
    const struct {
        void (*spawn)(const D3DXVECTOR3&, float);
        std::uint32_t flareColour;
    } presets[] = {{SpawnFlareBurstPreset, 0x78C85032u}, {SpawnStrongFlareBurst, 0x5AC85032u}};
    for (const auto& preset : presets) {
        for (const auto& [given, used] : {std::pair{0.0f, 7.0f}, {3.0f, 3.0f}}) {
            ::ClearTasks();
            preset.spawn(kFlareAt, given);
            const auto flares = FlareParticles(preset.flareColour, 0.2);
            ASSERT_FALSE(flares.empty());
            // A size of 0 is replaced by 7, which gives 7.5 x 7 = 52.5 for the plain preset and 10
            // x 7 = 70 for the strong one. A size of 3 is used as given, for 22.5 and 30.
            const float f = (preset.flareColour == 0x5AC85032u ? 10.0f : 7.5f) * used;
            EXPECT_FLOAT_EQ(flares.front()->Channels[kChannelSize].a[0], f) << given;
        }
    }
}

TEST_F(flare_bursts_test, the_charge_sequence_gathers_eight_times_and_plays_quieter_than_full)
{
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        ::ClearTasks();
        // Played sounds are recorded apart from the tasks, so without this the second pass would
        // also count the sound of the first.
        played.clear();
        SpawnChargeSequence(kFlareAt, second, 2.0f);
        // Eight gathers with two white particles, two CConcentrate tasks and sixteen streaks each
        // make 16, 16 and 128.
        EXPECT_EQ(FlareParticles(0x5087CDEBu, 0.4).size(), 16u);
        EXPECT_EQ(TasksOf<efEffect::CConcentrate>().size(), 16u);
        const auto streaks = FlareParticles(0xF03232C8u, 0.28);
        ASSERT_EQ(streaks.size(), 128u);
        std::vector<int> perWave(8, 0);
        for (const CBillboard* streak : streaks) {
            const double wait = -streak->Elapsed;
            // The small addition keeps a wait on a wave boundary in its own wave: 0.3 / 0.1 comes
            // out just under 3 in doubles and would be cut to 2.
            const auto wave = static_cast<std::size_t>(wait / 0.1 + 1e-9);
            ASSERT_LT(wave, perWave.size());
            // Within its wave a streak may start up to 0.04 s late.
            EXPECT_LE(wait - 0.1 * static_cast<double>(wave), 0.04 + 1e-9);
            ++perWave[wave];
        }
        EXPECT_EQ(perWave, std::vector<int>(8, 16));
        ASSERT_EQ(played.size(), second ? 2u : 1u);
        if (second) {
            EXPECT_LT(FlareAttenuationOf(u"ef026"), FlareAttenuationOf(u"ef300"));
        }
    }
}

TEST_F(flare_bursts_test, charge_streaks_fly_into_the_point_from_beyond_it)
{
    SpawnChargeGather(kFlareAt, 2.0f, 0.0);
    for (const CBillboard* streak : FlareParticles(0xF03232C8u, 0.28)) {
        const auto& a = streak->Channels[kChannelPosition].a;
        const auto* quad = dynamic_cast<const CPrimitive*>(streak);
        ASSERT_NE(quad, nullptr);
        const D3DXVECTOR3 path = D3DXVECTOR3(a[0], a[1], a[2]) - kFlareAt;
        // A negative dot product puts the channel position on the far side of the point from where
        // the streak's axis aims.
        EXPECT_LT(D3DXVec3Dot(&path, &quad->Orientation), 0.0f) << "against its axis";
        EXPECT_NEAR(path.z, 0.0f, 1e-4f);
    }
}

TEST_F(flare_bursts_test, element_blasts_colour_their_rings_by_kind_and_wait_the_delay)
{
    // Kinds other than 1, 4, 5 and 7, negative ones included, share one green ring.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {1, 0x64C86432u}, {4, 0x64969632u}, {5, 0x64C86496u}, {7, 0x646464C8u},
        {0, 0x6464FA14u}, {2, 0x6464FA14u}, {8, 0x6464FA14u}, {-3, 0x6464FA14u},
    };
    for (const auto& [kind, colour] : cases) {
        SCOPED_TRACE(kind);
        ::ClearTasks();
        SpawnElementBlast(kFlareAt, 2.0f, kind, 0.25);
        const auto rings = FlareParticles(colour, 0.4);
        ASSERT_EQ(rings.size(), 2u);
        for (const CBillboard* ring : rings) EXPECT_NE(dynamic_cast<const CPrimitive*>(ring), nullptr);
        const auto blasts = TasksOf<efEffect::CExplosion>();
        ASSERT_EQ(blasts.size(), 1u);
        // The fallback applies to the ring colour; the explosion task still receives the kind as
        // given, even -3.
        EXPECT_EQ(blasts.front()->PaletteKind, kind);
        EXPECT_DOUBLE_EQ(blasts.front()->Elapsed, -0.25);
    }
}

}  // namespace
}  // namespace rothmel::test
