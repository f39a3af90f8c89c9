/*
 * Steps traps, capture rings and gathering motes through chosen frame times and checks the count,
 * colour and rotation of what they emit. Emission follows elapsed time, so one long update must
 * yield all that fell due within it. Particles are fetched by render type and then sorted out by
 * lifetime or start colour, as several sorts share one list. Arc bands are tasks of their own and
 * are counted in the task table instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/trap.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using trap_test = element_effect_test;

const D3DXVECTOR3 kTrapAt(0.0f, 0.0f, 30.0f);

// Lifetimes are matched exactly, so the caller must pass the very double the effect stores. The
// order of the input is kept, which lets the callers take the first ring by index.
std::vector<CBillboard*> TrapParticlesLiving(const std::vector<CBillboard*>& particles, double lifetime)
{
    std::vector<CBillboard*> out;
    for (CBillboard* p : particles)
        if (p->Lifetime == lifetime) out.push_back(p);
    return out;
}

// At 0.05 s nothing is due yet. By 0.45 s the rings of 0.1, 0.2, 0.3 and 0.4 s have all come in a
// single update, with half as many shadows.
TEST_F(trap_test, a_frame_from_five_hundredths_to_forty_five_emits_two_shadows_and_four_rings_with_motes)
{
    new efEffect::CTrap(kTrapAt, 4.0f, 0xC8C83232u, false, false);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    EXPECT_EQ(LiveCount(2) + LiveCount(5), 0u);
    UpdateEffects(0.4);
    const auto shadows = LiveParticles(2);
    ASSERT_EQ(shadows.size(), 2u);
    // The shadow is black at 0.6 of the trap's alpha: 0xC8 is 200, and 120 is 0x78.
    EXPECT_EQ(shadows[0]->StartDesc.colour, 0x78000000u);
    const auto particles = LiveParticles(5);
    const auto rings = TrapParticlesLiving(particles, 0.5);
    ASSERT_EQ(rings.size(), 4u);
    // Each ring starts turned by the elapsed time and turns a fifth of a radian further.
    EXPECT_FLOAT_EQ(rings[0]->StartDesc.rotation, 0.45f);
    EXPECT_FLOAT_EQ(rings[0]->Channels[kChannelRotation].a[0], 0.65f);
    EXPECT_EQ(TrapParticlesLiving(particles, 1.4).size(), 4u);
}

TEST_F(trap_test, a_trap_in_a_paused_group_emits_nothing)
{
    new efEffect::CTrap(kTrapAt, 4.0f, 0xC8C83232u, true, true);
    // With only the scene bit set in the mask, the trap's group stands still. The task must remain
    // in the table, paused and not ended.
    effectUpdateMask = static_cast<std::int32_t>(kUpdateScene);
    UpdateEffects(0.0);
    // Ten frames make 2.5 s, far beyond the 0.15 s by which a running trap has emitted its first
    // ring.
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(0.25);
    EXPECT_EQ(LiveCount(2) + LiveCount(5), 0u);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    EXPECT_EQ(TasksOf<efEffect::CTrap>().size(), 1u);
}

// A colour without any red, green or blue makes the constructor switch to render type 6 and
// replace the black by white, keeping the alpha. SetColor does no such replacement, so the same
// value passed later is stored as black while the render type stays 6.
TEST_F(trap_test, a_black_trap_is_drawn_dark_in_white_and_a_later_colour_is_taken_as_it_is)
{
    auto* trap = new efEffect::CTrap(kTrapAt, 4.0f, 0x78000000u, false, false);
    EXPECT_EQ(trap->Look.renderType, 6);
    EXPECT_EQ(trap->Look.colour, 0x78FFFFFFu);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    const auto shadows = LiveParticles(2);
    ASSERT_EQ(shadows.size(), 1u);
    // Here the shadow has half the trap's alpha, 60 of 120, where the coloured trap above gives
    // 0.6.
    EXPECT_EQ(shadows[0]->StartDesc.colour, 0x3C000000u);
    EXPECT_EQ(LiveCount(6), 2u * 2u);  // two rings and two motes
    trap->SetColor(0x78000000u);
    EXPECT_EQ(trap->Look.renderType, 6);
    EXPECT_EQ(trap->Look.colour, 0x78000000u);
}

// One row pairs a level given to SetActive with the alpha byte expected on the emitted ring.
struct trap_level_case_t {
    int level;
    // The limit applies to the scaled alpha and not to the level: 200 * 1000 / 255 is 784, held to
    // 255, and 0.6 of that is 153. Holding the level at 255 would give 120 instead.
    std::uint32_t ringAlpha;
};

class trap_level_test : public element_effect_test, public ::testing::WithParamInterface<trap_level_case_t> {};

// A level above a byte's range is held to full strength instead of wrapping the alpha byte.
TEST_P(trap_level_test, the_level_scales_the_emitted_alpha_in_whole_bytes)
{
    auto* trap = new efEffect::CTrap(kTrapAt, 4.0f, 0xC8C83232u, false, false);
    trap->SetActive(GetParam().level);
    UpdateEffects(0.0);
    // 0.15 s lies between the first ring and the second, so exactly one ring is there to be read.
    UpdateEffects(0.15);
    const auto rings = TrapParticlesLiving(LiveParticles(5), 0.5);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->StartDesc.colour >> 24, GetParam().ringAlpha);
    // The level may change the alpha byte only; the colour bytes must come through untouched.
    EXPECT_EQ(rings[0]->StartDesc.colour & 0x00FFFFFFu, 0xC83232u);
}

// 200 at full level: rings at 0.6 of it; level 128 makes 100, then 60.
INSTANTIATE_TEST_SUITE_P(levels, trap_level_test,
                         ::testing::Values(trap_level_case_t{255, 120u}, trap_level_case_t{128, 60u},
                                           trap_level_case_t{1000, 153u}));

TEST_F(trap_test, level_zero_silences_a_trap_without_ending_it)
{
    auto* trap = new efEffect::CTrap(kTrapAt, 4.0f, 0xC8C83232u, true, false);
    trap->SetActive(0);
    UpdateEffects(0.0);
    // A full second would bring rings and shadows at any visible level, so an empty list shows
    // that level 0 holds back the emission while the task lives on.
    UpdateEffects(1.0);
    EXPECT_EQ(LiveCount(2) + LiveCount(5), 0u);
    EXPECT_EQ(TasksOf<efEffect::CTrap>().size(), 1u);
}

TEST_F(trap_test, arc_bands_come_in_pairs_on_the_first_timed_frame_and_every_half_second)
{
    new efEffect::CTrap(kTrapAt, 4.0f, 0xC8C83232u, false, true);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    UpdateEffects(0.125);
    const auto bands = TasksOf<CEffectModel>();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0]->Layer, 5);
    // The band fades across its width, from 0.6 of the trap's alpha (120 of 200) on one edge to
    // nothing on the other, in the same colour.
    EXPECT_EQ(bands[0]->Base.colour0, 0x78C83232u);
    EXPECT_EQ(bands[0]->Base.colour1, 0x00C83232u);
    UpdateEffects(0.25);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 2u);
    UpdateEffects(0.25);  // 0.625
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);
    // No expanding circles or motes beside the bands; rings at 0.3 of the alpha.
    const auto particles = LiveParticles(5);
    // Comparing the whole list with its half-second part proves that nothing but rings is in it.
    EXPECT_EQ(particles.size(), TrapParticlesLiving(particles, 0.5).size());
    EXPECT_EQ(particles[0]->StartDesc.colour >> 24, 60u);
}

TEST_F(trap_test, sparkles_twinkle_up_to_the_trap_alpha_four_times_a_second)
{
    new efEffect::CTrap(kTrapAt, 4.0f, 0xFFC83232u, true, true);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    // Crosses are recognised by their start colour, a grey with zero alpha: they begin invisible
    // and brighten through the alpha channel.
    std::vector<CBillboard*> crosses;
    for (CBillboard* p : LiveParticles(5))
        if (p->StartDesc.colour == 0x00505050u) crosses.push_back(p);
    // Four a second over 0.5 s makes two.
    ASSERT_EQ(crosses.size(), 2u);
    for (CBillboard* cross : crosses) {
        // The peak varies, so only its range can be checked. The trap has alpha 0xFF here, which
        // leaves the range of 128 to 254 out of 255 unscaled.
        EXPECT_GE(cross->Channels[kChannelAlpha].a[0], 128.0f / 255.0f);
        EXPECT_LE(cross->Channels[kChannelAlpha].a[0], 254.0f / 255.0f);
    }
}

// After three frames the stack is at 0.375 s and still alive, as its duration is 0.45 s. The
// fourth frame reaches 0.5 s and ends it, yet that frame's ring must still be made.
TEST_F(trap_test, a_capture_ring_stack_turns_by_its_spin_and_rings_in_the_frame_that_ends_it)
{
    new efEffect::CHokaku(kTrapAt, 3.0f, 0x64C8C832u, -1.0f, 0.45);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 3; ++frame) UpdateEffects(0.125);
    ASSERT_EQ(TasksOf<efEffect::CHokaku>().size(), 1u);
    UpdateEffects(0.125);  // 0.5: past the duration
    EXPECT_TRUE(TasksOf<efEffect::CHokaku>().empty());
    const auto rings = LiveParticles(5);
    ASSERT_EQ(rings.size(), 5u);
    // The start rotation is spin times elapsed time, -1.0 * 0.5. The target lies a fifth of a
    // radian further in the direction of the spin, hence -0.7 and not -0.3.
    EXPECT_FLOAT_EQ(rings.back()->StartDesc.rotation, -0.5f);
    EXPECT_FLOAT_EQ(rings.back()->Channels[kChannelRotation].a[0], -0.7f);
    EXPECT_FLOAT_EQ(rings.back()->StartDesc.position.y, kTrapAt.y + 0.3f);
}

TEST_F(trap_test, gather_motes_fall_and_converge_in_sixty_pairs_a_hundredth_apart)
{
    SpawnGatherMotes(kTrapAt, 4.0f, 0xC8C8C832u, 0.2);
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), 120u);
    // A waiting particle has a negative Elapsed, so the largest value belongs to the one that
    // starts first.
    const auto earliest = std::max_element(particles.begin(), particles.end(),
                                           [](const CBillboard* a, const CBillboard* b) { return a->Elapsed < b->Elapsed; });
    const auto latest = std::min_element(particles.begin(), particles.end(),
                                         [](const CBillboard* a, const CBillboard* b) { return a->Elapsed < b->Elapsed; });
    EXPECT_DOUBLE_EQ((*earliest)->Elapsed, -0.2);
    // The last of the 60 pairs waits 0.2 + 59 * 0.01 = 0.79 s.
    EXPECT_NEAR((*latest)->Elapsed, -0.79, 1e-9);
    // Both start at 0.6 of the alpha; the motes drop onto the ground, the streaks reach the ring.
    for (CBillboard* p : particles) {
        EXPECT_EQ(p->StartDesc.colour, 0x78C8C832u);
        // Index 1 of the position channel is the target height, which has to lie strictly below
        // the start.
        EXPECT_LT(p->Channels[kChannelPosition].a[1], p->StartDesc.position.y);
    }
}

}  // namespace
}  // namespace rothmel::test
