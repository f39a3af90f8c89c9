/*
 * Runs the black hole effect over time and checks the coloured orbs that accompany an element. The
 * hole is stepped with UpdateEffects and judged by the tasks and particles it leaves in layers 5
 * and 6. The sphere and halo tests run no update at all: they read each glow's start values,
 * negative Elapsed and lifetime right after the spawn call, so the whole timing can be checked at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/black_hole.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using black_hole_test = element_effect_test;

const D3DXVECTOR3 kHoleAt(0.0f, 0.0f, 40.0f);

TEST_F(black_hole_test, a_long_first_frame_opens_the_ring_discs_and_thunder_ball_exactly_once)
{
    new efEffect::CBlackHole(kHoleAt, 0.0, 4.0f, 2.0);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<CThunderBall>().empty());
    // One frame of half a second jumps over all the opening moments together. Each part must still
    // appear, and the further second of small steps must not add a second copy.
    UpdateEffects(0.5);
    EXPECT_EQ(TasksOf<CThunderBall>().size(), 1u);
    EXPECT_EQ(LiveCount(6), 2u);
    // Layer 5 holds other particles too, so the ring is recognised by its start colour. The
    // particles are fetched again on each call, because the earlier ones may have ended.
    const auto darkRings = [] {
        const auto all = LiveParticles(5);
        return std::count_if(all.begin(), all.end(), [](const CBillboard* p) { return p->StartDesc.colour == 0xB4643296u; });
    };
    EXPECT_EQ(darkRings(), 1);
    RunFrames(1.0, 0.05);
    EXPECT_EQ(TasksOf<CThunderBall>().size(), 1u);
    EXPECT_EQ(LiveCount(6), 2u);
    EXPECT_EQ(darkRings(), 1);
    // Brings the hole to 1.95 s of its 2 s life, where it must still run; the next 0.1 s takes it
    // past the end.
    RunFrames(0.45, 0.05);
    EXPECT_EQ(TasksOf<efEffect::CBlackHole>().size(), 1u);
    RunFrames(0.1, 0.05);
    EXPECT_TRUE(TasksOf<efEffect::CBlackHole>().empty()) << "it ends with its bounds particle";
}

TEST_F(black_hole_test, a_delayed_hole_waits_before_it_opens)
{
    new efEffect::CBlackHole(kHoleAt, -0.3, 4.0f, 2.0);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    EXPECT_TRUE(TasksOf<CThunderBall>().empty());
    // From -0.05 the step would lead to 0.05, but the excess is dropped and the hole stands at
    // zero, so nothing opens until the next update.
    UpdateEffects(0.1);  // the delay runs out: the first update sees no time
    EXPECT_TRUE(TasksOf<CThunderBall>().empty());
    UpdateEffects(0.05);
    EXPECT_EQ(TasksOf<CThunderBall>().size(), 1u);
}

TEST_F(black_hole_test, orb_colours_follow_the_element_and_seven_differs_between_sphere_and_halo)
{
    // Elements 0, 8 and -1 cover the values outside 1 to 7 and get the fallback colours. Seven
    // takes the fallback for its sphere but the colour of element 2 for its halo.
    const struct {
        std::int32_t element;
        std::uint32_t sphere, halo;
    } rows[] = {{1, 0xE6C83232u, 0xE6C83232u}, {2, 0xFF3232C8u, 0xFF3232C8u}, {3, 0xA064F064u, 0xA064F064u},
                {4, 0xA0969632u, 0xA0969632u}, {5, 0xF0643296u, 0xF0643296u}, {6, 0xB4C86432u, 0xB4C86432u},
                {7, 0xA0FFFFFFu, 0xFF3232C8u}, {0, 0xA0FFFFFFu, 0xA06464C8u}, {8, 0xA0FFFFFFu, 0xA06464C8u},
                {-1, 0xA0FFFFFFu, 0xA06464C8u}};
    for (const auto& row : rows) {
        EXPECT_EQ(ElementSphereColour(row.element), row.sphere) << row.element;
        EXPECT_EQ(ElementHaloColour(row.element), row.halo) << row.element;
    }
}

TEST_F(black_hole_test, the_sphere_forms_from_the_bottom_up_and_its_glows_vanish_together)
{
    SpawnElementSphere(kHoleAt, 2, 5.0f);
    auto glows = LiveParticles(5);
    // The spawn also puts other particles into layer 5; the sphere's own glows are told apart by
    // their start width of exactly 1.
    std::erase_if(glows, [](const CBillboard* p) { return p->StartDesc.width != 1.0f; });
    ASSERT_EQ(glows.size(), 180u);
    double lastDelay = 0.0;
    for (const CBillboard* glow : glows) {
        // Delay and lifetime add up to 1.6 s for each glow, so a later one lives shorter: the last
        // starts after about 0.387 s and lasts about 1.213 s.
        EXPECT_NEAR(-glow->Elapsed + glow->Lifetime, 1.6, 1e-6) << "every glow ends 1.6 s after the call";
        lastDelay = std::max(lastDelay, -glow->Elapsed);
        EXPECT_EQ(glow->StartDesc.colour, 0xFF3232C8u);
    }
    // The delays are spread over 0.4 s in thirty steps counted from zero, so the last step lies
    // one thirtieth short of 0.4 s.
    EXPECT_NEAR(lastDelay, 0.4 * 29.0 / 30.0, 1e-6);
    const auto lowest = *std::min_element(glows.begin(), glows.end(), [](const CBillboard* a, const CBillboard* b) {
        return a->StartDesc.position.y < b->StartDesc.position.y;
    });
    EXPECT_EQ(lowest->Elapsed, 0.0) << "the bottom row shows first";
    EXPECT_EQ(played.size(), 2u) << "two sounds now, two after 0.4 s";
}

TEST_F(black_hole_test, the_halo_lays_sixty_glows_on_a_circle_about_the_point)
{
    SpawnElementHalo(kHoleAt, 7, 5.0f);
    auto glows = LiveParticles(5);
    std::erase_if(glows, [](const CBillboard* p) { return p->StartDesc.width != 1.0f; });
    ASSERT_EQ(glows.size(), 60u);
    for (const CBillboard* glow : glows) {
        const D3DXVECTOR3 v = glow->StartDesc.position - kHoleAt;
        EXPECT_NEAR(D3DXVec3Length(&v), 5.0f, 1e-4f);
        // With no offset in depth and a constant distance of 5, the glows can only lie on an
        // upright circle in the x-y plane.
        EXPECT_NEAR(v.z, 0.0f, 1e-4f) << "facing a camera that looks along z";
    }
}

}  // namespace
}  // namespace rothmel::test
