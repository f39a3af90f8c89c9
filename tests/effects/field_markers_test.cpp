/*
 * Exercises the trap, twinkle, smoke, encounter and barrier markers and checks the particles they
 * leave behind. A marker is made unregistered; Own registers it and keeps the owning pointer, and
 * UpdateEffects then drives it. Since the fixture owns these markers, they must be destroyed
 * before the task table is emptied. Several checks rest on emission periods: a step of known
 * length must give a known number of particles, each as old as the time since it was due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "effects/classes/field_markers.h"
#include "effects/classes/smoke.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kFieldMarkerAt(2.0f, 1.0f, 40.0f);
constexpr float kFieldMarkerSize = 4.0f;

class field_markers_test : public element_effect_test {
protected:
    void TearDown() override
    {
        // Follows the same order as ClearMarkers: no owned marker is left when the base fixture
        // tears down.
        owned_.clear();
        element_effect_test::TearDown();
    }

    // The owned markers first: clearing the table would delete them under their owner.
    void ClearMarkers()
    {
        owned_.clear();
        ::ClearTasks();
    }

    // Registered as a field object registers its marker; deleted with the fixture.
    template <class Marker>
    Marker* Own(Marker* marker)
    {
        // Takes ownership of a marker made with new, and returns the same pointer with its own
        // type so that a test can go on calling the marker's setters.
        OwnedByTest(marker);
        owned_.emplace_back(marker);
        return marker;
    }

    // Splits a list into CPrimitive particles and plain billboards by dynamic_cast. The ages are
    // sorted, youngest first, so that expected values need not follow spawn order.
    static std::vector<double> AgesOf(const std::vector<CBillboard*>& particles, bool primitives)
    {
        std::vector<double> ages;
        for (CBillboard* particle : particles)
            if ((dynamic_cast<CPrimitive*>(particle) != nullptr) == primitives) ages.push_back(particle->Elapsed);
        std::sort(ages.begin(), ages.end());
        return ages;
    }

    static void ExpectAges(const std::vector<double>& ages, const std::vector<double>& expected)
    {
        // A size mismatch returns from this helper at once, which keeps the loop from indexing
        // past the end of the expected list.
        ASSERT_EQ(ages.size(), expected.size());
        for (std::size_t i = 0; i < ages.size(); ++i) EXPECT_NEAR(ages[i], expected[i], 1e-9) << i;
    }

private:
    std::vector<std::unique_ptr<CEffect>> owned_;
};

TEST_F(field_markers_test, a_long_trap_trail_frame_starts_the_earlier_spawns_older)
{
    // The frame is 0.43 s long and ends at 0.48, so it covers several periods in a single call.
    SpawnTrapTrail(255, 5, true, 0.48, 0.43, kFieldMarkerAt, 0x64FFFFFFu, kFieldMarkerSize);
    // Ages count back from the frame's length in steps of the period. With a 0.2 s period the
    // spawns are 0.43 and 0.43 - 0.2 = 0.23 old.
    ExpectAges(AgesOf(LiveParticles(2), true), {0.23, 0.43});
    // A 0.1 s period gives four spawns in the same frame, each 0.1 s younger than the one before.
    ExpectAges(AgesOf(LiveParticles(5), true), {0.13, 0.23, 0.33, 0.43});
    // Two motes of period 0.2 and one cross of period 0.25; no pulse circle (period 0.6).
    ExpectAges(AgesOf(LiveParticles(5), false), {0.23, 0.43, 0.43});
}

TEST_F(field_markers_test, trap_trail_alphas_follow_the_colour_and_the_active_value_but_shadows_keep_theirs)
{
    struct row_t {
        std::uint32_t colour;
        std::int32_t active;
        std::int32_t renderType;
        std::uint32_t shadow;
        std::uint32_t ringAlpha;
        std::uint32_t pulseAlpha;
    };
    // Rings take 0.6 and the pulse 0.7 of the colour's alpha scaled by active / 255, with
    // fractions cut off. Alpha 100 gives 60 and 70; active 128 lowers these to 30 and 35; alpha
    // 255 gives 153 and 178. The shadow's alpha differs only in the row for render type 6.
    const row_t rows[] = {
        {0x64FFFFFFu, 255, 5, 0x78000000u, 60, 70},
        {0x64FFFFFFu, 128, 5, 0x78000000u, 30, 35},
        {0x00FFFFFFu, 255, 5, 0x78000000u, 0, 0},
        {0xFF3080C0u, 255, 6, 0x3C000000u, 153, 178},
        // Active values beyond 0..255 scale as their nearest end.
        {0x64FFFFFFu, 1000, 5, 0x78000000u, 60, 70},
        {0x64FFFFFFu, -5, 5, 0x78000000u, 0, 0},
    };
    for (const row_t& row : rows) {
        ::ClearTasks();
        // A 0.65 s frame holds three shadows, six rings, three motes and one pulse circle. With
        // the flag false no crosses appear.
        SpawnTrapTrail(row.active, row.renderType, false, 0.65, 0.65, kFieldMarkerAt, row.colour, kFieldMarkerSize);
        const auto shadows = LiveParticles(2);
        ASSERT_EQ(shadows.size(), 3u);
        for (CBillboard* shadow : shadows) EXPECT_EQ(shadow->StartDesc.colour, row.shadow);
        std::map<std::uint32_t, int> alphas;
        for (CBillboard* particle : LiveParticles(row.renderType)) {
            EXPECT_EQ(particle->StartDesc.colour & 0x00FFFFFFu, row.colour & 0x00FFFFFFu);
            ++alphas[particle->StartDesc.colour >> 24];
        }
        // Six rings and three motes share the fainter alpha; one pulse circle.
        if (row.ringAlpha == row.pulseAlpha) {
            // When both alphas are zero the two groups fall under one map key, so nine and one are
            // counted together as ten.
            EXPECT_EQ(alphas[row.ringAlpha], 10) << row.colour;
        } else {
            EXPECT_EQ(alphas[row.ringAlpha], 9) << row.colour;
            EXPECT_EQ(alphas[row.pulseAlpha], 1) << row.colour;
        }
    }
}

TEST_F(field_markers_test, every_marker_is_made_unregistered_on_the_top_layer_with_the_actor_mask_when_asked)
{
    // Lambdas delay construction, so each marker is made afresh under both settings of the actor
    // flag.
    const std::vector<std::function<CEffect*()>> makers = {
        [] { return new efEffect::CCircleTrap(kFieldMarkerAt, kFieldMarkerSize); },
        [] { return NewTwinkle(kFieldMarkerAt, kFieldMarkerSize); },
        [] { return NewSmokeTest(kFieldMarkerAt, kFieldMarkerSize); },
        [] { return new efEffect::CEncount(kFieldMarkerAt, kFieldMarkerSize); },
        [] { return new efEffect::CMagicBarrier(kFieldMarkerAt, kFieldMarkerSize); },
    };
    for (const bool actor : {false, true}) {
        for (const auto& make : makers) {
            // The flag is raised only around the construction and lowered at once, so the mask
            // checked below must have been chosen while the marker was being made.
            ActorEffectFlag = actor;
            const std::unique_ptr<CEffect> marker(make());
            ActorEffectFlag = false;
            EXPECT_FALSE(marker->Registered());
            EXPECT_EQ(marker->Layer, 16);
            EXPECT_EQ(marker->UpdateMask, actor ? kUpdateActor : kUpdateOrdinary);
            EXPECT_EQ(marker->DrawMask, 1u);
        }
    }
}

TEST_F(field_markers_test, a_circle_trap_starts_a_second_in_and_never_ends)
{
    auto* trap = new efEffect::CCircleTrap(kFieldMarkerAt, kFieldMarkerSize);
    EXPECT_DOUBLE_EQ(trap->Elapsed, 1.0);
    // Counted before the first update, so these particles come from the constructor: one second at
    // 0.2 s a shadow gives five.
    EXPECT_EQ(LiveCount(2), 5u);
    // One second gives ten rings at 0.1 s, one pulse circle at 0.6 s and five motes at 0.2 s.
    EXPECT_EQ(LiveCount(5), 10u + 1u + 5u);
    Own(trap);
    UpdateEffects(0.0);
    RunFrames(3.0);
    EXPECT_TRUE(trap->Registered());
    EXPECT_GT(LiveCount(5), 0u);
}

TEST_F(field_markers_test, switched_off_a_trap_makes_nothing_new_and_resumes_without_catching_up)
{
    auto* trap = Own(new efEffect::CCircleTrap(kFieldMarkerAt, kFieldMarkerSize));
    UpdateEffects(0.0);
    trap->SetActive(0);
    // Two seconds is long enough for the particles of the warm-up to end, so the zero below also
    // shows that no new ones were made.
    RunFrames(2.0);
    EXPECT_EQ(LiveCount(2) + LiveCount(5), 0u);
    trap->SetActive(255);
    UpdateEffects(0.1);
    EXPECT_LE(LiveCount(2), 1u);
    // At most one ring, one pulse circle and one mote may appear. Catching up on the two idle
    // seconds would give about twenty rings.
    EXPECT_LE(LiveCount(5), 1u + 1u + 1u);
    EXPECT_GT(LiveCount(5), 0u);
}

TEST_F(field_markers_test, a_moved_and_resized_trap_spawns_there_while_older_particles_stay)
{
    auto* trap = Own(new efEffect::CCircleTrap(kFieldMarkerAt, kFieldMarkerSize));
    UpdateEffects(0.0);
    const D3DXVECTOR3 moved(30.0f, 1.0f, 40.0f);
    trap->SetPosition(moved);
    trap->SetParam(2.0f * kFieldMarkerSize);
    trap->SetColor(0xC8FF0000u);
    // One ring period passes, so exactly one ring is expected at the new place.
    UpdateEffects(0.1);
    std::size_t there = 0, before = 0;
    for (CBillboard* particle : LiveParticles(5)) {
        if (dynamic_cast<CPrimitive*>(particle) == nullptr) continue;
        // Position tells new rings from old ones. The exact comparison depends on the ring's x
        // being the marker's x unchanged.
        if (particle->StartDesc.position.x == moved.x) {
            ++there;
            // The ring's width is 0.9 of the marker's size: 0.9 * 8 = 7.2.
            EXPECT_FLOAT_EQ(particle->StartDesc.width, 0.9f * 2.0f * kFieldMarkerSize);
            EXPECT_EQ(particle->StartDesc.colour, 0x78FF0000u);  // 0.6 of alpha 200
        } else {
            ++before;
            EXPECT_EQ(particle->StartDesc.position.x, kFieldMarkerAt.x);
        }
    }
    EXPECT_EQ(there, 1u);
    EXPECT_GT(before, 0u);
}

TEST_F(field_markers_test, smoke_emitter_rates_and_levels)
{
    struct row_t {
        double rate;
        std::int32_t active;
        std::size_t puffs;
        std::uint32_t colour;
    };
    // The level scales alpha: 51 / 255 = 0.2, and 0.2 * 128 = 25.6, cut to 25 = 0x19. A zero or
    // negative rate, or a level of zero, gives no puffs, so the colour in those rows is not
    // compared.
    for (const row_t& row : {row_t{1.0, 255, 30, 0x80808080u}, row_t{1.0, 51, 30, 0x19808080u}, row_t{0.0, 255, 0, 0},
                             row_t{-2.0, 255, 0, 0}, row_t{1.0, 0, 0, 0}}) {
        // The previous pass's marker belongs to the fixture, so it has to go through ClearMarkers
        // and not ClearTasks alone.
        ClearMarkers();
        auto* smoke = Own(NewSmokeTest(kFieldMarkerAt, 0.2f));
        smoke->Rate = row.rate;
        smoke->SetActive(row.active);
        UpdateEffects(0.0);
        UpdateEffects(0.61);
        const auto puffs = LiveParticles(2);
        EXPECT_EQ(puffs.size(), row.puffs) << row.rate << " " << row.active;
        for (CBillboard* puff : puffs) EXPECT_EQ(puff->StartDesc.colour, row.colour);
    }
}

TEST_F(field_markers_test, twinkle_crosses_flash_up_to_a_share_of_the_level_from_a_dark_grey)
{
    for (const std::uint32_t colour : {0xFFFFFFFFu, 0x00FFFFFFu}) {
        ClearMarkers();
        auto* twinkle = Own(NewTwinkle(kFieldMarkerAt, kFieldMarkerSize));
        twinkle->SetColor(colour);
        UpdateEffects(0.0);
        UpdateEffects(0.41);
        const auto crosses = LiveParticles(5);
        ASSERT_EQ(crosses.size(), 2u);
        for (CBillboard* cross : crosses) {
            // The start colour has no alpha whatever the marker's colour. The marker's level shows
            // only in the peak of the alpha channel.
            EXPECT_EQ(cross->StartDesc.colour, 0x00505050u);
            const float peak = cross->Channels[kChannelAlpha].a[0];
            if (colour >> 24 == 0) {
                EXPECT_EQ(peak, 0.0f);
            } else {
                // At full level the peak varies from cross to cross between 180 and 254 out of
                // 255.
                EXPECT_GE(peak, 180.0f / 255.0f);
                EXPECT_LE(peak, 254.0f / 255.0f);
            }
        }
    }
}

TEST_F(field_markers_test, an_encounter_stacks_four_tiers_of_dust_rings_on_their_periods)
{
    const float size = 10.0f;
    auto* encount = Own(new efEffect::CEncount(D3DXVECTOR3(0.0f, 0.0f, 40.0f), size));
    UpdateEffects(0.0);
    UpdateEffects(0.61);
    std::map<int, int> byHeight;
    // Heights are keyed as whole tenths, because floats that differ by a rounding error would land
    // under separate keys. A height of 8.6 becomes 86.
    for (CBillboard* dust : LiveParticles(2)) ++byHeight[static_cast<int>(std::lround(dust->StartDesc.position.y * 10.0f))];
    // Ten dust points a ring, lifted 0.6 above the tier's height.
    const std::map<int, int> expected = {{6, 120}, {86, 60}, {71, 40}, {61, 30}};
    // In 0.61 s the tiers complete 12, 6, 4 and 3 rings, which at ten points each gives 120, 60,
    // 40 and 30.
    EXPECT_EQ(byHeight, expected);
    encount->SetActive(0);
    const std::size_t before = LiveCount(2);
    UpdateEffects(0.3);
    // Switching off stops new dust but leaves existing dust to run out, so the count may fall but
    // must not grow.
    EXPECT_LE(LiveCount(2), before);
    EXPECT_TRUE(encount->Registered());
}

TEST_F(field_markers_test, a_barrier_warms_up_with_staggered_bubbles_and_recolours_later_ones)
{
    auto* barrier = Own(new efEffect::CMagicBarrier(kFieldMarkerAt, kFieldMarkerSize));
    // The constructor makes the whole backlog at once, before the marker is registered. The first
    // update then removes the bubbles already past their life.
    EXPECT_EQ(LiveCount(5), 60u);
    UpdateEffects(0.0);
    // Bubbles are 0.3 s apart, so those aged 0, 0.3, 0.6, 0.9, 1.2 and 1.5 survive.
    EXPECT_EQ(LiveCount(5), 6u);  // ages 0 to 1.5 of a 1.6 s life
    barrier->SetColor(0x80FF0000u);
    // One bubble period passes, so a single bubble takes the new colour while the older ones keep
    // theirs.
    UpdateEffects(0.3);
    std::size_t red = 0;
    for (CBillboard* bubble : LiveParticles(5)) {
        if (bubble->StartDesc.colour != 0x80FF0000u) continue;
        ++red;
        EXPECT_FLOAT_EQ(bubble->StartDesc.position.y, kFieldMarkerAt.y + kFieldMarkerSize);
    }
    EXPECT_EQ(red, 1u);
}

TEST_F(field_markers_test, smoke_puffs_and_clouds_are_pale_and_the_cloud_starts_into_its_emission)
{
    SpawnSmokePuff(kFieldMarkerAt, 3.0f);
    std::size_t puffs = 0;
    // Puffs are summed over sixteen render types, so the test does not depend on which of them a
    // puff uses.
    for (std::int32_t type = 0; type < 16; ++type)
        for (CBillboard* puff : LiveParticles(type)) {
            ++puffs;
            EXPECT_EQ(puff->StartDesc.colour, 0xA0F0F0F0u);
        }
    EXPECT_EQ(puffs, 2u);
    SpawnSmokeCloud(kFieldMarkerAt, 3.0f);
    const auto clouds = TasksOf<efEffect::CSmoke>();
    ASSERT_EQ(clouds.size(), 1u);
    // A positive start age means the cloud begins 0.4 s into its run instead of waiting.
    EXPECT_DOUBLE_EQ(clouds[0]->Elapsed, 0.4);
}

}  // namespace
}  // namespace rothmel::test
