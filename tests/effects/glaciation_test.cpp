/*
 * Drives a glaciation through simulated frames and checks its life: one crystal per hundredth of a
 * second up to 25, a burst at the duration and an end 1.9 s after that. Tests create the effect
 * with new, start it with UpdateEffects(0.0), then advance the clock in small frames or one long
 * one and count living tasks, particles and sounds. Tasks outlast a loop pass, so loops over
 * several rows begin with ClearTasks. The last two tests cover the spawn from a request and the
 * alpha of a cross sparkle's halo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "effects/classes/glaciation.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/ground_glows.h"
#include "effect_log_support.h"
#include "element_effect_support.h"
#include "framework/scene_links.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kGlaciationCentre(0.0f, 0.0f, 60.0f);

class glaciation_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t Crystals() { return TasksOf<CEffectModel>().size(); }
    // Counts only what is alive now. Render type 5 holds other particles as well, so the cast
    // picks out the CBBAfter ones.
    static std::size_t Crosses()
    {
        std::size_t crosses = 0;
        for (const CBillboard* particle : LiveParticles(5))
            crosses += dynamic_cast<const CBBAfter*>(particle) != nullptr ? 1 : 0;
        return crosses;
    }
    // Matches any part of the path, so a test can name a sound without its folder or extension.
    // The list keeps growing until it is cleared.
    bool Played(std::u16string_view name) const
    {
        return std::any_of(played.begin(), played.end(),
                           [&](const played_sound_t& s) { return s.path.find(name) != std::u16string::npos; });
    }
};

// The update of zero length starts the effect without making a crystal. Ten frames of 0.01 s then
// give 9 or 10, because the summed frame times may round to just below the tenth tick.
TEST_F(glaciation_test, makes_no_crystal_on_the_first_update_and_all_25_within_a_quarter_second)
{
    new efEffect::CGlaciation(kGlaciationCentre, 1.3, 0.0, 1.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(Crystals(), 0u);
    RunFrames(0.1, 0.01);
    EXPECT_GE(Crystals(), 9u);
    EXPECT_LE(Crystals(), 10u);
    RunFrames(0.2);
    EXPECT_EQ(Crystals(), 25u);
}

TEST_F(glaciation_test, a_long_frame_makes_the_crossed_crystals_at_once_but_never_more_than_25)
{
    auto* glaciation = new efEffect::CGlaciation(kGlaciationCentre, 1.3, 0.0, 1.0f);
    UpdateEffects(0.0);
    // One frame crosses ten ticks of 0.01 s, so ten crystals come at once.
    UpdateEffects(0.105);
    EXPECT_EQ(glaciation->CrystalsMade, 10u);
    // Made late in the frame, they still burst at the duration.
    for (const CEffectModel* crystal : TasksOf<CEffectModel>()) EXPECT_NEAR(crystal->Duration, 1.3 - 0.105, 1e-9);
    // At 1.105 s some 110 ticks have passed, so 25 here shows the cap. The time is still short of
    // the burst at 1.3 s, which would remove the crystals.
    UpdateEffects(1.0);
    EXPECT_EQ(glaciation->CrystalsMade, 25u);
    EXPECT_EQ(Crystals(), 25u);
}

// The burst falls at delay plus duration, 1.3 s for the first row and 1.1 s for the second. Each
// limit is approached from both sides, 0.02 s before and 0.02 s after, so rounding in the summed
// frames cannot decide the result.
TEST_F(glaciation_test, the_crystals_burst_at_the_duration_and_the_effect_ends_1_9_s_later)
{
    struct row_t {
        double duration;
        double delay;
    };
    for (const row_t row : {row_t{1.3, 0.0}, row_t{0.6, 0.5}}) {
        ::ClearTasks();
        auto* glaciation = new efEffect::CGlaciation(kGlaciationCentre, row.duration, row.delay, 1.0f);
        // Keeps the object after it leaves the task list, so Registered() can still be read. The
        // test then owns it and deletes it at the end of the pass.
        glaciation->Flags |= kTaskKeepAfterFinish;
        UpdateEffects(0.0);
        RunFrames(row.delay + row.duration - 0.02, 0.01);
        EXPECT_EQ(Crystals(), 25u) << row.duration;
        RunFrames(0.04, 0.01);
        EXPECT_EQ(Crystals(), 0u) << row.duration;
        EXPECT_GT(LiveParticles(5).size(), 0u);
        // Brings the clock to 1.88 s after the burst, just before the end; the next 0.04 s passes
        // it.
        RunFrames(1.9 - 0.04, 0.01);
        EXPECT_TRUE(glaciation->Registered()) << row.duration;
        RunFrames(0.04, 0.01);
        EXPECT_FALSE(glaciation->Registered()) << row.duration;
        delete glaciation;
    }
}

// With a duration of 0.1 s only about ten of the 25 crystals exist at the burst, so the three
// finale sounds stay out. The two opening sounds play in both rows.
TEST_F(glaciation_test, the_burst_plays_the_finale_only_when_every_crystal_was_made_in_time)
{
    struct row_t {
        double duration;
        bool finale;
    };
    for (const row_t row : {row_t{1.3, true}, row_t{0.1, false}}) {
        ::ClearTasks();
        // Without this the finale sounds of the first row would still be found in the second.
        played.clear();
        new efEffect::CGlaciation(kGlaciationCentre, row.duration, 0.0, 1.0f);
        UpdateEffects(0.0);
        EXPECT_TRUE(Played(u"ef376"));
        EXPECT_TRUE(Played(u"ef051"));
        RunFrames(row.duration + 0.5, 0.01);
        EXPECT_EQ(Played(u"ef095"), row.finale) << row.duration;
        EXPECT_EQ(Played(u"ef806"), row.finale) << row.duration;
        EXPECT_EQ(Played(u"ef803"), row.finale) << row.duration;
        // Together with the 0.5 s above this is 2.0 s past the burst, beyond the 1.9 s the effect
        // lives on, so a missed finale must not keep it alive.
        RunFrames(1.5, 0.01);
        EXPECT_TRUE(TasksOf<efEffect::CGlaciation>().empty()) << row.duration;
    }
}

// Crystal i takes direction i, so the table and the living models can be compared by index. The
// rings hold 3, 6, 9 and 6 crystals, which with the upright one makes 25.
TEST_F(glaciation_test, the_fan_has_one_upright_crystal_and_four_ever_lower_and_shorter_rings)
{
    const auto& directions = GlaciationDirections();
    EXPECT_EQ(directions[0], D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    struct ring_t {
        std::size_t first, last;
        float elevation;
        float length;
    };
    // Index range, elevation in radians and length at size 1. Elevation falls by an eighth of pi
    // from ring to ring and length by 3, starting from the upright crystal's 24.
    const ring_t rings[] = {{1, 3, 1.1780972f, 21.0f}, {4, 9, 0.78539819f, 18.0f}, {10, 18, 0.39269909f, 15.0f},
                            {19, 24, 0.0f, 12.0f}};
    new efEffect::CGlaciation(kGlaciationCentre, 1.3, 0.0, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.3);
    const auto crystals = TasksOf<CEffectModel>();
    ASSERT_EQ(crystals.size(), 25u);
    // The length scales with the size: 24 times 2 is 48.
    EXPECT_FLOAT_EQ(crystals[0]->Channels[kModelScale].a[1], 48.0f);
    for (const ring_t& ring : rings)
        for (std::size_t i = ring.first; i <= ring.last; ++i) {
            EXPECT_NEAR(directions[i].y, std::sin(ring.elevation), 1e-6f) << i;
            EXPECT_NEAR(D3DXVec3Length(&directions[i]), 1.0f, 1e-6f) << i;
            EXPECT_NEAR(crystals[i]->Channels[kModelScale].a[1], 2.0f * ring.length, 1e-3f) << i;
            EXPECT_EQ(crystals[i]->Axis, directions[i]) << i;
            EXPECT_TRUE(crystals[i]->AlignToAxis);
        }
    // Every member of a ring has its own azimuth.
    for (std::size_t i = 1; i < 25; ++i)
        for (std::size_t j = i + 1; j < 25; ++j) {
            const D3DXVECTOR3 apart = directions[i] - directions[j];
            EXPECT_GT(D3DXVec3Length(&apart), 0.1f) << i << " " << j;
        }
}

// At size 1 the burst makes 50 crosses, two per crystal on average. At 0.05, below 1/17 or about
// 0.059, it makes none.
TEST_F(glaciation_test, crystals_of_a_size_below_one_seventeenth_burst_without_crosses)
{
    struct row_t {
        float size;
        std::size_t crosses;
    };
    for (const row_t row : {row_t{0.05f, 0u}, row_t{1.0f, 50u}}) {
        ::ClearTasks();
        new efEffect::CGlaciation(kGlaciationCentre, 0.5, 0.0, row.size);
        UpdateEffects(0.0);
        RunFrames(0.49, 0.01);
        // Taken 0.01 s before the burst at 0.5 s, so that the difference counts only what the
        // burst adds.
        const std::size_t before = Crosses();
        RunFrames(0.02, 0.01);
        EXPECT_EQ(Crosses() - before, row.crosses) << row.size;
    }
}

// Size 0.5 starts its marker at width 0 and has it at 6 after 0.3 s, while sizes 1 and 3 hold 100
// from the first update.
TEST_F(glaciation_test, a_small_glaciation_marker_grows_from_nothing_and_a_large_one_is_fixed)
{
    struct row_t {
        float size;
        float startWidth;
        float grownWidth;
    };
    for (const row_t row : {row_t{0.5f, 0.0f, 6.0f}, row_t{1.0f, 100.0f, 100.0f}, row_t{3.0f, 100.0f, 100.0f}}) {
        ::ClearTasks();
        auto* glaciation = new efEffect::CGlaciation(kGlaciationCentre, 1.3, 0.0, row.size);
        UpdateEffects(0.0);
        EXPECT_FLOAT_EQ(glaciation->Marker->Size[0], row.startWidth) << row.size;
        RunFrames(0.3, 0.01);
        EXPECT_FLOAT_EQ(glaciation->Marker->Size[0], row.grownWidth) << row.size;
        std::vector<BoundsRect> bounds;
        glaciation->CollectBounds(&bounds);
        EXPECT_EQ(bounds.size(), 1u);
        // Moves the clock to 1.4 s, past the burst at 1.3 s, after which no bounds are reported.
        // The list is emptied by hand before it is collected again.
        RunFrames(1.1, 0.01);
        bounds.clear();
        glaciation->CollectBounds(&bounds);
        EXPECT_TRUE(bounds.empty()) << "no bounds once the crystals burst";
    }
}

TEST_F(glaciation_test, a_paused_glaciation_makes_nothing_and_does_not_catch_up)
{
    auto* glaciation = new efEffect::CGlaciation(kGlaciationCentre, 1.3, 0.0, 1.0f);
    UpdateEffects(0.0);
    RunFrames(0.05, 0.01);
    const std::uint32_t made = glaciation->CrystalsMade;
    // Leaves only the scene bit set, which holds back the glaciation's updates; -1 further down
    // sets all bits again.
    effectUpdateMask = static_cast<std::int32_t>(kUpdateScene);
    RunFrames(0.5, 0.01);
    EXPECT_EQ(glaciation->CrystalsMade, made);
    effectUpdateMask = -1;
    // Half a second of pause would be worth 50 ticks. One more crystal after 0.01 s shows that its
    // clock stood still.
    UpdateEffects(0.01);
    EXPECT_EQ(glaciation->CrystalsMade, made + 1);
}

// Not a number fails every ordered comparison and infinity is never reached, so a plain test of
// elapsed time against the duration would not end these. All three rows must be gone within 0.1 s
// of starting.
TEST_F(glaciation_test, a_duration_already_past_or_not_a_number_ends_it_instead_of_living_on)
{
    for (const double duration : {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        ::ClearTasks();
        new efEffect::CGlaciation(kGlaciationCentre, duration, 0.0, 1.0f);
        UpdateEffects(0.0);
        RunFrames(0.1, 0.01);
        EXPECT_TRUE(TasksOf<efEffect::CGlaciation>().empty()) << duration;
    }
}

// The centre moves from z 60 to z 59, and the request's scale becomes the size unchanged.
TEST_F(glaciation_test, a_request_places_the_glaciation_one_unit_nearer_for_1_3_s)
{
    EffectRequest request;
    request.position = kGlaciationCentre;
    request.scale = 0.8f;
    SpawnGlaciation(request);
    const auto glaciations = TasksOf<efEffect::CGlaciation>();
    ASSERT_EQ(glaciations.size(), 1u);
    EXPECT_EQ(glaciations[0]->Centre, kGlaciationCentre - D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    EXPECT_DOUBLE_EQ(glaciations[0]->Duration, 1.3);
    EXPECT_FLOAT_EQ(glaciations[0]->Size, 0.8f);
}

// The star comes first and keeps its colour; the halo keeps red, green and blue and takes a third
// of the alpha in whole numbers. So 0xFF, 255, gives 85 or 0x55, and 0x02 gives 0.
TEST_F(glaciation_test, a_cross_sparkle_halo_has_a_third_of_the_star_alpha)
{
    struct row_t {
        std::uint32_t colour;
        std::uint32_t haloAlpha;
    };
    for (const row_t row : {row_t{0x026464C8u, 0u}, row_t{0xFF6464C8u, 0x55u}}) {
        ::ClearTasks();
        SpawnCrossSparkle(kGlaciationCentre, row.colour, 1.0, 4.0f, 0.5f, 0.0);
        const auto particles = LiveParticles(5);
        ASSERT_EQ(particles.size(), 2u);
        EXPECT_EQ(particles[0]->StartDesc.colour, row.colour);
        EXPECT_EQ(particles[1]->StartDesc.colour, (row.haloAlpha << 24) | 0x6464C8u);
        EXPECT_FALSE(particles[1]->DepthTest);
    }
}

}  // namespace
}  // namespace rothmel::test
