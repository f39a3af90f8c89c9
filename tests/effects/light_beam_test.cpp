/*
 * Checks the light beam and the yin-yang circle through the tasks, models and particles they
 * produce. The beam counts its ring ticks and leaves the table after the last one, while the
 * circle keeps running and drops particles on alternating render types. Both are driven with
 * explicit frame times.
 */
#include <gtest/gtest.h>

#include "effects/classes/light_beam.h"
#include "effects/classes/yinyang.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using light_beam_test = element_effect_test;

const D3DXVECTOR3 kBeamAt(0.0f, 0.0f, 30.0f);

TEST_F(light_beam_test, a_beam_of_size_zero_is_a_beam_of_size_six)
{
    SpawnAzusaSkill7(kBeamAt, 0.0f, 0.0f, false);
    const auto beams = TasksOf<efEffect::CAzusaSkill7>();
    ASSERT_EQ(beams.size(), 1u);
    // The length is five times the size, so 30 shows that a size of 0 was replaced by 6.
    EXPECT_FLOAT_EQ(beams[0]->Length(), 30.0f);
    EXPECT_TRUE(RecentlyPlayed(u"ef933"));
}

TEST_F(light_beam_test, a_beam_ends_after_ten_ring_ticks_with_two_tubes_each)
{
    auto* beam = new efEffect::CAzusaSkill7(kBeamAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 20.0f);
    UpdateEffects(0.0);
    // Ticks come 0.02 s apart, and 0.19 s lies midway between the ninth and tenth, clear of
    // rounding. The next 0.02 s brings the tenth and ends the beam.
    UpdateEffects(0.19);
    EXPECT_EQ(beam->Rings(), 9);
    std::size_t rings = 0;
    for (CEffectModel* model : TasksOf<CEffectModel>()) rings += model->Duration == 0.4 ? 1u : 0u;
    EXPECT_EQ(rings, 18u);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CAzusaSkill7>().empty());
}

TEST_F(light_beam_test, smoke_rides_on_every_eighth_mote_only_with_the_flag)
{
    SpawnAzusaSkill7(kBeamAt, 0.0f, 2.0f, false);
    // The plain count is the baseline, so the table must be cleared before the second spawn or its
    // particles would be counted twice.
    const std::size_t plain = LiveCount(5);
    ::ClearTasks();
    SpawnAzusaSkill7(kBeamAt, 0.0f, 2.0f, true);
    EXPECT_EQ(LiveCount(5), plain + 32u);
}

TEST_F(light_beam_test, yin_yang_circles_alternate_dark_and_light_and_the_circle_never_ends)
{
    new efEffect::CYinyang(kBeamAt, 6.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.7);
    auto dark = LiveParticles(6);
    std::size_t darkCircles = 0;
    // The 2.4 s lifetime picks out the circles among the other particles of the type.
    for (CBillboard* particle : dark) darkCircles += particle->Lifetime == 2.4 ? 1u : 0u;
    EXPECT_EQ(darkCircles, 1u);
    for (CBillboard* particle : dark) {
        if (particle->Lifetime == 2.4) {
            EXPECT_EQ(particle->StartDesc.colour, 0xE0808080u);
        }
    }
    UpdateEffects(0.7);
    std::size_t lightCircles = 0;
    // The first circle is still alive at 1.4 s but belongs to type 6, so only the light one is
    // found here.
    for (CBillboard* particle : LiveParticles(5)) {
        if (particle->Lifetime == 2.4) {
            ++lightCircles;
            EXPECT_EQ(particle->StartDesc.colour, 0x70808080u);
        }
    }
    EXPECT_EQ(lightCircles, 1u);
    RunFrames(5.0);
    EXPECT_EQ(TasksOf<efEffect::CYinyang>().size(), 1u);
}

}  // namespace
}  // namespace rothmel::test
