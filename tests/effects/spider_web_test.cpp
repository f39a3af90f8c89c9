/*
 * Tests the web trap, ground fire, geyser and bubble by stepping their tasks, and reads the web's
 * blend modes from the recorded device log. The trap keeps three particles of its own in addition
 * to the flash it puts on layer 5, and it updates, fades and draws them itself. Ground fires are
 * held by the test in a unique_ptr, so they can still be read after leaving the task list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "effects/classes/spider_web.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using spider_web_test = element_effect_test;

const D3DXVECTOR3 kWebAt(0.0f, -10.0f, 30.0f);

TEST_F(spider_web_test, a_web_trap_switched_on_stays_and_keeps_its_own_particles_running)
{
    auto* web = new efEffect::CSetTrap(kWebAt, 8.0f);
    ASSERT_EQ(web->Particles.size(), 3u);
    EXPECT_EQ(web->Particles[0]->RenderType, 6);
    // The trap's own three particles are not among these two, so they do not live on the shared
    // layer.
    EXPECT_EQ(LiveCount(5), 2u);  // the late flash of the web
    web->SetActive(1);
    UpdateEffects(0.0);
    // Twelve frames of 0.25 s make exactly 3 s, since 0.25 has an exact binary form. The unchanged
    // colour afterwards shows that an active web does not fade.
    for (int frame = 0; frame < 12; ++frame) UpdateEffects(0.25);
    ASSERT_EQ(TasksOf<efEffect::CSetTrap>().size(), 1u);
    EXPECT_DOUBLE_EQ(web->Particles[1]->Elapsed, 3.0);
    EXPECT_EQ(web->Particles[1]->Color, 0xC86464C8u);
}

TEST_F(spider_web_test, a_web_fades_only_while_its_group_runs_and_ends_with_the_fade)
{
    auto* web = new efEffect::CSetTrap(kWebAt, 8.0f);
    UpdateEffects(0.0);
    web->SetActive(0);
    // Leaves only the scene group running, which does not include the web. The 2.5 s that follow
    // must not count towards the fade.
    effectUpdateMask = static_cast<std::int32_t>(kUpdateScene);
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(0.25);
    ASSERT_EQ(TasksOf<efEffect::CSetTrap>().size(), 1u);
    EXPECT_EQ(web->Particles[0]->Color >> 24, 0x64u);
    EXPECT_EQ(web->Particles[1]->Color >> 24, 0xC8u);
    effectUpdateMask = -1;
    // The fade lasts 0.5 s, so one frame halves the alphas: 0x64 becomes 0x32 and 0xC8 becomes
    // 0x64. The next frame completes it and the trap ends.
    UpdateEffects(0.25);
    EXPECT_EQ(web->Particles[0]->Color, 0x32FFFFFFu);
    EXPECT_EQ(web->Particles[2]->StartDesc.colour, 0x646464C8u);
    UpdateEffects(0.25);
    EXPECT_TRUE(TasksOf<efEffect::CSetTrap>().empty());
}

TEST_F(spider_web_test, a_web_trap_draws_its_dark_disc_subtractively_and_leaves_the_blend_states_as_found)
{
    auto* web = new efEffect::CSetTrap(kWebAt, 8.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    // Sets known blend states before drawing, so the check at the end can tell whether Draw put
    // them back.
    device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    log().Clear();
    web->Draw();
    ASSERT_EQ(log().draws.size(), 3u);
    // ZERO with INVSRCCOLOR multiplies the background by one minus the source colour, which
    // darkens it. The two draws after the disc go back to additive blending.
    EXPECT_EQ(log().draws[0].render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_ZERO));
    EXPECT_EQ(log().draws[0].render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_INVSRCCOLOR));
    EXPECT_EQ(log().draws[1].render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(log().draws[1].render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(log().draws[0].world.m[i][j], i == j ? 1.0f : 0.0f);
    DWORD source = 0, destination = 0;
    device()->GetRenderState(D3DRS_SRCBLEND, &source);
    device()->GetRenderState(D3DRS_DESTBLEND, &destination);
    EXPECT_EQ(source, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(destination, static_cast<DWORD>(D3DBLEND_ONE));
}

TEST_F(spider_web_test, a_long_ground_fire_frame_catches_up_its_puffs_until_its_colour_goes_out)
{
    auto fire = std::unique_ptr<efEffect::CGroundFire>(OwnedByTest(new efEffect::CGroundFire(kWebAt, 3.0f, 5.0f, 0xC8C86432u, true)));
    UpdateEffects(0.0);
    UpdateEffects(0.31);  // five ticks of 0.06 s
    EXPECT_EQ(LiveCount(5), 5u);
    // Zero alpha puts the fire out whatever the other colour bits hold. It unregisters itself at
    // the next update, and the object survives because the test owns it.
    fire->SetColor(0x00FFFFFFu);
    UpdateEffects(0.01);
    EXPECT_FALSE(fire->Registered());
}

TEST_F(spider_web_test, a_thick_ground_fire_is_handed_over_fully_developed)
{
    auto fire = std::unique_ptr<efEffect::CGroundFire>(NewGroundFire(kWebAt, 3.0f, 5.0f, 0xC8646464u, false));
    // NewGroundFire returns the fire unregistered with its advance ageing already used up, so it
    // is not aged a second time.
    EXPECT_FALSE(fire->Registered());
    EXPECT_EQ(fire->PreAge, 0.0);
    const auto puffs = LiveParticles(2);
    // Three seconds at one puff per 0.06 s give 50, and rounding may cost one.
    ASSERT_GE(puffs.size(), 49u);
    ASSERT_LE(puffs.size(), 50u);
    // Each puff is as old as it would be had the fire burnt for three seconds.
    double oldest = 0.0;
    for (CBillboard* puff : puffs) {
        EXPECT_GT(puff->Elapsed, 0.0);
        EXPECT_LE(puff->Elapsed, 3.0);
        oldest = std::max(oldest, puff->Elapsed);
    }
    EXPECT_GT(oldest, 2.9);
}

TEST_F(spider_web_test, a_spider_web_flash_lays_the_web_and_six_echoes_a_tenth_apart)
{
    PlaySpiderWeb(kWebAt, 8.0f);
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), 8u);
    std::size_t echoes = 0;
    for (CBillboard* p : particles) {
        // The other two of the eight particles belong to the web itself and have a different
        // colour.
        if (p->StartDesc.colour != 0x646464C8u) continue;
        ++echoes;
        EXPECT_FLOAT_EQ(p->Channels[kChannelSize].a[0], 12.0f);
    }
    EXPECT_EQ(echoes, 6u);
    EXPECT_EQ(played.size(), 4u);
}

TEST_F(spider_web_test, a_geyser_streams_for_its_duration_within_a_few_dozen_streaks)
{
    // Pairs of duration and expected streaks. Zero and negative durations give none, and a huge
    // one is capped at 40. The 20 further particles do not depend on the duration.
    const std::array<std::pair<double, std::size_t>, 4> cases = {
        {{0.55, 5u}, {0.0, 0u}, {-3.0, 0u}, {1.0e9, 40u}}};
    for (const auto& [duration, streaks] : cases) {
        ::ClearTasks();
        SpawnWaterGeyser(kWebAt, 4.0f, duration);
        EXPECT_EQ(LiveCount(5), streaks + 20u) << duration;
    }
}

TEST_F(spider_web_test, a_bubble_rises_four_sizes_swaying_to_one_side)
{
    SpawnBubble(kWebAt, 2.0f);
    const auto bubbles = LiveParticles(5);
    ASSERT_EQ(bubbles.size(), 1u);
    const MotionChannel& rise = bubbles[0]->Channels[kChannelPosition];
    EXPECT_EQ(rise.motion, AnimSwayLerp3);
    EXPECT_FLOAT_EQ(rise.a[1], kWebAt.y + 8.0f);
    // The sway is between 0.6 and 1.0 times the size of 2 and can go to either side, hence the
    // absolute value.
    EXPECT_GE(std::fabs(rise.b[0]), 1.2f);
    EXPECT_LE(std::fabs(rise.b[0]), 2.0f);
    float out[3];
    const float start[3] = {0.0f, 0.0f, 0.0f};
    const float a[3] = {0.0f, 8.0f, 0.0f};
    const float b[3] = {1.0f, 0.0f, 0.0f};
    // Halfway through, the height is half of 8, while the sideways offset is -0.6 times b.
    AnimSwayLerp3(out, start, 0.5, 1.0, rise.ease, a, b);
    EXPECT_FLOAT_EQ(out[1], 4.0f);
    EXPECT_NEAR(out[0], 0.6f * -1.0f, 1e-5f);
    // The curve is the square root of t / 0.15 and stays at 1 from there on: 0.0375 / 0.15 is
    // 0.25, whose root is 0.5.
    EXPECT_FLOAT_EQ(EaseSqrtRise15(0.0375), 0.5f);
    EXPECT_FLOAT_EQ(EaseSqrtRise15(0.5), 1.0f);
}

}  // namespace
}  // namespace rothmel::test
