/*
 * Checks fires that shed drops, flames and smoke over time, and a fire that moves from one point
 * to another. Drops come at a fixed interval up to a given count, and a long frame has to make up
 * the ones it owes without exceeding that count. The tests step the clock with long or short
 * frames and then count drops by colour and flames by model task.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/classes/molotov.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class molotov_test : public element_effect_test {
protected:
    static std::size_t FireDrops();
};

const D3DXVECTOR3 kFireAt(0.0f, 0.0f, 30.0f);

// Drops are the only particles in the drop colour.
std::size_t molotov_test::FireDrops()
{
    std::size_t n = 0;
    for (const CBillboard* p : LiveParticles(5)) n += p->StartDesc.colour == 0xC83232C8u ? 1u : 0u;
    return n;
}

TEST_F(molotov_test, a_fire_drops_its_count_makes_two_flames_and_ends_at_half_a_second)
{
    // Thirteen drops 0.035 s apart are due within 0.455 s, before the fire ends. The 1 s frame
    // spans 28 intervals, so it is the count that stops the drops.
    new efEffect::CFire(kFireAt, 0.45f, 9.0f, 13, 0xA06464C8u, 0xC83232C8u, false, 0.035, 1.4, 3.0f, 3.0f);
    UpdateEffects(0.0);
    UpdateEffects(1.0);  // one long frame: every due drop and flame, never more than their counts
    const auto fires = TasksOf<efEffect::CFire>();
    EXPECT_TRUE(fires.empty());
    EXPECT_EQ(FireDrops(), 13u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 2u);
}

TEST_F(molotov_test, a_molotov_makes_three_overlay_flames_and_lives_to_eight_tenths)
{
    new efEffect::CMolotov(kFireAt, 0.4f, 6.0f, 12, 0x786464C8u, 0xC83232C8u, 0.04, 1.2, 2.0f, 1.8f);
    UpdateEffects(0.0);
    // 0.6 s leaves the molotov alive with its flames made; the 0.22 s below reach 0.82 s, past its
    // end at 0.8.
    RunFrames(0.6, 0.02);
    const auto flames = TasksOf<CEffectModel>();
    ASSERT_EQ(flames.size(), 3u);
    for (const CEffectModel* flame : flames) EXPECT_FALSE(flame->DepthTest);
    EXPECT_EQ(TasksOf<efEffect::CMolotov>().size(), 1u);
    RunFrames(0.22, 0.02);
    EXPECT_TRUE(TasksOf<efEffect::CMolotov>().empty());
}

TEST_F(molotov_test, without_interval_or_flame_size_a_fire_only_smokes)
{
    // An interval of zero must switch the drops off: a loop that caught up in steps of zero would
    // never finish. A flame size of zero likewise gives no flame.
    new efEffect::CFire(kFireAt, 0.45f, 9.0f, 13, 0xA06464C8u, 0xC83232C8u, true, 0.0, 1.4, 3.0f, 0.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.3);
    EXPECT_EQ(FireDrops(), 0u);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    EXPECT_EQ(LiveCount(3), 30u);  // the low layer's puffs, one every 0.01 s
}

TEST_F(molotov_test, drops_without_a_bounce_stay_at_the_fire)
{
    new efEffect::CFire(kFireAt, 0.45f, 0.0f, 5, 0xA06464C8u, 0xC83232C8u, false, 0.035, 1.4, 3.0f, 0.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    ASSERT_EQ(FireDrops(), 5u);
    for (const CBillboard* p : LiveParticles(5)) {
        // Layer 5 also holds other particles of the fire, whose targets aren't checked here.
        if (p->StartDesc.colour != 0xC83232C8u) continue;
        EXPECT_FLOAT_EQ(p->Channels[kChannelPosition].a[0], 0.0f);
        EXPECT_FLOAT_EQ(p->Channels[kChannelPosition].a[1], 0.0f);
    }
}

TEST_F(molotov_test, a_moving_fire_arrives_with_its_last_billow_and_ends)
{
    new efEffect::CMoveFire(kFireAt, kFireAt + D3DXVECTOR3(10.0f, 0.0f, 0.0f), 0xA0C85032u, 0.1, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.02);
    EXPECT_EQ(played.size(), 2u);
    // Billows lie 0.15 of the way apart, so the one after 0.95 is due at 1.1. At 0.11 s the fire
    // has outlasted its 0.1 s duration, yet it stays until that billow falls due.
    UpdateEffects(0.09);  // four billows, the last at u 0.95 (counted from the frame's start)
    EXPECT_EQ(TasksOf<efEffect::CMoveFire>().size(), 1u);
    UpdateEffects(0.03);  // the next one at u 1.1, past the end, ends it
    EXPECT_TRUE(TasksOf<efEffect::CMoveFire>().empty());
}

TEST_F(molotov_test, a_moving_fire_without_a_usable_duration_ends_at_once_showing_nothing)
{
    // With an infinite duration the share travelled would stay 0 at every moment and the fire
    // would never arrive.
    for (const double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        new efEffect::CMoveFire(kFireAt, kFireAt + D3DXVECTOR3(10.0f, 0.0f, 0.0f), 0xA0C85032u, duration, 2.0f);
        UpdateEffects(0.0);
        UpdateEffects(0.05);
        EXPECT_TRUE(TasksOf<efEffect::CMoveFire>().empty()) << duration;
    }
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(LiveCount(5), 0u);
}

}  // namespace
}  // namespace rothmel::test
