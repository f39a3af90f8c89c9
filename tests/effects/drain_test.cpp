/*
 * Follows drain streams from their launch to their target. A CDrain moves a head through space and
 * shows it by way of a CEffectBeam, which is a task of its own that holds the head's billboard as
 * a child. The beam can therefore outlast the drain and fade, and it can also vanish first, in
 * which case the drain has to make another. The last test checks the rising motes, which are plain
 * particles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

#include "effects/classes/drain.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using drain_test = element_effect_test;

const D3DXVECTOR3 kDrainFrom(0.0f, 0.0f, 30.0f);

TEST_F(drain_test, a_target_within_one_frame_step_is_reached_at_once_and_the_head_fades_over_the_trail_time)
{
    new efEffect::CDrain(kDrainFrom, kDrainFrom + D3DXVECTOR3(0.5f, 0.0f, 0.0f), 1.0f, efEffect::kDrainBlue, 1.0, 0.0);
    UpdateEffects(0.0);
    const auto beams = TasksOf<CEffectBeam>();
    ASSERT_EQ(beams.size(), 1u);
    ASSERT_EQ(beams[0]->Children.size(), 1u);
    // The beam owns the head, so this pointer stays usable after the drain has ended, as long as
    // the beam lives.
    CBillboard* head = beams[0]->Children[0].get();
    EXPECT_EQ(head->StartDesc.colour, 0x78283CFFu);
    UpdateEffects(1.0 / 60.0);
    EXPECT_TRUE(TasksOf<efEffect::CDrain>().empty());
    // The lifetime is cut to the present age plus the 0.3 s of the trail, so the fade starts from
    // now.
    EXPECT_DOUBLE_EQ(head->Lifetime, 1.0 / 60.0 + 0.3);
    EXPECT_EQ(head->Channels[kChannelAlpha].motion, AnimEnvelope1);
}

TEST_F(drain_test, a_drain_whose_beam_was_taken_away_starts_a_new_one_and_flies_on)
{
    auto* drain = new efEffect::CDrain(kDrainFrom, kDrainFrom + D3DXVECTOR3(40.0f, 0.0f, 0.0f), 1.0f, efEffect::kDrainPurple, 1.0, 0.0);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    ASSERT_NE(drain->Beam(), nullptr);
    delete drain->Beam();
    // The drain must notice that its beam is gone and give null, not the old pointer.
    EXPECT_EQ(drain->Beam(), nullptr);
    UpdateEffects(0.5);  // a long frame after the beam went away
    ASSERT_NE(drain->Beam(), nullptr);
    EXPECT_EQ(TasksOf<CEffectBeam>().size(), 1u);
    // The limit of 120 frames, two seconds, keeps a drain that never arrives from looping forever.
    for (int frame = 0; frame < 120 && !TasksOf<efEffect::CDrain>().empty(); ++frame) UpdateEffects(1.0 / 60.0);
    EXPECT_TRUE(TasksOf<efEffect::CDrain>().empty());
}

TEST_F(drain_test, every_stream_launches_upward_and_a_fast_one_has_turned_to_its_target_by_half_a_second)
{
    EffectRequest request;
    request.position = kDrainFrom;
    request.scale = 2.0f;
    request.angle = 1.0f;
    request.param1 = 300.0f;
    SpawnDrainFromRequest(request);
    const auto drains = TasksOf<efEffect::CDrain>();
    ASSERT_EQ(drains.size(), 6u);
    std::vector<double> delays;
    efEffect::CDrain* first = nullptr;
    for (efEffect::CDrain* drain : drains) {
        EXPECT_GT(drain->Launch.y, 0.8f);
        EXPECT_NEAR(D3DXVec3Length(&drain->Launch), 1.0f, 1e-5f);
        // The stream runs towards the position of the request: it starts 300 units away along x
        // and flies back.
        EXPECT_FLOAT_EQ(drain->Head.x, kDrainFrom.x + 300.0f);
        delays.push_back(-drain->Elapsed);
        if (drain->Elapsed == 0.0) first = drain;
    }
    // The streams may come in any order, so the delays are sorted first; they must then be 0, 0.1
    // and so on up to 0.5 s.
    std::sort(delays.begin(), delays.end());
    for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], 0.1 * static_cast<double>(i), 1e-12);
    ASSERT_NE(first, nullptr);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 30; ++frame) UpdateEffects(1.0 / 60.0);
    // From half a second on the head flies straight at the target.
    const D3DXVECTOR3 before = first->Head;
    UpdateEffects(1.0 / 60.0);
    const D3DXVECTOR3 moved = first->Head - before;
    D3DXVECTOR3 toTarget = kDrainFrom - before;
    D3DXVec3Normalize(&toTarget, &toTarget);
    // The movement is not normalised but is compared with a unit vector, so this checks the step
    // length too: one unit in a sixtieth of a second.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR((&moved.x)[axis], (&toTarget.x)[axis], 1e-3f) << axis;
}

TEST_F(drain_test, rising_motes_take_six_tenths_of_the_squared_alpha)
{
    // The expected values fit cutting off fractions twice: for 200, 200 * 200 / 255 is cut to 156,
    // and 0.6 * 156 = 93.6 is cut to 93. A single cut at the end would give 94.
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 3> cases = {{{0x00643296u, 0u}, {0xFF643296u, 153u}, {0xC8643296u, 93u}}};
    for (const auto& [colour, alpha] : cases) {
        ::ClearTasks();
        SpawnRisingMotes(kDrainFrom, colour, 4.0f, 5);
        const auto motes = LiveParticles(5);
        ASSERT_EQ(motes.size(), 120u);
        EXPECT_EQ(motes[0]->StartDesc.colour, (alpha << 24) | 0x643296u);
    }
    const auto motes = LiveParticles(5);
    double latest = 0.0;
    for (const CBillboard* mote : motes) latest = std::min(latest, mote->Elapsed);
    // The motes start 0.01 s apart, so the last of the 120 waits 1.19 s.
    EXPECT_NEAR(latest, -1.19, 1e-9);
}

}  // namespace
}  // namespace rothmel::test
