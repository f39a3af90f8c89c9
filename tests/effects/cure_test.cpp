/*
 * Counts the sparkles that a cure throws off while its clock runs, and checks when it ends. The
 * tests create a CCureBadStatus, or let SpawnCureRain create a delayed one, and step it with
 * UpdateEffects. CureSparkles then counts the CBBAfter particles of one render type, which
 * separates them from plain billboards such as the rain's drops. The counts are absolute, so tests
 * that loop clear the tasks before each round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/classes/cure.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using cure_test = element_effect_test;

const D3DXVECTOR3 kCureAt(0.0f, 0.0f, 30.0f);

std::size_t CureSparkles(std::int32_t renderType)
{
    std::size_t n = 0;
    // A render type without a vertex manager counts as zero sparkles.
    if (const CVertexMgr* manager = VertexMgrFor(renderType))
        for (CBillboard* p : manager->Particles()) n += dynamic_cast<CBBAfter*>(p) != nullptr ? 1u : 0u;
    return n;
}

TEST_F(cure_test, a_spread_above_one_triples_the_pairs_of_a_tick)
{
    struct row_t {
        float spread;
        std::size_t sparkles;
    };
    // A tick makes one pair, or three pairs once the spread is above one: 2 or 6 sparkles. The
    // value 1.01 sits just past the limit, and a spread of zero behaves like one.
    for (const row_t row : {row_t{1.0f, 2u}, row_t{1.01f, 6u}, row_t{0.0f, 2u}}) {
        ::ClearTasks();
        new efEffect::CCureBadStatus(kCureAt, 4.0f, 0x78FFFFFFu, row.spread);
        UpdateEffects(0.0);
        UpdateEffects(0.03);  // one tick
        EXPECT_EQ(CureSparkles(5), row.sparkles) << row.spread;
    }
}

TEST_F(cure_test, a_tenth_of_a_second_catches_up_four_or_five_ticks)
{
    for (const double start : {0.0, 0.02}) {
        ::ClearTasks();
        auto* cure = new efEffect::CCureBadStatus(kCureAt, 4.0f, 0x78FFFFFFu, 2.0f);
        cure->Elapsed = start;
        UpdateEffects(0.0);
        // Taken after the zero-length update, so that sparkles already made by then are left out
        // of the difference.
        const std::size_t before = CureSparkles(5);
        UpdateEffects(0.1);
        const std::size_t pairs = (CureSparkles(5) - before) / 2;
        // At three pairs a tick, four ticks give 12 pairs and five give 15. The starting phase
        // decides which, so both are accepted.
        EXPECT_TRUE(pairs == 12u || pairs == 15u) << start << " " << pairs;
    }
}

TEST_F(cure_test, a_black_cure_darkens_whatever_its_alpha)
{
    new efEffect::CCureBadStatus(kCureAt, 4.0f, 0xFF000000u, 1.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.03);
    // A black colour moves the sparkles from render type 5 to type 2, even at full alpha.
    EXPECT_EQ(CureSparkles(2), 2u);
    EXPECT_EQ(CureSparkles(5), 0u);
}

TEST_F(cure_test, sparkles_rise_from_above_the_unit_and_the_cure_ends_at_seven_seventeenths)
{
    new efEffect::CCureBadStatus(kCureAt, 4.0f, 0x78FFFFFFu, 1.0f);
    EXPECT_EQ(played.size(), 1u);
    UpdateEffects(0.0);
    // 7/17 s is about 0.412 s, so the cure is still there at 0.4 s and gone at 0.42 s.
    UpdateEffects(0.4);
    for (CBillboard* p : LiveParticles(5)) {
        auto* sparkle = dynamic_cast<CBBAfter*>(p);
        if (sparkle == nullptr) continue;
        EXPECT_DOUBLE_EQ(sparkle->AfterimageLifetime, sparkle->Lifetime);
        EXPECT_NEAR(sparkle->AfterimageInterval, 1.0 / 17.0, 1e-12);
        const float rise = sparkle->Channels[kChannelPosition].a[1] - sparkle->StartDesc.position.y;
        EXPECT_GE(rise, 4.0f);
        EXPECT_LT(rise, 6.0f);
        EXPECT_GE(sparkle->StartDesc.position.y, kCureAt.y - 4.0f + 2.8f);
    }
    EXPECT_EQ(TasksOf<efEffect::CCureBadStatus>().size(), 1u);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CCureBadStatus>().empty());
}

TEST_F(cure_test, the_rain_drops_sixty_drops_then_a_wide_cure_0_6_s_later)
{
    SpawnCureRain(kCureAt, 8.0f);
    EXPECT_EQ(LiveCount(5), 60u);
    const auto cures = TasksOf<efEffect::CCureBadStatus>();
    ASSERT_EQ(cures.size(), 1u);
    // A negative Elapsed is a wait: the cure has 0.6 s to go before its own time starts.
    EXPECT_DOUBLE_EQ(cures[0]->Elapsed, -0.6);
    EXPECT_FLOAT_EQ(cures[0]->QuarterSize, 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(cures[0]->Spread, 8.0f);
    ::ClearTasks();
    SpawnCureRain(kCureAt, 2.0f);
    // A rain of 8 gives a cure of size 2, and a rain of 2 gives one of size 1, so the size does
    // not grow in proportion.
    EXPECT_FLOAT_EQ(TasksOf<efEffect::CCureBadStatus>()[0]->QuarterSize, 0.25f);
}

}  // namespace
}  // namespace rothmel::test
