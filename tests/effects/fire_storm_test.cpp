/*
 * Steps CFireStorm tasks by hand-picked frame lengths and checks their columns, their bursts and
 * the moment they leave the task table. Time starts to pass after a zero-length frame. Counters
 * are read through the raw pointer from new, so those reads must come while the storm is still
 * registered; its end is checked through TasksOf instead.
 */
#include <gtest/gtest.h>

#include "effects/classes/fire_storm.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using fire_storm_test = element_effect_test;

const D3DXVECTOR3 kStormCentre(0.0f, 0.0f, 60.0f);

TEST_F(fire_storm_test, a_storm_spirals_its_columns_then_ends_at_a_fifth_of_their_hundredths_plus_0_4)
{
    auto* storm = new efEffect::CFireStorm(kStormCentre, false, 1.0f);
    EXPECT_EQ(storm->ColumnTotal, 36u);
    UpdateEffects(0.0);
    EXPECT_EQ(played.size(), 6u);
    // Five sets of five columns fall in 0.1 s. At 0.15 s seven sets make 35, and at 0.17 s an
    // eighth would make 40, so ColumnTotal cuts it to 36.
    UpdateEffects(0.1);
    EXPECT_EQ(storm->ColumnsEmitted, 25u) << "five sets per 0.02 s";
    UpdateEffects(0.05);
    EXPECT_EQ(storm->ColumnsEmitted, 35u);
    UpdateEffects(0.02);
    EXPECT_EQ(storm->ColumnsEmitted, 36u);
    // The frames now add up to 0.54 s, just short of the end at 0.544 s; the next 0.01 s passes
    // it.
    UpdateEffects(0.37);
    EXPECT_EQ(TasksOf<efEffect::CFireStorm>().size(), 1u);
    UpdateEffects(0.01);
    EXPECT_TRUE(TasksOf<efEffect::CFireStorm>().empty()) << "ends at 36 x 0.004 + 0.4 s";
}

TEST_F(fire_storm_test, a_tiny_storm_has_no_spiral_and_ends_at_0_4_s)
{
    auto* storm = new efEffect::CFireStorm(kStormCentre, true, 1.0f / 40.0f);
    EXPECT_EQ(storm->ColumnTotal, 0u);
    UpdateEffects(0.0);
    UpdateEffects(0.35);
    EXPECT_EQ(storm->ColumnsEmitted, 0u);
    EXPECT_EQ(TasksOf<efEffect::CFireStorm>().size(), 1u);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CFireStorm>().empty());
}

TEST_F(fire_storm_test, a_long_frame_still_bursts_at_most_six_times)
{
    auto* storm = new efEffect::CFireStorm(kStormCentre, false, 1.0f);
    UpdateEffects(0.0);
    // 0.45 s stays short of the 0.544 s life, so BurstCount can still be read.
    UpdateEffects(0.45);
    EXPECT_EQ(storm->BurstCount, 4u) << "one per tenth crossed";
    auto* large = new efEffect::CFireStorm(kStormCentre, false, 10.0f);
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    EXPECT_EQ(large->BurstCount, 6u) << "ten tenths crossed in one frame";
}

TEST_F(fire_storm_test, a_huge_or_broken_scale_keeps_the_work_of_a_frame_bounded)
{
    for (const float scale : {1e30f, NAN, -5.0f, INFINITY}) {
        ::ClearTasks();
        EffectRequest request;
        request.position = kStormCentre;
        request.scale = scale;
        new efEffect::CFireStorm(kStormCentre, false, scale / 7.0f);
        UpdateEffects(0.0);
        UpdateEffects(10.0);
        std::size_t live = 0;
        for (std::int32_t type = 0; type < kRenderTypeCount; ++type) live += LiveCount(type);
        EXPECT_LT(live, 20000u) << scale;
    }
}

}  // namespace
}  // namespace rothmel::test
