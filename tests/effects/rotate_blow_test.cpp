/*
 * Checks the rotating blow, the skill hit and the machine gun hit through their tasks, models,
 * particles and bounds. The first two are made with new and driven by UpdateEffects. The machine
 * gun comes back unregistered, so the test owns it and, for each frame, must raise Elapsed itself
 * and then call Update.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/classes/machine_gun.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using rotate_blow_test = element_effect_test;

const D3DXVECTOR3 kBlowAt(0.0f, 0.0f, 30.0f);

// Without a manager the list is empty, and null slots are skipped, so callers can use the pointers
// unchecked.
std::vector<CBillboard*> rotate_blow_live_particles()
{
    std::vector<CBillboard*> out;
    if (const CVertexMgr* manager = VertexMgrFor(5))
        for (CBillboard* particle : manager->Particles())
            if (particle != nullptr) out.push_back(particle);
    return out;
}

// Wind discs are the white primitives. Alpha is masked off because it is not one fixed value: the
// next test accepts 100 to 149.
std::vector<CPrimitive*> BlowDiscs()
{
    std::vector<CPrimitive*> discs;
    for (CBillboard* p : rotate_blow_live_particles())
        if (auto* disc = dynamic_cast<CPrimitive*>(p); disc != nullptr && (disc->StartDesc.colour & 0x00FFFFFFu) == 0xFFFFFFu)
            discs.push_back(disc);
    return discs;
}

TEST_F(rotate_blow_test, the_first_real_frame_raises_two_wind_discs_from_the_start_of_the_climb)
{
    new efEffect::CRotateBlow(kBlowAt, 2.0f, 6.0f, true, 0.9);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);  // two tubes, two rings
    ASSERT_EQ(TasksOf<efEffect::CSmoke>().size(), 1u);
    EXPECT_DOUBLE_EQ(TasksOf<efEffect::CSmoke>()[0]->Elapsed, 0.2);
    UpdateEffects(0.0);
    EXPECT_TRUE(BlowDiscs().empty());
    UpdateEffects(0.05);
    const auto discs = BlowDiscs();
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_FLOAT_EQ(discs[0]->StartDesc.position.y, kBlowAt.y + 1.0f);
    const float w = discs[1]->Channels[kChannelSize].a[0];
    // The 0.05 frame raises discs for 0 and 0.025, each placed by its own moment and not by the
    // frame's end. With a target width of 3.6 the second has climbed 2 * 3.6 * 0.025 / 0.9 = 0.2.
    EXPECT_FLOAT_EQ(discs[1]->StartDesc.position.y, kBlowAt.y + 1.0f + 2.0f * w * static_cast<float>(0.025 / 0.9));
    EXPECT_GE(discs[0]->StartDesc.colour >> 24, 100u);
    EXPECT_LT(discs[0]->StartDesc.colour >> 24, 150u);
}

TEST_F(rotate_blow_test, sparks_spray_until_the_frame_that_starts_past_half_the_duration)
{
    new efEffect::CRotateBlow(kBlowAt, 2.0f, 6.0f, false, 0.9);
    const auto sparks = [] {
        std::size_t n = 0;
        for (CBillboard* p : rotate_blow_live_particles()) n += (p->StartDesc.colour & 0x00FFFFFFu) == 0xC84146u ? 1u : 0u;
        return n;
    };
    UpdateEffects(0.0);
    UpdateEffects(0.44);
    const std::size_t before = sparks();
    // One spark for each 0.01 s, even when a single long frame covers them: 0.44 s gives 44.
    EXPECT_EQ(before, 44u);
    UpdateEffects(0.02);  // starts at 0.44, still below 0.45: sprays
    EXPECT_EQ(sparks(), before + 2u);
    UpdateEffects(0.05);  // starts at 0.46
    EXPECT_EQ(sparks(), before + 2u);
    UpdateEffects(0.1);  // 0.61: past 0.6
    EXPECT_TRUE(TasksOf<efEffect::CRotateBlow>().empty());
}

// A duration of 0.9 is over once 0.6 has passed, and one of 0.3 is over at time 0; both fit an end
// 0.3 s ahead of the duration.
TEST_F(rotate_blow_test, a_short_blow_ends_in_its_first_update)
{
    new efEffect::CRotateBlow(kBlowAt, 2.0f, 6.0f, true, 0.3);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CRotateBlow>().empty());
}

TEST_F(rotate_blow_test, a_skill_hit_needs_a_size_of_two_and_a_half_for_its_facing_ring)
{
    for (const float size : {2.4f, 2.5f}) {
        ::ClearTasks();
        new efEffect::CSkillHit1(kBlowAt, size);
        // The constructor makes the facing ring, and 2.5 itself is large enough. The first update
        // then adds two models for either size and ends the task.
        EXPECT_EQ(TasksOf<CEffectModel>().size(), size >= 2.5f ? 1u : 0u) << size;
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CSkillHit1>().empty());
        EXPECT_EQ(TasksOf<CEffectModel>().size(), size >= 2.5f ? 3u : 2u) << size;
        EXPECT_EQ(LiveCount(5), 1u + 10u + 5u);
    }
}

TEST_F(rotate_blow_test, a_machine_gun_hit_area_starts_without_width_and_grows_to_its_length)
{
    EffectRequest request;
    request.position = kBlowAt;
    request.scale = 4.0f;
    request.angle = -1.0f;
    request.length = 20.0f;
    auto gun = std::unique_ptr<efEffect::CMachineGun>(SpawnMachineGunHit(request));
    EXPECT_FALSE(gun->Registered());
    std::vector<BoundsRect> rects;
    gun->CollectBounds(&rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].right - rects[0].left, 0.0f);
    // The height is there from the start and follows half the scale of 4: 0.6 * 2 = 1.2.
    EXPECT_FLOAT_EQ(rects[0].top - rects[0].bottom, 0.6f * 2.0f);
    for (int frame = 0; frame < 24; ++frame) {
        gun->Elapsed += 0.01;
        ASSERT_TRUE(gun->Update(0.01));
    }
    // Emptied so that rects[0] below is the new rectangle and not the one from the start.
    rects.clear();
    gun->CollectBounds(&rects);
    // The half nearest the point, on the left of it for a negative side.
    EXPECT_NEAR(rects[0].right, kBlowAt.x, 1e-4f);
    // After 0.24 s the width is 0.96 of the length, 19.2, which fits a full length at 0.25 s. The
    // next step, to 0.26, is past that, and Update returns false.
    EXPECT_NEAR(rects[0].right - rects[0].left, 0.96f * 20.0f, 1e-3f);
    gun->Elapsed += 0.02;
    EXPECT_FALSE(gun->Update(0.02));
}

TEST_F(rotate_blow_test, a_paused_group_freezes_the_machine_gun_beam_while_its_owner_ages_it)
{
    EffectRequest request;
    request.position = kBlowAt;
    request.scale = 4.0f;
    request.angle = 1.0f;
    request.length = 20.0f;
    auto gun = std::unique_ptr<efEffect::CMachineGun>(SpawnMachineGunHit(request));
    // With this mask the beam's group is paused, so the beam's Elapsed stays at 0 however often
    // the gun is updated.
    effectUpdateMask = static_cast<std::int32_t>(kUpdateScene);
    for (int frame = 0; frame < 10; ++frame) {
        gun->Elapsed += 0.02;
        gun->Update(0.02);
    }
    EXPECT_DOUBLE_EQ(gun->Beam->Elapsed, 0.0);
    std::vector<BoundsRect> rects;
    gun->CollectBounds(&rects);
    // At 0.2 s a running beam would be 0.8 of the length, 16 wide. A width of 0 shows that growth
    // follows the beam's clock, not the gun's.
    EXPECT_FLOAT_EQ(rects[0].right - rects[0].left, 0.0f);
    gun->Elapsed += 0.06;
    // The gun's own Elapsed, now 0.26, ends it, although the beam has not aged and the step passed
    // in is just 0.02.
    EXPECT_FALSE(gun->Update(0.02));
}

}  // namespace
}  // namespace rothmel::test
