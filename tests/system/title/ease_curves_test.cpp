/*
 * Samples the easing curves by table index at points with known results. Indexing EaseCurveTable
 * directly checks nothing, while FindEaseCurve answers null outside 0 to 22.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "system/title/ease_curves.h"

namespace {

struct curve_case_t {
    int index;
    double x;
    float expected;
};

TEST(TitleEaseCurves, KnownValues)
{
    // Two points often tell similar curves apart: curve 5 is a fourth root, as 0.0625 gives 0.5,
    // and curve 9 a square, as 0.5 gives 0.25.
    const curve_case_t cases[] = {
        {3, 0.0, 0.0f},  {3, 0.5, 0.5f}, {3, 1.0, 1.0f}, {14, 0.0, 0.0f}, {14, 0.5, 1.0f}, {14, 1.0, 0.0f},
        {12, 0.25, 0.5f}, {12, 0.75, 0.5f}, {1, 0.3, 0.3f}, {9, 0.5, 0.25f}, {5, 0.0625, 0.5f}, {20, 0.25, 0.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseCurveTable[static_cast<std::size_t>(c.index)](c.x), c.expected, 1e-6f)
            << "curve " << c.index << " at " << c.x;
}

TEST(TitleEaseCurves, ConstantPowersOfOneAreOneEverywhere)
{
    for (const double x : {-2.0, 0.0, 0.3, 1.0, 7.5})
        for (const int index : {0, 8, 19}) EXPECT_EQ(EaseCurveTable[static_cast<std::size_t>(index)](x), 1.0f) << index;
}

TEST(TitleEaseCurves, RootsAreRepeatedSquareRoots)
{
    const double x = 0.3;
    // Exact equality holds only if the curve also takes its roots in double and rounds to float
    // once, at the end.
    EXPECT_EQ(EaseCurveTable[6](x), static_cast<float>(std::sqrt(std::sqrt(std::sqrt(x)))));
    EXPECT_TRUE(std::isnan(EaseCurveTable[4](-1.0))) << "the root of a negative value";
}

TEST(TitleEaseCurves, IndexesOutsideTheTableFindNothing)
{
    EXPECT_EQ(FindEaseCurve(-1), nullptr);
    EXPECT_EQ(FindEaseCurve(23), nullptr);
    EXPECT_NE(FindEaseCurve(22), nullptr);
}

}  // namespace
