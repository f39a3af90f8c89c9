/*
 * Checks the burst effect, the bolt strikes and one animator through the particles, tasks and
 * sounds they leave behind. A test spawns an effect, steps time with UpdateEffects or RunFrames
 * where needed, then picks particles by start colour, which is what tells flashes, balls and bolts
 * apart here. A particle's Elapsed is negative while it waits to start, so start delays can be
 * read without stepping through them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "effects/classes/reppa.h"
#include "effects/framework/animators.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/bolt_strikes.h"
#include "effect_log_support.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class reppa_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        // This override replaces the base fixture's SetUp, so the base version runs only because
        // it is called here.
        element_effect_test::SetUp();
    }
    // A negative lifetime matches particles of the colour whatever their life, while 0.0 is a real
    // filter that finds bolts with no flight time. Lifetimes are compared exactly, so pass the
    // same double the effect stored. The pointers are borrowed from the live particles, not owned
    // by the caller.
    static std::vector<CBillboard*> ReppaOfColour(std::uint32_t colour, double lifetime = -1.0)
    {
        std::vector<CBillboard*> out;
        for (CBillboard* p : LiveParticles(5))
            if (p->StartDesc.colour == colour && (lifetime < 0.0 || p->Lifetime == lifetime)) out.push_back(p);
        return out;
    }
};

const D3DXVECTOR3 kReppaAt(2.0f, 1.0f, 40.0f);
const D3DXVECTOR3 kBoltFrom(-10.0f, 5.0f, 40.0f);

TEST_F(reppa_test, the_burst_comes_once_after_the_delay_and_the_task_ends_with_it)
{
    new efEffect::CReppa(kReppaAt, 2.0f, 0.1);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    EXPECT_EQ(LiveCount(5), 0u);
    EXPECT_TRUE(played.empty());
    // Time now stands at 0.05 + 0.06 = 0.11, past the 0.1 delay, so this one update both bursts
    // and ends the task.
    UpdateEffects(0.06);
    EXPECT_TRUE(TasksOf<efEffect::CReppa>().empty());
    EXPECT_EQ(ReppaOfColour(0x50644BC8u).size(), 3u);
    EXPECT_EQ(ReppaOfColour(0x50FFFFFFu).size(), 2u);
    EXPECT_EQ(ReppaOfColour(0x64C86496u).size(), 3u);
    EXPECT_EQ(ReppaOfColour(0xC86464C8u).size(), 32u);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef933", u"ef044", u"ef703", u"sb020"}));
}

TEST_F(reppa_test, flash_waves_follow_one_another_and_balls_fly_outward_within_their_reach)
{
    const float scale = 3.0f;
    new efEffect::CReppa(kReppaAt, scale, 0.0);
    UpdateEffects(0.0);
    std::vector<double> waits;
    for (const CBillboard* ring : ReppaOfColour(0x50644BC8u)) waits.push_back(-ring->Elapsed);
    std::sort(waits.begin(), waits.end());
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_NEAR(waits[0], 0.0, 1e-9);
    EXPECT_NEAR(waits[1], 0.05, 1e-9);
    EXPECT_NEAR(waits[2], 0.10, 1e-9);
    for (const CBillboard* ball : ReppaOfColour(0xC86464C8u)) {
        const D3DXVECTOR3 from = ball->StartDesc.position - kReppaAt;
        const auto& a = ball->Channels[kChannelPosition].a;
        const D3DXVECTOR3 to = D3DXVECTOR3(a[0], a[1], a[2]) - kReppaAt;
        EXPECT_NEAR(D3DXVec3Length(&to), 1.8f * D3DXVec3Length(&from), 1e-3f);
        // A target is 1.8 times the start offset, so a reach of 0.72 * 3 = 2.16 means that no ball
        // starts farther out than 0.4 * 3 = 1.2.
        EXPECT_LE(D3DXVec3Length(&to), 0.72f * scale + 1e-4f);
        EXPECT_GE(ball->Elapsed, -0.2);
        EXPECT_LE(ball->Elapsed, 0.0);
        EXPECT_FALSE(ball->DepthTest);
        EXPECT_DOUBLE_EQ(ball->Lifetime, 0.4);
    }
}

struct reppa_bolt_case_t {
    const char* name;
    bool blue;
    bool sparks;
    std::uint32_t boltColour;
    std::uint32_t ringColour;  // 0 when no ring flashes come
};

// Sparks win over blue: both sparks rows expect the same bolt colour and no ring flashes.
TEST_F(reppa_test, the_strike_kind_chooses_the_bolt_and_ring_colours)
{
    const reppa_bolt_case_t cases[] = {
        {"pink", false, false, 0xC8C86496u, 0x64C86496u},
        {"blue", true, false, 0xC86464C8u, 0x645A5AE6u},
        {"sparks", false, true, 0xC8969632u, 0u},
        {"blue sparks", true, true, 0xC8969632u, 0u},
    };
    for (const reppa_bolt_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        ::ClearTasks();
        SpawnBoltStrike(kBoltFrom, kReppaAt, 2.0f, c.blue, c.sparks, 0.5);
        EXPECT_EQ(ReppaOfColour(c.boltColour, 0.5).size(), 1u);
        const auto rings = ReppaOfColour(c.ringColour, 0.3);
        EXPECT_EQ(rings.size(), c.ringColour == 0u ? 0u : 4u);
        // The rings already exist while the bolt flies, but wait at least its 0.5 s before they
        // show.
        for (const CBillboard* ring : rings) EXPECT_LE(ring->Elapsed, -0.5 + 1e-9);
    }
}

TEST_F(reppa_test, the_wind_bolt_arrives_at_the_target_when_the_strike_starts)
{
    SpawnBoltStrike(kBoltFrom, kReppaAt, 2.0f, true, false, 0.5);
    const auto bolts = ReppaOfColour(0xC86464C8u, 0.5);
    ASSERT_EQ(bolts.size(), 1u);
    CBillboard* bolt = bolts.front();
    EXPECT_EQ(bolt->StartDesc.position.x, kBoltFrom.x);
    EXPECT_FLOAT_EQ(bolt->StartDesc.rotation, 3.1415927f);
    // From pi to minus five pi is six pi, three full turns backwards.
    EXPECT_FLOAT_EQ(bolt->Channels[kChannelRotation].a[0], -15.707963f);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef907"}));
    UpdateEffects(0.0);
    RunFrames(0.25, 0.05);
    // Half of the 0.5 s flight has passed, so x lies midway between -10 and 2, at -4.
    EXPECT_NEAR(bolt->Position.x, (kReppaAt.x + kBoltFrom.x) / 2.0f, 0.05f);
    RunFrames(0.3, 0.05);
    // At 0.55 s the strike has landed, so its sounds must have joined ef907, the one played at
    // launch.
    const auto names = PlayedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), u"ef061"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"sb020"), names.end());
}

TEST_F(reppa_test, a_flight_time_of_zero_or_one_not_usable_strikes_at_once)
{
    for (const double t : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(t);
        ::ClearTasks();
        SpawnBoltStrike(kBoltFrom, kReppaAt, 2.0f, false, false, t);
        EXPECT_EQ(ReppaOfColour(0xC8C86496u, 0.0).size(), 1u);
        // Starts below 0 so that a strike without rings fails the check. A maximum of 0 means that
        // at least one ring has no wait.
        double earliest = -1.0;
        for (const CBillboard* ring : ReppaOfColour(0x64C86496u, 0.3)) earliest = std::max(earliest, ring->Elapsed);
        EXPECT_EQ(earliest, 0.0);
        EXPECT_TRUE(TasksOf<efEffect::CSoundEffect>().empty()) << "the strike's sounds play at once";
    }
}

TEST_F(reppa_test, the_blue_strike_takes_5_for_a_scale_of_0_and_any_other_scale_as_given)
{
    for (const auto& [given, used] : {std::pair{0.0f, 5.0f}, {2.0f, 2.0f}, {-1.0f, -1.0f}}) {
        SCOPED_TRACE(given);
        ::ClearTasks();
        SpawnBlueBoltStrike(kBoltFrom, kReppaAt, given, false, 0.2);
        std::vector<float> sizes;
        for (const CBillboard* ring : ReppaOfColour(0x645A5AE6u, 0.3)) sizes.push_back(ring->Channels[kChannelSize].a[0]);
        std::sort(sizes.begin(), sizes.end());
        ASSERT_EQ(sizes.size(), 4u);
        // A negative scale reverses the order: -1 gives -1.5 and -2.8, so min and max pick which
        // size sorts first. A scale of 0 becomes 5 and gives 7.5 and 14.
        EXPECT_FLOAT_EQ(sizes.front(), std::min(1.5f * used, 2.8f * used));
        EXPECT_FLOAT_EQ(sizes.back(), std::max(1.5f * used, 2.8f * used));
    }
}

// With a life of 1 s, a share of 0.5 puts the arrival at 0.5 s, so at 0.25 s the first value is
// halfway: 1 + 4 * 0.5 = 3. Shares of 0 and -1 expect the target outright.
TEST_F(reppa_test, lerp_early_reaches_its_target_at_the_given_share_of_the_life_and_holds_it)
{
    const float start[2] = {1.0f, 2.0f};
    const float target[2] = {5.0f, 10.0f};
    const struct {
        float share;
        double elapsed;
        float expected0;
    } cases[] = {
        {1.0f, 0.5, 3.0f}, {1.0f, 1.0, 5.0f}, {1.0f, 1.5, 5.0f}, {0.5f, 0.25, 3.0f}, {0.5f, 0.5, 5.0f},
        {0.5f, 0.9, 5.0f}, {0.0f, 0.0, 5.0f}, {-1.0f, 0.3, 5.0f},
    };
    for (const auto& c : cases) {
        const float b[1] = {c.share};
        float out[2] = {};
        EXPECT_TRUE(AnimLerp2Early(out, start, c.elapsed, 1.0, channel_easing_t{EaseLinear, 0}, target, b));
        EXPECT_FLOAT_EQ(out[0], c.expected0) << c.share << " at " << c.elapsed;
        // Both values must cover the same fraction: 3 is (3 - 1) / 4 = 0.5 of the way, so the
        // second value is 2 + 8 * 0.5 = 6.
        EXPECT_FLOAT_EQ(out[1], start[1] + (target[1] - start[1]) * (c.expected0 - 1.0f) / 4.0f);
    }
}

}  // namespace
}  // namespace rothmel::test
