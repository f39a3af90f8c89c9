/*
 * Checks the geometry helpers on inputs with answers known by hand, mostly degenerate ones.
 */
#include <gtest/gtest.h>

#include "graphics/field/geometry.h"

namespace rothmel::test {
namespace {

TEST(geometry_test, RotationBetweenOppositeDirectionsTurnsAboutTheFallbackAxis)
{
    D3DXMATRIX m;
    const D3DXVECTOR3 x(1, 0, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    // Opposite vectors have a zero cross product and so no axis of their own; a half turn about up
    // takes x to -x.
    MatrixRotationBetween(&m, x, -x, up, up);
    D3DXVECTOR3 turned;
    D3DXVec3TransformNormal(&turned, &x, &m);
    EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
}

TEST(geometry_test, PerpendicularOfAParallelVectorFallsBackTwice)
{
    D3DXVECTOR3 out;
    PerpendicularDirection(&out, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 3, 0));
    EXPECT_EQ(out, D3DXVECTOR3(0, 0, 1));
}

TEST(geometry_test, PointsOnEdgesAndVerticesAreInsideInEitherWinding)
{
    // The triangle's long edge is x + z = 1, so (0.6, 0.6) lies outside. Height is ignored: the
    // point at y 7 still counts as on the edge a to c.
    const D3DXVECTOR3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0);
    EXPECT_TRUE(PointInTriangleXZ(a, a, b, c));
    EXPECT_TRUE(PointInTriangleXZ(D3DXVECTOR3(0.5f, 7, 0), a, c, b));
    EXPECT_FALSE(PointInTriangleXZ(D3DXVECTOR3(0.6f, 0, 0.6f), a, b, c));
    EXPECT_FALSE(PointInTriangleXZ(a, a, a, c)); // no area
}

TEST(geometry_test, ParallelLinesGiveFalseWithTheProjectedParameters)
{
    D3DXVECTOR3 p, q;
    float s = 0, t = 0;
    EXPECT_FALSE(ClosestPointsOfLines(&p, &q, &s, &t, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(2, 0, 0),
                                      D3DXVECTOR3(1, 0, 1), D3DXVECTOR3(3, 0, 1)));
    // With w = (-1, 0, -1) between the starts, both quotients are -2 / 4.
    EXPECT_FLOAT_EQ(s, -0.5f); // uw / uu
    EXPECT_FLOAT_EQ(t, -0.5f); // vw / vv
    // These lines cross at (1, 0, 0), halfway along each.
    EXPECT_TRUE(ClosestPointsOfLines(&p, &q, &s, &t, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(2, 0, 0),
                                     D3DXVECTOR3(1, 0, -1), D3DXVECTOR3(1, 0, 1)));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST(geometry_test, HeadingsAndAngleDistances)
{
    // Angles run from +x towards +z, so -z is three quarters of a turn.
    EXPECT_NEAR(HeadingAngle(D3DXVECTOR3(0, 0, -1)), 4.712389f, 1e-5f);
    // The short way crosses zero: 2 pi - 6.1.
    EXPECT_NEAR(AngleDistance(0.1f, 6.2f), 0.1831853f, 1e-5f);
    EXPECT_NEAR(AngleDistance(6.2f, 0.1f), 0.1831853f, 1e-5f);
}

} // namespace
} // namespace rothmel::test
