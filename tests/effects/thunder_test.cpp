/*
 * Drives storms and single volts through hand-fed frame times and checks what they leave behind. A
 * strike is due every hundredth of a second, so the update lengths fix how many strikes are
 * expected. The results are read back from the shared task table, the live particles and the
 * record of played sounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "effects/classes/thunder.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using thunder_test = element_effect_test;

const D3DXVECTOR3 kStormAt(0.0f, 0.0f, 60.0f);

// Strikes are told apart by where their bolts end on the ground, and the set folds bolts of one
// strike into one point. With 30 bolts and 10 strikes, three bolts share each end point.
std::set<std::pair<float, float>> StrikePoints()
{
    std::set<std::pair<float, float>> points;
    for (CEffect* task : TaskTable())
        if (auto* bolt = dynamic_cast<CLightningVolt*>(task)) points.insert({bolt->End.x, bolt->End.z});
    return points;
}

TEST_F(thunder_test, a_tenth_of_a_second_strikes_ten_distinct_cells)
{
    auto* storm = new efEffect::CThunder(kStormAt, 40.0f, 0.9f, 0.95f);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    // The count reads one higher than the number of points struck, 11 against 10, so it can't be
    // used as the number of strikes.
    EXPECT_EQ(storm->StruckCount(), 11);
    EXPECT_EQ(StrikePoints().size(), 10u);
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), 30u);
}

TEST_F(thunder_test, a_storm_never_strikes_the_middle_cell_and_ends_after_its_35th_strike)
{
    auto* storm = new efEffect::CThunder(kStormAt, 40.0f, 0.65f, 0.65f);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    EXPECT_GE(storm->StruckCount(), 25);
    UpdateEffects(0.3);  // 30 strikes due, at most 11 left
    EXPECT_TRUE(TasksOf<efEffect::CThunder>().empty());
    const auto points = StrikePoints();
    EXPECT_EQ(points.size(), 35u);
    // The lookup compares floats exactly, which works because 3 and 63 are both exact in a float.
    EXPECT_EQ(points.count({kStormAt.x + 3.0f, kStormAt.z + 3.0f}), 0u);
    for (const auto& [x, z] : points) {
        EXPECT_LT(std::abs(x - kStormAt.x), 18.0f);
        EXPECT_LT(std::abs(z - kStormAt.z), 18.0f);
    }
}

TEST_F(thunder_test, flashes_come_on_every_second_strike_from_the_second)
{
    new efEffect::CThunder(kStormAt, 40.0f, 0.9f, 0.95f);
    const auto flashes = [] {
        std::size_t n = 0;
        // The lifetime is held as a double but comes from the float 0.7f. Comparing with a plain
        // 0.7 would match nothing.
        for (const CBillboard* particle : LiveParticles(5)) n += particle->Lifetime == static_cast<double>(0.7f) ? 1 : 0;
        return n;
    };
    UpdateEffects(0.0);
    // 0.015 s covers the first strike only, 0.025 s the second and 0.035 s the third, so the flash
    // count goes 0, 1, 1.
    UpdateEffects(0.015);
    EXPECT_EQ(flashes(), 0u);
    UpdateEffects(0.01);
    EXPECT_EQ(flashes(), 1u);
    UpdateEffects(0.01);
    EXPECT_EQ(flashes(), 1u);
}

TEST_F(thunder_test, a_volt_without_delay_shows_no_warning_and_sounds_at_once)
{
    // The sounds are checked before any update, so with a zero delay they must come from the
    // constructor.
    new efEffect::CThunderVolt(kStormAt, 0, 0.0, 0.0, 2.0f);
    EXPECT_TRUE(RecentlyPlayed(u"ef153"));
    EXPECT_TRUE(RecentlyPlayed(u"ef931"));
    const auto glows = [] {
        std::size_t n = 0;
        for (const CBillboard* particle : LiveParticles(5)) n += dynamic_cast<const CPrimitive*>(particle) != nullptr ? 1 : 0;
        return n;
    };
    EXPECT_EQ(glows(), 0u);
    RunFrames(1.05);
    EXPECT_TRUE(TasksOf<efEffect::CThunderVolt>().empty());
}

TEST_F(thunder_test, a_delayed_volt_glows_until_it_strikes_and_ends_a_second_later)
{
    new efEffect::CThunderVolt(kStormAt, 0, 0.5, 0.0, 2.0f);
    EXPECT_FALSE(RecentlyPlayed(u"ef153"));
    std::size_t glows = 0;
    for (const CBillboard* particle : LiveParticles(5)) glows += dynamic_cast<const CPrimitive*>(particle) != nullptr ? 1 : 0;
    EXPECT_EQ(glows, 1u);
    UpdateEffects(0.0);
    // 0.55 s is just past the delay of 0.5 s, and the further 1.0 s passes the end at 1.5 s.
    RunFrames(0.55);
    EXPECT_TRUE(RecentlyPlayed(u"ef153"));
    std::vector<BoundsRect> bounds;
    TasksOf<efEffect::CThunderVolt>().at(0)->CollectBounds(&bounds);
    EXPECT_EQ(bounds.size(), 1u);
    RunFrames(1.0);
    EXPECT_TRUE(TasksOf<efEffect::CThunderVolt>().empty());
}

}  // namespace
}  // namespace rothmel::test
