/*
 * Spawns enchant streaks, the star flash and the element gather, and drives the enchant task
 * through time, then reads the live particles back. A spawner's result can be inspected straight
 * after the call, while the task needs UpdateEffects to stream its streaks. The colour cycle keeps
 * its place between spawns, so its test works from the first colour it sees. A negative Elapsed
 * means a particle is still waiting to start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

// LastStreakColour takes the back of the live list for render type 5, so a streak must be alive
// when it is called; back() on an empty vector is undefined.
class enchant_test : public element_effect_test {
protected:
    // The colour of the streak made last.
    static std::uint32_t LastStreakColour() { return LiveParticles(5).back()->StartDesc.colour; }
};

const D3DXVECTOR3 kEnchantAt(0.0f, 0.0f, 30.0f);
// The order matters as well as the values, because the cycle test steps through this array modulo
// seven. The entries carry no alpha.
constexpr std::array<std::uint32_t, 7> kEnchantCycle = {0xC83232u, 0xC86432u, 0x969632u, 0x32C832u,
                                                         0x5FBEFFu, 0x3232C8u, 0x643296u};

// Alpha is masked off before the search, so a streak matches whatever its opacity. A colour
// outside the cycle gives 7, the array's size, which the caller must rule out before using the
// index.
std::size_t EnchantCycleIndex(std::uint32_t colour)
{
    const auto* found = std::find(kEnchantCycle.begin(), kEnchantCycle.end(), colour & 0x00FFFFFFu);
    return static_cast<std::size_t>(found - kEnchantCycle.begin());
}

TEST_F(enchant_test, colourless_streaks_walk_the_seven_colours_and_coloured_ones_leave_the_cycle_alone)
{
    // The black colour asks for a colour from the cycle, and its alpha 0x64 must survive the
    // replacement.
    SpawnEnchantStreak(kEnchantAt, 0x64000000u, 5.0f, 1.0f);
    const std::size_t first = EnchantCycleIndex(LastStreakColour());
    ASSERT_LT(first, kEnchantCycle.size());
    EXPECT_EQ(LastStreakColour() >> 24, 0x64u);
    // Eight steps go once round the seven colours and one further. From first = 5, step 2 gives (5
    // + 2) % 7 = 0, so the wrap is covered wherever the cycle starts.
    for (std::size_t step = 1; step <= 8; ++step) {
        // A coloured streak goes between two colourless ones. If it advanced the cycle, the next
        // expected colour would be one place off.
        SpawnEnchantStreak(kEnchantAt, 0x2A00C832u, 5.0f, 1.0f);
        EXPECT_EQ(LastStreakColour(), 0x2A00C832u);
        SpawnEnchantStreak(kEnchantAt, 0x64000000u, 5.0f, 1.0f);
        EXPECT_EQ(LastStreakColour(), 0x64000000u | kEnchantCycle[(first + step) % kEnchantCycle.size()]) << step;
    }
}

TEST_F(enchant_test, a_streak_rises_outward_standing_along_its_flight)
{
    SpawnEnchantStreak(kEnchantAt, 0xFF808080u, 5.0f, 2.0f);
    const auto streaks = LiveParticles(5);
    ASSERT_EQ(streaks.size(), 1u);
    auto* streak = dynamic_cast<CPrimitive*>(streaks.front());
    ASSERT_NE(streak, nullptr);
    const auto& target = streak->Channels[kChannelPosition].a;
    const D3DXVECTOR3 from = streak->StartDesc.position;
    EXPECT_GT(target[1], from.y);
    // Distance is measured in the x-z plane only, so the rise checked above cannot count as
    // outward movement.
    const float outFrom = std::hypot(from.x - kEnchantAt.x, from.z - kEnchantAt.z);
    const float outTo = std::hypot(target[0] - kEnchantAt.x, target[2] - kEnchantAt.z);
    EXPECT_GT(outTo, outFrom);
    EXPECT_EQ(streak->OrientMode, kOrientTurnTowards);
    EXPECT_TRUE(streak->FaceCamera);
    EXPECT_NEAR(D3DXVec3Length(&streak->Orientation), 1.0f, 1e-5f);
    EXPECT_EQ(streak->Lifetime, 0.4);
    EXPECT_FLOAT_EQ(streak->StartDesc.height, 2.5f * streak->StartDesc.width);
}

TEST_F(enchant_test, an_enchant_stays_unregistered_streams_a_streak_every_twentieth_and_never_ends)
{
    EffectRequest request;
    request.position = kEnchantAt;
    request.scale = 2.0f;
    request.param2 = 3.0f;
    auto enchant = std::unique_ptr<efEffect::CEffectEnchant>(NewEnchantFromRequest(request));
    EXPECT_FALSE(enchant->Registered());
    EXPECT_EQ(enchant->Layer, 5);
    // The unique_ptr keeps ownership while the task is registered for updates.
    OwnedByTest(enchant.get());
    UpdateEffects(0.0);
    // At twenty streaks a second one falls due each 0.05 s, so 0.125 s covers those at 0.05 and
    // 0.10.
    UpdateEffects(0.125);
    EXPECT_EQ(LiveCount(5), 2u);
    for (int frame = 0; frame < 40; ++frame) UpdateEffects(0.125);
    EXPECT_TRUE(enchant->Registered());
    // Streaks live 0.4 s: a steady stream of about eight.
    EXPECT_GE(LiveCount(5), 6u);
    // The margin of two either side of eight allows for streaks that start and end in groups on
    // 0.125 s frames.
    EXPECT_LE(LiveCount(5), 10u);
    // Unregistering comes before the unique_ptr deletes the object at the end of the scope, so the
    // task table keeps no pointer to it.
    enchant->UnregisterTask();
}

TEST_F(enchant_test, the_swell_rises_holds_and_fades)
{
    // The rise is steeper at its start: 0.0375 is a quarter of the way to 0.15 but already gives
    // 0.5. The fade runs from 1 at 0.6 to 0 at 1.0 and passes 0.5 halfway, at 0.8.
    const std::array<std::pair<double, float>, 6> cases = {
        {{0.0, 0.0f}, {0.0375, 0.5f}, {0.15, 1.0f}, {0.4, 1.0f}, {0.6, 1.0f}, {1.0, 0.0f}}};
    for (const auto& [t, expected] : cases) EXPECT_NEAR(EaseSwellHoldFade(t), expected, 1e-6f) << t;
    EXPECT_NEAR(EaseSwellHoldFade(0.8), 0.5f, 1e-6f);
}

TEST_F(enchant_test, a_star_flash_makes_five_pieces_over_everything_with_a_late_white_ring)
{
    SpawnStarFlash(kEnchantAt, 0xC9FF4646u, 4.0f);
    EXPECT_TRUE(RecentlyPlayed(u"ef906"));
    const auto pieces = LiveParticles(5);
    ASSERT_EQ(pieces.size(), 5u);
    for (CBillboard* piece : pieces) {
        EXPECT_FALSE(piece->DepthTest);
        EXPECT_EQ(piece->Channels[kChannelSize].ease.function, EaseSwellHoldFade);
    }
    EXPECT_EQ(pieces[0]->StartDesc.colour, 0xC9FF4646u);
    // The size target is 1.2 times the requested 4.
    EXPECT_FLOAT_EQ(pieces[0]->Channels[kChannelSize].a[0], 4.8f);
    EXPECT_FLOAT_EQ(pieces[2]->StartDesc.rotation, -kEffectPi / 4.0f);
    // This piece has a third of the requested alpha: 0xC9 is 201, and 201 / 3 = 67 = 0x43. The
    // white ring below ignores the requested colour altogether.
    EXPECT_EQ(pieces[3]->StartDesc.colour, 0x43FF4646u);
    EXPECT_EQ(pieces[4]->StartDesc.colour, 0x64FFFFFFu);
    EXPECT_DOUBLE_EQ(pieces[4]->Elapsed, -0.05);
    EXPECT_EQ(pieces[4]->Lifetime, 0.9);
}

TEST_F(enchant_test, an_element_gather_colours_its_rings_by_element_and_white_outside_the_six)
{
    // Elements 0 and 9 lie just outside and well outside the coloured range and share the white
    // fallback, while 3 and 5 have colours and alphas of their own.
    const std::array<std::pair<std::int32_t, std::uint32_t>, 4> cases = {
        {{0, 0xC8FFFFFFu}, {9, 0xC8FFFFFFu}, {3, 0x5064FA14u}, {5, 0x78643296u}}};
    for (const auto& [element, colour] : cases) {
        ::ClearTasks();
        // Without this the sound count would add up over the cases and the check for two would
        // fail on the second.
        played.clear();
        SpawnElementGather(kEnchantAt, element);
        const auto rings = LiveParticles(5);
        ASSERT_EQ(rings.size(), 6u);
        for (CBillboard* ring : rings) EXPECT_EQ(ring->StartDesc.colour, colour) << element;
        // Two of the six rings hold back 0.12 s; the lambda picks them out by their exact start
        // age.
        EXPECT_EQ(std::count_if(rings.begin(), rings.end(), [](const CBillboard* r) { return r->Elapsed == -0.12; }), 2);
        EXPECT_EQ(TasksOf<efEffect::CConcentrate>().size(), 3u);
        ASSERT_EQ(played.size(), 2u);
    }
}

}  // namespace
}  // namespace rothmel::test
