/*
 * Checks the two timed strikes of CCriticalHit and the particles of SpawnSparkBurst. Slashes and
 * sparks are both type 5 particles, so strikes are counted through the 0.5 s lifetime of their
 * quads, two to a strike. Those quads outlive the hit itself, which lets a test count them after
 * the task has ended.
 */
#include <gtest/gtest.h>

#include "effects/classes/critical_hit.h"
#include "effects/classes/explode.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using critical_hit_test = element_effect_test;

const D3DXVECTOR3 kCriticalAt(0.0f, 5.0f, 30.0f);

// The slash quads of the strikes: 0.5 s primitives.
std::size_t CriticalSlashes()
{
    std::size_t n = 0;
    // The particle list can hold null slots, so they are skipped before the lifetime is read.
    if (const CVertexMgr* manager = VertexMgrFor(5))
        for (CBillboard* p : manager->Particles()) n += p != nullptr && p->Lifetime == 0.5 ? 1u : 0u;
    return n;
}

TEST_F(critical_hit_test, two_strikes_come_at_a_hundredth_and_at_fifteen_hundredths_then_it_ends)
{
    new efEffect::CCriticalHit(kCriticalAt, 1.0f, 0x7864B4DCu, 0xA06464C8u);
    EXPECT_EQ(TasksOf<efEffect::CConcentrate>().size(), 1u);
    UpdateEffects(0.0);  // the first update sees no time: no strike
    EXPECT_EQ(CriticalSlashes(), 0u);
    UpdateEffects(0.02);
    EXPECT_EQ(CriticalSlashes(), 2u);
    // Time is now 0.12, between the strikes. The next step reaches 0.17, passes 0.15 and must both
    // strike and end the hit.
    UpdateEffects(0.1);
    EXPECT_EQ(TasksOf<efEffect::CCriticalHit>().size(), 1u);
    UpdateEffects(0.05);
    EXPECT_EQ(CriticalSlashes(), 4u);
    EXPECT_TRUE(TasksOf<efEffect::CCriticalHit>().empty());
}

TEST_F(critical_hit_test, one_long_frame_makes_both_strikes_and_ends)
{
    auto* hit = new efEffect::CCriticalHit(kCriticalAt, 1.0f, 0x78C83232u, 0xA0C83232u);
    // The flag keeps the finished object alive outside the table, so StrikeCount can still be
    // read. The test then owns it and must delete it.
    hit->Flags |= kTaskKeepAfterFinish;
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    EXPECT_EQ(hit->StrikeCount, 2);
    EXPECT_FALSE(hit->Registered());
    EXPECT_EQ(CriticalSlashes(), 4u);
    delete hit;
}

TEST_F(critical_hit_test, a_spark_burst_carries_its_alpha_in_the_channel_and_flies_out_to_its_radius)
{
    SpawnSparkBurst(kCriticalAt, 0xFFC86432u, 8.0f);
    const auto sparks = LiveParticles(5);
    ASSERT_EQ(sparks.size(), 24u);
    for (const CBillboard* spark : sparks) {
        EXPECT_EQ(spark->Color, 0x00C86432u);
        EXPECT_GE(spark->StartDesc.colour >> 24, 128u);
        const D3DXVECTOR3 to(spark->Channels[kChannelPosition].a[0], spark->Channels[kChannelPosition].a[1],
                             spark->Channels[kChannelPosition].a[2]);
        const D3DXVECTOR3 off = to - kCriticalAt;
        // The position channel's target may lie at most 14.4 from the centre, from 1.5 * 1.2 * 8.
        EXPECT_LE(D3DXVec3Length(&off), 1.5f * 1.2f * 8.0f + 1e-3f);
    }
}

}  // namespace
}  // namespace rothmel::test
