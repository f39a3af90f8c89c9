/*
 * Checks when and where the sword, pillar and bolt effects spawn their parts, by stepping time and
 * then searching the live tasks for models, sprites and lightning. Parts are told apart by
 * lifetime, colour or starting point, since parents and children share one task table. Frame
 * lengths are chosen to fall between two ticks, so that a count does not hang on rounding. The
 * bolt test also sets the shared view direction by hand and has to replace it afterwards. The last
 * test needs no tasks and samples an easing curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/classes/sword_skill.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using sword_skill_test = element_effect_test;

const D3DXVECTOR3 kBladeAt(0.0f, 0.0f, 30.0f);

// Compares with ==, so the caller has to pass the very double the effect stores; a value rounded
// through float would match nothing.
std::size_t SwordCountLiving(const std::vector<CBillboard*>& particles, double lifetime)
{
    return static_cast<std::size_t>(
        std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) { return p->Lifetime == lifetime; }));
}

TEST_F(sword_skill_test, a_long_first_frame_makes_all_three_tube_sets_and_catches_up_the_sparks)
{
    auto* sword = new efEffect::CSwordSkill(kBladeAt, 10.0f, 15.0f, 0.0f, false);
    UpdateEffects(0.0);
    UpdateEffects(0.35);
    EXPECT_EQ(sword->TubeSets, 3u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
    const auto particles = LiveParticles(5);
    EXPECT_EQ(SwordCountLiving(particles, 0.4), 6u);
    // Taking away the six sprites of 0.4 s leaves the sparks: 0.35 / 0.02 = 17.5, so 17 whole
    // ticks.
    EXPECT_EQ(particles.size() - 6u, 17u);  // sparks every 0.02 s up to 0.35
    UpdateEffects(0.2);
    // At 0.55 s there is still no fourth set; three is the limit, however much time passes.
    EXPECT_EQ(sword->TubeSets, 3u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
    EXPECT_TRUE(TasksOf<CLightningVolt>().empty());
    UpdateEffects(0.05);  // 0.6
    EXPECT_TRUE(TasksOf<efEffect::CSwordSkill>().empty());
}

TEST_F(sword_skill_test, the_blade_lies_the_reach_ahead_along_the_yaw_and_its_sparks_rise)
{
    new efEffect::CSwordSkill(kBladeAt, 10.0f, 15.0f, 1.5707964f, false);
    UpdateEffects(0.0);
    UpdateEffects(0.11);
    const auto tubes = TasksOf<CEffectModel>();
    ASSERT_EQ(tubes.size(), 1u);
    // A yaw of a quarter turn swings the reach from +z to +x: sin gives 1 and cos nearly 0, so the
    // 10 units land on x and z stays put.
    EXPECT_NEAR(tubes[0]->Base.position.x, kBladeAt.x + 10.0f, 1e-4f);
    EXPECT_NEAR(tubes[0]->Base.position.z, kBladeAt.z, 1e-4f);
    EXPECT_EQ(tubes[0]->Base.colour0, 0x006464C8u);
    for (CBillboard* p : LiveParticles(5)) {
        if (p->StartDesc.colour != 0x646464C8u) continue;
        // Element 1 of the position channel is the y the spark travels to, compared here with the
        // y it starts from.
        EXPECT_GT(p->Channels[kChannelPosition].a[1], p->StartDesc.position.y);
    }
}

TEST_F(sword_skill_test, lightning_arcs_come_three_at_once_in_the_frame_that_passes_a_tenth)
{
    new efEffect::CSwordSkill(kBladeAt, 10.0f, 15.0f, 0.0f, true);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<CLightningVolt>().empty());
    UpdateEffects(0.1);
    const auto arcs = TasksOf<CLightningVolt>();
    ASSERT_EQ(arcs.size(), 3u);
    // The arc runs from 3 to 17 ahead of the root, which is 7 to either side of the reach of 10.
    EXPECT_FLOAT_EQ(arcs[0]->Start.z, kBladeAt.z + 3.0f);
    EXPECT_FLOAT_EQ(arcs[0]->End.z, kBladeAt.z + 17.0f);
    UpdateEffects(0.1);
    // 0.25 s is past the second tenth, yet no second trio has joined the first.
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), 3u);
}

TEST_F(sword_skill_test, a_delayed_yayoi_pillar_glows_through_its_wait_and_ends_with_the_ninth_ring)
{
    for (const double delay : {0.0, 0.5}) {
        ::ClearTasks();
        new efEffect::CYayoiSkill7(kBladeAt, 8.0f, false, delay);
        std::vector<CBillboard*> glows;
        for (CBillboard* p : LiveParticles(5))
            if (p->StartDesc.colour == 0xFFC86432u) glows.push_back(p);
        if (delay == 0.0) {
            EXPECT_TRUE(glows.empty());
        } else {
            ASSERT_EQ(glows.size(), 1u);
            // The 0.5 s wait is added to one second of glow. The alpha channel's 1/3 below is the
            // same wait as a share of the whole life, 0.5 / 1.5.
            EXPECT_DOUBLE_EQ(glows[0]->Lifetime, 1.5);
            EXPECT_FLOAT_EQ(glows[0]->Channels[kChannelAlpha].a[0], 1.0f / 3.0f);
            EXPECT_FALSE(glows[0]->DepthTest);
        }
        EXPECT_EQ(TasksOf<CLightningVolt>().size(), 4u);
        UpdateEffects(0.0);
        // The extra 1e-9 keeps the summed frames from stopping a rounding error short of a tenth.
        // Eight such frames leave the pillar alive and the ninth step ends it, with either delay.
        for (int frame = 0; frame < 8; ++frame) UpdateEffects(0.1 + 1e-9);
        ASSERT_EQ(TasksOf<efEffect::CYayoiSkill7>().size(), 1u) << delay;
        UpdateEffects(0.1);
        EXPECT_TRUE(TasksOf<efEffect::CYayoiSkill7>().empty()) << delay;
    }
}

TEST_F(sword_skill_test, the_blue_yayoi_pillar_takes_blue_glows_and_rings)
{
    new efEffect::CYayoiSkill7(kBladeAt, 8.0f, true, 0.0);
    std::size_t blueGlows = 0;
    for (CBillboard* p : LiveParticles(5)) blueGlows += p->StartDesc.colour == 0xA06464C8u ? 1u : 0u;
    EXPECT_EQ(blueGlows, 3u);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->Base.colour1, 0x786464C8u);
    EXPECT_FALSE(rings[0]->DepthTest);
}

TEST_F(sword_skill_test, houmeizan_bolts_stand_across_the_view_or_lie_flat_under_a_camera_looking_down)
{
    const std::array<D3DXVECTOR3, 2> views = {D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, -1.0f, 0.0f)};
    for (const D3DXVECTOR3& view : views) {
        ::ClearTasks();
        // Set before the effect is built and updated, because the thrown bolts are laid out
        // against this direction.
        EffectView::Instance().Direction = view;
        new efEffect::CHoumeizan(kBladeAt, 6.0f);
        UpdateEffects(0.0);
        const std::size_t pillarBolts = TasksOf<CLightningVolt>().size();
        EXPECT_EQ(pillarBolts, 4u);
        UpdateEffects(0.03);
        // 0.03 s passes one tick of 0.02 s, and a tick throws two bolts.
        EXPECT_EQ(TasksOf<CLightningVolt>().size(), pillarBolts + 2u);
        std::size_t thrown = 0;
        for (CLightningVolt* bolt : TasksOf<CLightningVolt>()) {
            // Thrown bolts start exactly at the centre, which separates them from the four pillar
            // bolts without any tag.
            if (bolt->Start != kBladeAt) continue;
            ++thrown;
            const D3DXVECTOR3 reach = bolt->End - kBladeAt;
            // A zero dot product means the bolt is at right angles to the view: upright across the
            // screen for a level view, flat on the ground for one looking down.
            EXPECT_NEAR(D3DXVec3Dot(&reach, &view), 0.0f, 1e-3f) << view.y;
            EXPECT_GE(D3DXVec3Length(&reach), 40.0f - 1e-3f);
        }
        EXPECT_EQ(thrown, 2u);
    }
    // The direction lives in a shared instance, so the hand-set downward view would otherwise
    // carry over into later tests.
    EffectView::Capture();
}

TEST_F(sword_skill_test, houmeizan_ends_with_its_twentieth_bolt_tick)
{
    auto* houmeizan = new efEffect::CHoumeizan(kBladeAt, 6.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.39);
    // 0.39 / 0.02 = 19.5, so 19 ticks; the next 0.02 s passes 0.40 s and with it the twentieth.
    EXPECT_EQ(houmeizan->Ticks, 19);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CHoumeizan>().empty());
}

TEST_F(sword_skill_test, rise_hold_fall_easing)
{
    // The curve climbs over the first 0.05, holds 1 until 0.7 and falls to 0 at 1. Halfway up is
    // 0.025 / 0.05 = 0.5 and halfway down is (1 - 0.85) / 0.3 = 0.5.
    const std::array<std::pair<double, float>, 7> cases = {
        {{0.0, 0.0f}, {0.025, 0.5f}, {0.05, 1.0f}, {0.4, 1.0f}, {0.7, 1.0f}, {0.85, 0.5f}, {1.0, 0.0f}}};
    for (const auto& [t, expected] : cases) EXPECT_NEAR(EaseRiseHoldFall(t), expected, 1e-6f) << t;
}

}  // namespace
}  // namespace rothmel::test
