/*
 * Checks rows of ice needles, hit thrusts and a spark burst by the models and particles they
 * leave. Needles and flashes come at fixed ticks, so some tests use short frames around a tick and
 * others one long frame that owes several at once. Model kinds are told apart only by their
 * duration: 0.5 s for the spikes, 0.3 s for the cones and 0.225 s for the stream's tubes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/needle_thrust.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class needle_thrust_test : public element_effect_test {
protected:
    // Mesh tasks of a lifetime.
    static std::vector<CEffectModel*> ModelsLasting(double duration)
    {
        std::vector<CEffectModel*> out;
        // The exact comparison of doubles works only while the effect and the test use the same
        // literal; a duration computed another way could miss by a rounding error.
        for (CEffectModel* model : TasksOf<CEffectModel>())
            if (model->Duration == duration) out.push_back(model);
        return out;
    }
};

const D3DXVECTOR3 kThrustAt(0.0f, 0.0f, 30.0f);
const D3DXVECTOR3 kThrustAlong(1.0f, 0.0f, 0.0f);

TEST_F(needle_thrust_test, a_single_needle_rises_at_the_first_tick_and_ends_with_its_lifetime)
{
    new efEffect::CIceNeedle2(kThrustAt, kThrustAlong, 2.0f, 1);
    UpdateEffects(0.0);
    // The first tick is at 0.05 s, so 0.04 shows nothing and 0.06 shows the needle, which consists
    // of two models.
    UpdateEffects(0.04);
    EXPECT_TRUE(ModelsLasting(0.5).empty());
    UpdateEffects(0.02);
    const auto spikes = ModelsLasting(0.5);
    ASSERT_EQ(spikes.size(), 2u);
    // The spikes' clock reads the whole 0.06 s, not the 0.01 s since the tick.
    for (CEffectModel* spike : spikes) EXPECT_NEAR(spike->Elapsed, 0.06, 1e-9);
    // 0.06 + 21 * 0.02 = 0.48, one frame short of the 0.5 s end at which the closing sound plays.
    for (int frame = 0; frame < 21; ++frame) UpdateEffects(0.02);  // e 0.48
    ASSERT_EQ(TasksOf<efEffect::CIceNeedle2>().size(), 1u);
    EXPECT_FALSE(RecentlyPlayed(u"ef376"));
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CIceNeedle2>().empty());
    EXPECT_TRUE(RecentlyPlayed(u"ef095"));
    EXPECT_TRUE(RecentlyPlayed(u"ef376"));
}

TEST_F(needle_thrust_test, a_long_frame_raises_every_owed_needle_along_the_row_and_no_more)
{
    auto* row = new efEffect::CIceNeedle2(kThrustAt, kThrustAlong, 5.0f, 4);
    UpdateEffects(0.0);
    UpdateEffects(0.3);  // six ticks owed, four needles
    EXPECT_EQ(row->NeedlesMade(), 4u);
    std::vector<float> xs;
    for (CEffectModel* spike : ModelsLasting(0.5)) {
        xs.push_back(spike->Base.position.x);
        EXPECT_FLOAT_EQ(spike->Base.position.y, 0.3f);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 8u);
    // The two models of a needle share their x, so after sorting every second entry begins a new
    // needle: 0, 7.5, 15 and 22.5.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(xs[2 * k], 7.5f * static_cast<float>(k));
    std::vector<double> ringStarts;
    for (CBillboard* particle : LiveParticles(5))
        if (particle->Lifetime == 0.4) ringStarts.push_back(particle->Elapsed);
    std::sort(ringStarts.begin(), ringStarts.end());
    // Two rings for each needle. A negative Elapsed is a ring still waiting, the last of them for
    // 0.24 s.
    ASSERT_EQ(ringStarts.size(), 8u);
    EXPECT_NEAR(ringStarts.front(), -0.24, 1e-9);
    // The fourth needle comes three ticks after the first, which fits an end at 0.5 + 3 * 0.05 =
    // 0.65 s, between 0.64 here and 0.66 below.
    UpdateEffects(0.34);  // e 0.64
    EXPECT_EQ(TasksOf<efEffect::CIceNeedle2>().size(), 1u);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CIceNeedle2>().empty());
}

TEST_F(needle_thrust_test, a_thrust_makes_its_cones_once_its_stream_forward_and_four_flashes_in_ordinary_frames)
{
    auto* thrust = new efEffect::CHitThrust3(kThrustAt, kThrustAlong, 2.0f, false);
    UpdateEffects(0.0);
    std::vector<float> streamX;
    for (int frame = 0; frame < 34; ++frame) {
        UpdateEffects(0.01);
        if (frame == 20) {
            EXPECT_EQ(ModelsLasting(0.3).size(), 2u);
        }
        // Keeps each position once, in the order of first appearance, although a tube is seen
        // again in later frames. Sorted order then shows that the stream only moves forward.
        for (CEffectModel* tube : ModelsLasting(0.225))
            if (std::find(streamX.begin(), streamX.end(), tube->Base.position.x) == streamX.end())
                streamX.push_back(tube->Base.position.x);
    }
    EXPECT_EQ(thrust->Flashes(), 4);
    ASSERT_FALSE(streamX.empty());
    EXPECT_TRUE(std::is_sorted(streamX.begin(), streamX.end()));
    EXPECT_LE(streamX.back(), 6.0f);
    // Reaches 0.35 s, where the thrust ends; the loop stopped at 0.34.
    UpdateEffects(0.01);
    EXPECT_TRUE(TasksOf<efEffect::CHitThrust3>().empty());
}

TEST_F(needle_thrust_test, a_frame_that_catches_up_several_flash_ticks_makes_them_all)
{
    auto* thrust = new efEffect::CHitThrust3(kThrustAt, kThrustAlong, 2.0f, true);
    UpdateEffects(0.0);
    UpdateEffects(0.03);
    // The clock reaches 0.33 s. Nine ticks of 0.035 s make 0.315 and a tenth would need 0.35, so
    // nine flashes are owed.
    UpdateEffects(0.3);  // ticks 0.035 to 0.315
    EXPECT_EQ(thrust->Flashes(), 9);
}

TEST_F(needle_thrust_test, a_spark_burst_is_white_for_colour_zero_and_keeps_another_colours_rgb)
{
    // The second colour's alpha, 0x12, must not survive: a spark takes only the RGB and gets an
    // alpha from 160 to 239.
    for (const std::uint32_t colour : {0u, 0x12C86432u}) {
        ::ClearTasks();
        efCatalogue::SpawnSparkBurst(kThrustAt, colour, 2.0f);
        const auto sparks = LiveParticles(5);
        ASSERT_EQ(sparks.size(), 24u);
        const std::uint32_t rgb = colour == 0 ? 0xFFFFFFu : 0xC86432u;
        for (CBillboard* spark : sparks) {
            EXPECT_EQ(spark->StartDesc.colour & 0xFFFFFFu, rgb);
            EXPECT_GE(spark->StartDesc.colour >> 24, 160u);
            EXPECT_LT(spark->StartDesc.colour >> 24, 240u);
        }
    }
}

TEST_F(needle_thrust_test, a_hit_thrust_is_red_and_waits_its_delay_and_a_thrust_impact_is_blue)
{
    SpawnHitThrust(kThrustAt, 4.0f, 0.2, kThrustAlong);
    auto thrusts = TasksOf<efEffect::CHitThrust3>();
    ASSERT_EQ(thrusts.size(), 1u);
    EXPECT_DOUBLE_EQ(thrusts[0]->Elapsed, -0.2);
    EXPECT_FALSE(RecentlyPlayed(u"ef704"));
    // Five frames add up to 0.25 s, yet the clock goes only from -0.2 to 0, so one of them doesn't
    // count towards the delay. The cones wait for the sixth.
    for (int frame = 0; frame < 5; ++frame) UpdateEffects(0.05);  // the last one starts it at 0
    EXPECT_TRUE(ModelsLasting(0.3).empty());
    UpdateEffects(0.05);
    ASSERT_EQ(ModelsLasting(0.3).size(), 2u);
    // The mask drops the alpha, so only the RGB tells the red thrust from the blue impact.
    EXPECT_EQ(ModelsLasting(0.3)[0]->Base.colour0 & 0xFFFFFFu, 0xFF6446u);
    ::ClearTasks();
    SpawnThrustImpact(kThrustAt, 4.0f, kThrustAlong);
    EXPECT_TRUE(RecentlyPlayed(u"ef806"));
    UpdateEffects(0.0);
    UpdateEffects(0.01);
    ASSERT_EQ(ModelsLasting(0.3).size(), 2u);
    EXPECT_EQ(ModelsLasting(0.3)[0]->Base.colour0 & 0xFFFFFFu, 0x87CDEBu);
}

}  // namespace
}  // namespace rothmel::test
