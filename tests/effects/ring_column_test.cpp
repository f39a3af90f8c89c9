/*
 * Spawns ring stacks, pillars and pentagons and checks them without any update, by reading start
 * values, channel targets and waits from the new particles. Sounds are counted, not named, so the
 * plain fixture will do.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/ring_column.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using ring_column_test = element_effect_test;

const D3DXVECTOR3 kColumnAt(0.0f, -5.0f, 30.0f);

TEST_F(ring_column_test, a_stack_appears_bottom_to_top_each_disc_turning_four_tenths_from_its_start)
{
    SpawnSpinStack(kColumnAt, u"s_ring0", 3.0f, 10.0f);
    const auto discs = LiveParticles(5);
    ASSERT_EQ(discs.size(), 10u);
    for (CBillboard* disc : discs) {
        const double delay = -disc->Elapsed;
        const float level = (disc->StartDesc.position.y - kColumnAt.y) / 10.0f;
        // The wait grows with height: a disc halfway up, 5 above the base, waits 0.3 s, starts at
        // an angle of 0.3 and turns to 0.7.
        EXPECT_NEAR(delay, 0.6 * level, 1e-6);
        EXPECT_FLOAT_EQ(disc->StartDesc.rotation, static_cast<float>(delay));
        EXPECT_FLOAT_EQ(disc->Channels[kChannelRotation].a[0], static_cast<float>(delay) + 0.4f);
        EXPECT_DOUBLE_EQ(disc->Lifetime, 1.4);
    }
}

TEST_F(ring_column_test, a_pillar_stands_nine_high_whatever_its_size_and_its_sparks_stretch_as_they_rise)
{
    SpawnRingPillar(kColumnAt, 40.0f);
    std::size_t discs = 0, sparks = 0;
    float top = kColumnAt.y;
    for (CBillboard* p : LiveParticles(5)) {
        if (p->StartDesc.colour == 0x502828C8u) {
            ++discs;
            top = std::max(top, p->StartDesc.position.y);
            continue;
        }
        // Whatever lacks the disc colour counts as a spark, so a stray particle would upset the
        // total of 20.
        ++sparks;
        EXPECT_FLOAT_EQ(p->StartDesc.width, 0.0f);
        EXPECT_FLOAT_EQ(p->Channels[kChannelSize].a[1], 4.0f * 40.0f / 6.0f);
        EXPECT_GT(p->Channels[kChannelPosition].a[1], p->StartDesc.position.y);
    }
    EXPECT_EQ(discs, 10u);
    EXPECT_EQ(sparks, 20u);
    // The top disc sits at nine tenths of the height of 9, so 8.1 up, although the size passed is
    // 40.
    EXPECT_FLOAT_EQ(top, kColumnAt.y + 8.1f);
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(ring_column_test, a_pentagon_raises_six_stacks_and_thirty_sparks)
{
    SpawnRingPentagon(kColumnAt, 10.0f);
    EXPECT_EQ(LiveCount(5), 6u * 10u + 30u);
    EXPECT_EQ(played.size(), 4u);
}

}  // namespace
}  // namespace rothmel::test
