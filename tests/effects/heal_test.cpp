/*
 * Checks the healing spiral, which emits pairs of particles from a wide circle at the foot up to a
 * point on its axis. A plain heal ends there; a cross heal bursts, restarts its clock and makes a
 * given number of sparkle pairs before it ends. A simple heal, owned by the caller, sparkles twice
 * and can go on raining after it has reported its end. Frame lengths are chosen so that a known
 * number of emissions falls into each frame, which makes exact particle counts possible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "effect_log_support.h"
#include "effects/classes/heal.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class heal_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t HealTimesPlayed(const std::u16string& name) const
    {
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& sound) {
            return sound.path.find(name) != std::u16string::npos;
        }));
    }
};

const D3DXVECTOR3 kHealFoot(2.0f, -1.0f, 30.0f);
constexpr float kHealSpread = 2.0f;

// Makes the kind that bursts; count is the number of sparkle pairs that follow the burst.
efEffect::CHeal* NewTestCrossHeal(std::int32_t count)
{
    return new efEffect::CHeal(kHealFoot, 0xC85050F0u, count, true, kHealSpread, 1.0f);
}

// Compares coordinates exactly. That works for the top of the spiral because emissions past it all
// stand at the same point.
std::size_t HealParticlesAt(const std::vector<CBillboard*>& particles, const D3DXVECTOR3& at)
{
    return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
        return p->StartDesc.position.x == at.x && p->StartDesc.position.y == at.y && p->StartDesc.position.z == at.z;
    }));
}

TEST_F(heal_test, a_frame_past_the_top_emits_its_due_pairs_on_the_axis_and_the_plain_spiral_ends_there)
{
    new efEffect::CHeal(kHealFoot, 0xC828C828u, 0, false, kHealSpread, 1.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(HealTimesPlayed(u"ef071"), 1u);
    UpdateEffects(0.61);  // emissions at 0 .. 0.58
    EXPECT_EQ(LiveCount(5), 60u);
    ASSERT_EQ(TasksOf<efEffect::CHeal>().size(), 1u);
    UpdateEffects(0.2);  // emissions at 0.61 .. 0.79; from 0.71 on the spiral stands at its top
    EXPECT_TRUE(TasksOf<efEffect::CHeal>().empty());
    const auto particles = LiveParticles(5);
    EXPECT_EQ(particles.size(), 80u);
    // The spiral rises five times the spread, here from -1 to 9, straight above the foot.
    const D3DXVECTOR3 top = kHealFoot + D3DXVECTOR3(0.0f, 5.0f * kHealSpread, 0.0f);
    EXPECT_EQ(HealParticlesAt(particles, top), 10u);
    // Plain glows keep the full colour and fade in and out.
    EXPECT_EQ(particles.front()->StartDesc.colour, 0xC828C828u);
    EXPECT_EQ(particles.front()->Channels[kChannelAlpha].motion, AnimEnvelope1);
}

// The radius at the start is three times the spread, so the pair lies 6 to each side of the foot's
// x of 2: at -4 and at 8.
TEST_F(heal_test, the_first_pair_starts_on_opposite_sides_of_the_full_radius)
{
    new efEffect::CHeal(kHealFoot, 0xC828C828u, 0, false, kHealSpread, 1.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.03);  // one emission, at 0
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_FLOAT_EQ(particles[0]->StartDesc.position.x, kHealFoot.x - 3.0f * kHealSpread);
    EXPECT_FLOAT_EQ(particles[1]->StartDesc.position.x, kHealFoot.x + 3.0f * kHealSpread);
    EXPECT_FLOAT_EQ(particles[0]->StartDesc.position.y, kHealFoot.y);
}

// The start colour has alpha 0 and the visible alpha comes from the channel. Its peak is a part of
// the colour's 200 in whole numbers: 128 * 200 / 255 is 100 and 254 * 200 / 255 is 199, so it lies
// between 100 and 199 of 255.
TEST_F(heal_test, cross_heal_particles_flicker_below_the_colour_alpha)
{
    NewTestCrossHeal(0);
    UpdateEffects(0.0);
    UpdateEffects(0.3);
    for (CBillboard* cross : LiveParticles(5)) {
        EXPECT_EQ(cross->StartDesc.colour, 0x005050F0u);
        const float peak = cross->Channels[kChannelAlpha].a[0];
        EXPECT_GE(peak, static_cast<float>(128 * 200 / 255) / 255.0f);
        EXPECT_LE(peak, static_cast<float>(254 * 200 / 255) / 255.0f);
        EXPECT_EQ(cross->Channels[kChannelPosition].motion, AnimDrift3);
    }
}

// After the burst the pairs come 0.05 s apart: none at 0.03 s, one at 0.06, two by 0.11 and the
// third at 0.16, which also ends the heal.
TEST_F(heal_test, a_cross_heal_bursts_then_makes_its_three_pairs_and_ends_with_the_third)
{
    efEffect::CHeal* heal = NewTestCrossHeal(3);
    UpdateEffects(0.0);
    UpdateEffects(0.61);
    const std::size_t spiral = LiveCount(5);
    EXPECT_EQ(HealTimesPlayed(u"ef108"), 0u);
    UpdateEffects(0.1);  // 0.71: five more spiral pairs, then the burst
    EXPECT_EQ(HealTimesPlayed(u"ef108"), 1u);
    EXPECT_EQ(LiveCount(5), spiral + 2u * 5u + 32u);
    // The clock restarts at the burst, and what the frame had left over is not carried into the
    // pair phase.
    EXPECT_EQ(heal->Elapsed, 0.0);
    const std::size_t burst = LiveCount(5);
    UpdateEffects(0.03);
    EXPECT_EQ(heal->PairsDone(), 0);
    UpdateEffects(0.03);  // 0.06
    EXPECT_EQ(heal->PairsDone(), 1);
    EXPECT_EQ(LiveCount(5), burst + 4u);  // two sparkles of a star and a halo each
    UpdateEffects(0.05);  // 0.11
    ASSERT_EQ(TasksOf<efEffect::CHeal>().size(), 1u);
    UpdateEffects(0.05);  // 0.16: the third pair
    EXPECT_TRUE(TasksOf<efEffect::CHeal>().empty());
    EXPECT_EQ(LiveCount(5), burst + 3u * 4u);
}

class heal_count_test : public heal_test, public ::testing::WithParamInterface<float> {};

// A request's second extra value below one sparkle pair (none, negative, not a number) ends the
// heal at its burst instead of leaving it waiting for pairs it never makes.
TEST_P(heal_count_test, a_cross_heal_without_pairs_ends_at_the_burst_without_its_sound)
{
    EffectRequest request;
    request.position = kHealFoot;
    request.param1 = GetParam();
    PlayCrossHeal(request);
    UpdateEffects(0.0);
    // Stops just before the burst, so the next 0.02 s holds one last spiral pair and the 32 burst
    // particles.
    UpdateEffects(0.69);
    ASSERT_EQ(TasksOf<efEffect::CHeal>().size(), 1u);
    const std::size_t before = LiveCount(5);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CHeal>().empty());
    EXPECT_EQ(LiveCount(5), before + 2u + 32u);
    EXPECT_EQ(HealTimesPlayed(u"ef071"), 1u);
    EXPECT_EQ(HealTimesPlayed(u"ef108"), 0u);
}

// The value becomes a whole number of pairs, so 0.9 also means none.
INSTANTIATE_TEST_SUITE_P(counts, heal_count_test,
                         ::testing::Values(0.0f, 0.9f, -2.0f, std::numeric_limits<float>::quiet_NaN()));

TEST_F(heal_test, switching_a_heal_off_ends_it_at_the_next_update_in_either_phase)
{
    // At 0.3 s the spiral is still running and at 0.8 s the burst is over. The 50 pairs take 2.5
    // s, so the heal cannot have ended by itself before it is switched off.
    for (const double runFor : {0.3, 0.8}) {
        ::ClearTasks();
        efEffect::CHeal* heal = NewTestCrossHeal(50);
        UpdateEffects(0.0);
        UpdateEffects(runFor);
        const std::size_t before = LiveCount(5);
        heal->SetActive(0);
        UpdateEffects(0.1);
        EXPECT_TRUE(TasksOf<efEffect::CHeal>().empty()) << runFor;
        EXPECT_EQ(LiveCount(5), before) << runFor;
    }
}

// An extra value of 0 stands for a spread of 1, giving a radius of 3; a value of 3 gives 9.
TEST_F(heal_test, a_request_heal_takes_its_spread_from_the_third_extra_value_else_one)
{
    for (const float third : {0.0f, 3.0f}) {
        ::ClearTasks();
        EffectRequest request;
        request.position = kHealFoot;
        request.param2 = third;
        PlayPlainHeal(request);
        UpdateEffects(0.0);
        UpdateEffects(0.03);
        const auto particles = LiveParticles(5);
        ASSERT_EQ(particles.size(), 2u);
        const float radius = 3.0f * (third == 0.0f ? 1.0f : third);
        EXPECT_FLOAT_EQ(particles[1]->StartDesc.position.x - kHealFoot.x, radius) << third;
    }
}

TEST_F(heal_test, a_simple_heal_sparkles_twice_reports_its_end_at_four_tenths_and_rains_while_updated)
{
    EffectRequest request;
    request.position = kHealFoot;
    // The heal comes back unregistered and the pointer remains its owner, so it can still be read
    // and updated after it has left the task list.
    auto heal = std::unique_ptr<efEffect::CSimpleHeal>(NewSimpleHeal(request));
    EXPECT_FALSE(heal->Registered());
    OwnedByTest(heal.get());
    UpdateEffects(0.0);
    // 0.0625 is exact in binary, so seven frames add up to 0.4375 without rounding: 43 whole steps
    // of 0.01 s.
    for (int frame = 0; frame < 7; ++frame) UpdateEffects(0.0625);  // 0.4375
    EXPECT_FALSE(heal->Registered());
    EXPECT_EQ(heal->PairsDone(), 2);
    // Takes away the two sparkle pairs of four particles each, which leaves the rain.
    const std::size_t crosses = LiveCount(5) - 2u * 4u;
    EXPECT_EQ(crosses, 43u);  // one each 0.01 s
    for (CBillboard* p : LiveParticles(5)) {
        if (p->Channels[kChannelPosition].motion == AnimLerp3) {
            EXPECT_EQ(p->StartDesc.colour, 0x005050F0u);
        }
    }
    // Its holder may keep it raining after that.
    heal->Elapsed += 0.05;
    // Outside the task list nothing advances the clock, so the line above does it. Update still
    // makes the five crosses due in 0.05 s while returning false, and no further sparkle pair.
    EXPECT_FALSE(heal->Update(0.05));
    EXPECT_EQ(LiveCount(5), crosses + 2u * 4u + 5u);
    EXPECT_EQ(heal->PairsDone(), 2);
    // From here on an update by hand adds nothing, so switching off is what stops the rain.
    heal->SetActive(0);
    heal->Elapsed += 0.05;
    heal->Update(0.05);
    EXPECT_EQ(LiveCount(5), crosses + 2u * 4u + 5u);
}

}  // namespace
}  // namespace rothmel::test
