/*
 * Runs sword trails between two fixed points. sample records where the ends are after a time step;
 * update ages the samples, rebuilds the colour and white strips and returns whether the trail
 * lives on. Its second argument says whether the motion that made the trail is still current.
 */
#include "presentation/puppet/locus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "presentation/puppet/fixed_point.h"

namespace rothmel::puppet {
namespace {

// A blade 2 units long, standing from y 1 to y 3. As its ends never move, changes in the strips
// come from time and settings alone.
locus_t blade(std::shared_ptr<locus_param_t> param)
{
    return locus_t(std::make_unique<fixed_point_t>(D3DXVECTOR3(0.0f, 1.0f, 0.0f)),
                   std::make_unique<fixed_point_t>(D3DXVECTOR3(0.0f, 3.0f, 0.0f)), std::move(param), 0, 1.0f);
}

TEST(SwordTrail, GoneOnceFadedAfterItsMotionMovedOn)
{
    locus_t trail = blade(std::make_shared<locus_param_t>());
    trail.sample(0.0);
    for (int step = 0; step < 10; ++step) {
        trail.sample(1.0 / 60);
        ASSERT_TRUE(trail.update(1.0 / 60, true));
    }
    // While its motion keeps it, a trail lives on with nothing left to show.
    locus_t kept = blade(std::make_shared<locus_param_t>());
    kept.sample(0.0);
    // A full second, twice the fading time, and the trail must still report itself alive.
    for (int step = 0; step < 60; ++step)
        ASSERT_TRUE(kept.update(1.0 / 60, true));
    // No longer current: it fades for half a second, then it is over.
    int steps = 0;
    while (trail.update(1.0 / 60, false) && steps < 1000)
        ++steps;
    // Half a second is 30 steps of a 60th; the bounds leave room for rounding and for samples that
    // had aged before.
    EXPECT_GE(steps, 25);
    EXPECT_LE(steps, 31);
}

TEST(SwordTrail, FirstSampleHasATextureCoordinate)
{
    locus_t trail = blade(std::make_shared<locus_param_t>());
    trail.sample(0.0);
    trail.update(0.01, true);
    // NaN is equal to nothing, so this also fails if the coordinate came from a division by a zero
    // length.
    for (const auto& vertex : trail.strip_color())
        EXPECT_EQ(vertex.v, 0.0f);
}

TEST(SwordTrail, GrowsToItsScaleAndFadesWithoutTime)
{
    auto param = std::make_shared<locus_param_t>();
    param->grow_scale = 2.0f;
    param->grow_time = 0.1;
    param->fade_time = 0.0;
    locus_t trail = blade(param);
    trail.sample(0.0);
    trail.update(0.2, true);
    // 0.2 s is past the grow time of 0.1, so the full scale applies: 1 + 2 x 2 = 5.
    EXPECT_FLOAT_EQ(trail.strip_color()[1].y, 5.0f);  // twice the 2-unit blade from y 1
    // A fade time of 0 must mean faded at once, with no division by it.
    EXPECT_EQ(trail.strip_color()[0].colour, 0u);
    EXPECT_EQ(trail.strip_white()[1].colour, 0u);
}

TEST(SwordTrail, FadedSamplesDoNotPileUp)
{
    auto param = std::make_shared<locus_param_t>();
    param->fade_time = 0.05;
    locus_t trail = blade(param);
    trail.sample(0.0);
    // Nearly 17 s of samples, of which just the last 0.05 s, about six, can still be visible. The
    // rest must be removed as the trail goes on.
    for (int step = 0; step < 2000; ++step) {
        trail.sample(1.0 / 120);
        trail.update(1.0 / 120, true);
    }
    EXPECT_LE(trail.samples().size(), locus_t::kCompactAfter + 16);
    // Each sample gives two vertices, one for either end of the blade.
    EXPECT_EQ(trail.strip_color().size(), 2 * trail.samples().size());
}

TEST(SwordTrail, WithoutEndsNothingIsSampled)
{
    // Null end points are accepted: sample then records nothing, and the trail is over as soon as
    // it is not current.
    locus_t trail(nullptr, nullptr, std::make_shared<locus_param_t>(), 0, 1.0f);
    trail.sample(0.0);
    EXPECT_TRUE(trail.samples().empty());
    EXPECT_FALSE(trail.update(0.1, false));
}

}  // namespace
}  // namespace rothmel::puppet
