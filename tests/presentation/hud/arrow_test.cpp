/*
 * Checks the geometry of the arrow drawn for a flight between two points: a filled ribbon of
 * vertex pairs, the indices of its triangles and a closed outline. build_arrow takes the end
 * points, the fill colour and a camera view, and the colour and head helpers are tested on their
 * own. The tests share one fixed camera, so their results depend on the arguments alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/camera.h"
#include "presentation/hud/arrow.h"

namespace rothmel::Interface {
namespace {

// A camera high behind the field looking at its middle, on a 1280 x 720 viewport.
camera_view_t arrow_test_view()
{
    camera_view_t view;
    view.viewport = {0, 0, 1280, 720, 0.0f, 1.0f};
    const D3DXVECTOR3 eye{0.0f, 80.0f, -120.0f}, at{0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    D3DXMatrixLookAtLH(&view.view_matrix, &eye, &at, &up);
    // The aspect is divided as floats; in integers 1280 / 720 would be 1.
    D3DXMatrixPerspectiveFovLH(&view.projection_matrix, 0.6f, 1280.0f / 720.0f, 1.0f, 2000.0f);
    return view;
}

TEST(HudArrow, ColoursOfTheBattlesRed)
{
    // Colours are ARGB. The fill halves the alpha, FF to 7F, and the outline keeps the alpha and
    // halves the red.
    EXPECT_EQ(arrow_fill_colour(0xFFFF0000u), 0x7FFF0000u);
    EXPECT_EQ(arrow_outline_colour(0xFFFF0000u), 0xFF7F0000u);
}

TEST(HudArrow, TheHeadStartsNearTheEndOfLongFlightsAndAtOnceOnShortOnes)
{
    EXPECT_EQ(arrow_head_sample(10000.0, 0.01), 29);
    EXPECT_EQ(arrow_head_sample(1.0, 0.01), 1);
}

TEST(HudArrow, AFlightShorterThanTheLeastLengthDrawsNothing)
{
    const D3DXVECTOR3 p{5.0f, 0.0f, 5.0f};
    // Start and end are the same point, so there is no direction to build a ribbon along. All
    // three lists stay empty.
    const arrow_geometry_t geometry = build_arrow(p, p, 10.0f, 0x7FFF0000u, arrow_test_view(), 1.0f);
    EXPECT_TRUE(geometry.fill.empty());
    EXPECT_TRUE(geometry.indices.empty());
    EXPECT_TRUE(geometry.outline.empty());
}

TEST(HudArrow, TheRibbonHasAPairPerSampleAndTheShouldersAndAClosedOutline)
{
    const arrow_geometry_t geometry =
        build_arrow({-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 5.0f}, 10.0f, 0x7FFF0000u, arrow_test_view(), 1.0f);
    // 64 vertices are 32 pairs, the head's shoulders among them. The outline visits 64 points and
    // repeats the first to close, hence 65.
    EXPECT_EQ(geometry.fill.size(), 64u);
    EXPECT_EQ(geometry.indices.size(), 30u * 6u);
    ASSERT_EQ(geometry.outline.size(), 65u);
    EXPECT_EQ(geometry.outline.front(), geometry.outline.back());
    for (const arrow_vertex_t& v : geometry.fill) {
        EXPECT_EQ(v.colour, 0x7FFF0000u);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    // The shoulders are wider than the pair before them.
    const auto width = [&](std::size_t pair) {
        const arrow_vertex_t& a = geometry.fill[2 * pair];
        const arrow_vertex_t& b = geometry.fill[2 * pair + 1];
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    const auto head = static_cast<std::size_t>(geometry.head);
    EXPECT_GT(width(head + 1), width(head));
}

TEST(HudArrow, FlightsAlongZOrderEachPairByX)
{
    const camera_view_t view = arrow_test_view();
    for (const float direction : {1.0f, -1.0f}) {
        const arrow_geometry_t geometry =
            build_arrow({0.0f, 0.0f, -20.0f * direction}, {0.0f, 0.0f, 20.0f * direction}, 5.0f, 0x7FFF0000u, view, 1.0f);
        // An empty fill would let the loop below pass without checking a thing.
        ASSERT_FALSE(geometry.fill.empty());
        for (std::size_t i = 0; i + 1 < geometry.fill.size(); i += 2) {
            // The first vertex of a pair stays on the left of the flight: the smaller x when
            // flying towards +z, the larger when flying back. Equal x is allowed, since a pair may
            // close to a point.
            if (direction > 0.0f)
                EXPECT_LE(geometry.fill[i].x, geometry.fill[i + 1].x) << i;
            else
                EXPECT_GE(geometry.fill[i].x, geometry.fill[i + 1].x) << i;
        }
    }
}

}  // namespace
}  // namespace rothmel::Interface
