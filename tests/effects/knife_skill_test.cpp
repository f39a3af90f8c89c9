/*
 * Checks the knife effects: single blades, hits, slashes, series of cuts and the finisher. A blade
 * is a task that throws flash particles over time, while the spawners combine blades with rings,
 * flashes and sparks. Delays appear as negative Elapsed values, so the timing of a series can be
 * read straight after spawning, and only the blade and finisher tests run frames. Blades are found
 * through the task table and particles through render type 5, told apart by colour and lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "effects/classes/knife_skill.h"
#include "effects/spawners/effect_draws.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using knife_skill_test = element_effect_test;

const D3DXVECTOR3 kKnifeAt(0.0f, 0.0f, 30.0f);

TEST_F(knife_skill_test, a_blade_flashes_twice_in_a_long_first_frame_and_ends_with_its_third)
{
    auto* knife = new efEffect::CKnifeSkill(kKnifeAt, 12.0f, 0x78C86464u, -0.1f, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    // The flash count is read while the blade is still alive. After the third flash the task is
    // gone, so the later checks look at the table and the particles instead of this pointer.
    EXPECT_EQ(knife->Flashes, 2);
    const auto flashes = LiveParticles(5);
    ASSERT_EQ(flashes.size(), 2u);
    // A flash starts with a tenth of the blade's length as its height, 12 / 10 = 1.2, and its size
    // channel aims at the full 12.
    EXPECT_FLOAT_EQ(flashes[0]->StartDesc.height, 1.2f);
    EXPECT_FLOAT_EQ(flashes[0]->Channels[kChannelSize].a[0], 12.0f);
    EXPECT_FLOAT_EQ(flashes[0]->StartDesc.rotation, -0.1f);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<efEffect::CKnifeSkill>().empty());
    EXPECT_EQ(LiveCount(5), 3u);
}

struct knife_alpha_case_t {
    std::uint32_t colour;
    std::uint32_t rings;
    std::uint32_t flashes;
    std::uint32_t blade;
};

class knife_alpha_test : public element_effect_test, public ::testing::WithParamInterface<knife_alpha_case_t> {};

TEST_P(knife_alpha_test, a_knife_hit_splits_its_alpha_in_whole_halves_and_fifths)
{
    const knife_alpha_case_t c = GetParam();
    SpawnKnifeHit(kKnifeAt, c.colour, 4.0f);
    std::size_t rings = 0, flashes = 0;
    for (CBillboard* p : LiveParticles(5)) {
        // Only the colour bits are compared, because the alpha is what differs between the parts.
        if ((p->StartDesc.colour & 0x00FFFFFFu) != (c.colour & 0x00FFFFFFu)) continue;
        if (p->Lifetime == 0.4) {
            ++rings;
            EXPECT_EQ(p->StartDesc.colour >> 24, c.rings);
        } else if (p->Lifetime == 0.2) {
            ++flashes;
            EXPECT_EQ(p->StartDesc.colour >> 24, c.flashes);
        }
    }
    EXPECT_EQ(rings, 2u);
    EXPECT_EQ(flashes, 2u);
    const auto blades = TasksOf<efEffect::CKnifeSkill>();
    ASSERT_EQ(blades.size(), 1u);
    EXPECT_EQ(blades[0]->Colour >> 24, c.blade);
    EXPECT_FLOAT_EQ(blades[0]->Length, 24.0f);
}

// An alpha of 200 gives 100, 160 and 120: a half, four fifths and three fifths. An alpha of 7
// shows the rounding: the half is 3, and a fifth is cut to 1 before it is multiplied, giving 4 and
// 3. Multiplying first would give 5 and 4.
INSTANTIATE_TEST_SUITE_P(alphas, knife_alpha_test,
                         ::testing::Values(knife_alpha_case_t{0xC86464F0u, 100u, 160u, 120u},
                                           knife_alpha_case_t{0x076464F0u, 3u, 4u, 3u}));

TEST_F(knife_skill_test, cut_angles_wrap_negative_degrees_and_mirror)
{
    // Each row is degrees, mirror and expected degrees. A negative mirror flips the sign, then a
    // negative result gains 360: 45 mirrored is -45, so 315. A mirror of zero leaves the angle as
    // it is.
    const std::array<std::array<float, 3>, 4> cases = {{{-30.0f, -1.0f, 30.0f}, {-30.0f, 1.0f, 330.0f},
                                                         {45.0f, -1.0f, 315.0f}, {45.0f, 0.0f, 45.0f}}};
    for (const auto& [degrees, mirror, expected] : cases)
        EXPECT_NEAR(KnifeCutRadians(degrees, mirror), expected * 0.0174532924f, 1e-5f) << degrees << " " << mirror;
}

TEST_F(knife_skill_test, a_cross_slash_makes_two_full_slashes_at_one_angle)
{
    SpawnCrossSlash(kKnifeAt, 4.0f);
    const auto blades = TasksOf<efEffect::CKnifeSkill>();
    ASSERT_EQ(blades.size(), 2u);
    for (const efEffect::CKnifeSkill* blade : blades) {
        // This is a quarter turn plus 0.1 rad, negated, and both blades share it.
        EXPECT_FLOAT_EQ(blade->Rotation, -1.67079639f);
        EXPECT_FLOAT_EQ(blade->Length, 30.0f);
        EXPECT_EQ(blade->Colour, 0x78643296u);
    }
    // Each slash throws its own 32 sparks, starting within a fifth of a second.
    std::size_t sparks = 0;
    for (CBillboard* p : LiveParticles(5)) {
        if (p->StartDesc.colour != 0xC8643296u) continue;
        ++sparks;
        EXPECT_LE(p->Elapsed, 0.0);
        EXPECT_GT(p->Elapsed, -0.2);
    }
    EXPECT_EQ(sparks, 64u);
}

TEST_F(knife_skill_test, a_delayed_slash_waits_its_delay_everywhere_and_leaves_no_blade)
{
    SpawnKnifeSlashDelayed(kKnifeAt, 4.0f, 0.5);
    EXPECT_TRUE(TasksOf<efEffect::CKnifeSkill>().empty());
    // No colour filter here: every particle has to wait at least the 0.5 s, and the colour is
    // printed to show which one did not.
    for (CBillboard* p : LiveParticles(5)) EXPECT_LE(p->Elapsed, -0.5) << std::hex << p->StartDesc.colour;
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

using knife_cuts_test = element_effect_test;

std::vector<efEffect::CKnifeSkill*> KnifeBladesByDelay(std::vector<efEffect::CKnifeSkill*> blades)
{
    // Elapsed is minus the delay, so descending order puts the earliest blade first. Blades with
    // equal delays would come out in no fixed order.
    std::sort(blades.begin(), blades.end(), [](const auto* a, const auto* b) { return a->Elapsed > b->Elapsed; });
    return blades;
}

TEST_F(knife_cuts_test, knife_slashes_without_count_or_interval_cut_twice_a_fifth_apart_turning_a_quarter_each)
{
    // A count and an interval of zero select the defaults, two cuts 0.2 s apart.
    SpawnKnifeSlashes(kKnifeAt, 0, 4.0f, 0.0);
    auto blades = KnifeBladesByDelay(TasksOf<efEffect::CKnifeSkill>());
    ASSERT_EQ(blades.size(), 2u);
    EXPECT_DOUBLE_EQ(blades[1]->Elapsed, -0.2);
    EXPECT_FLOAT_EQ(blades[0]->Rotation, kEffectPi / 4.0f);
    EXPECT_FLOAT_EQ(blades[1]->Rotation, 3.0f * kEffectPi / 4.0f);
    EXPECT_EQ(blades[0]->Colour, 0x786464C8u);
    ::ClearTasks();
    SpawnKnifeSlashes(kKnifeAt, 5, 4.0f, 0.1);
    blades = KnifeBladesByDelay(TasksOf<efEffect::CKnifeSkill>());
    ASSERT_EQ(blades.size(), 5u);
    // The fifth cut is four quarter turns after the first: pi/4 + 2 pi, which is the first angle
    // again once whole turns are removed.
    EXPECT_NEAR(std::fmod(blades[4]->Rotation, kEffectTwoPi), blades[0]->Rotation, 1e-5f);
}

TEST_F(knife_cuts_test, knife_cuts_take_three_quarters_of_the_alpha_and_a_count_of_none_or_less_cuts_nothing)
{
    // A count of zero or less makes no blades, and a huge one is held at 48.
    const std::array<std::pair<int, std::size_t>, 4> counts = {{{0, 0u}, {-4, 0u}, {3, 3u}, {1000000, 48u}}};
    for (const auto& [count, blades] : counts) {
        ::ClearTasks();
        SpawnKnifeCuts(kKnifeAt, count, 4.0f, true, 0xA06464C8u, 0.05);
        EXPECT_EQ(TasksOf<efEffect::CKnifeSkill>().size(), blades) << count;
    }
    // The blades of the last case are still in the table, so this checks 48 of them. 0xA0 is 160,
    // and three quarters of it is 120, or 0x78.
    for (const efEffect::CKnifeSkill* blade : TasksOf<efEffect::CKnifeSkill>()) EXPECT_EQ(blade->Colour, 0x786464C8u);
}

TEST_F(knife_cuts_test, the_finisher_swirls_round_its_point_and_bursts_ahead_of_it_after_its_wait)
{
    NewKnifeSkill04(kKnifeAt, 4.0f, 1.5707964f);
    const auto finishers = TasksOf<efEffect::CKnifeSkill04>();
    ASSERT_EQ(finishers.size(), 1u);
    // The angle of pi/2 points along +x, and the finisher stands 0.8 of its size ahead: 0.8 x 4 =
    // 3.2.
    EXPECT_NEAR(finishers[0]->Position.x, kKnifeAt.x + 3.2f, 1e-5f);
    EXPECT_DOUBLE_EQ(finishers[0]->Elapsed, -0.15);
    EXPECT_EQ(LiveCount(5), 1u);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    EXPECT_EQ(TasksOf<efEffect::CKnifeSkill04>().size(), 1u);
    // The clock goes from -0.15 to -0.05 in the first 0.1 s and to 0.05 here, so the wait ends
    // within this frame and the task with it.
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CKnifeSkill04>().empty());
    float out[2];
    // The second value is 5 pi / 2, one full turn beyond the first, so x is 0.5 at time 0 and
    // again at 0.3.
    const float start[2] = {kEffectPi / 2.0f, 7.853981971740723f};
    const float radius[2] = {0.5f, 0.5f};
    AnimOrbit2(out, start, 0.0, 0.3, {EaseLinear, 0}, radius, nullptr);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    AnimOrbit2(out, start, 0.3, 0.3, {EaseLinear, 0}, radius, nullptr);
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
}

}  // namespace
}  // namespace rothmel::test
