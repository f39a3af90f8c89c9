// The extension library's math: row vectors, left-handed builders, quaternions that agree
// with the matrices, inversion, projection and planes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gfx/d3d_results.h"
#include "platform/gfx/d3dx_math.h"

namespace {

// Compares element by element with an absolute tolerance, so it suits rotations and small
// translations. The failure message prints one-based row and column digits, so a mismatch at
// m[0][1] reads "element 12", like the member _12.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "element " << i + 1 << j + 1;
        }
    }
}

void ExpectVectorNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(d3dx_math, RowVectorsTransformLeftToRight)
{
    D3DXMATRIX translate;
    D3DXMATRIX rotate;
    D3DXMatrixTranslation(&translate, 10, 0, 0);
    D3DXMatrixRotationZ(&rotate, D3DX_PI / 2);
    // The order shows in the numbers. Rotating (1, 0, 0) a quarter turn about z gives (0, 1, 0),
    // and translating then gives (10, 1, 0). The other order would translate to (11, 0, 0) first
    // and end at (0, 11, 0).
    const D3DXVECTOR3 point(1, 0, 0);
    D3DXVECTOR3 out;
    // Rotate first, then translate.
    const D3DXMATRIX both = rotate * translate;
    D3DXVec3TransformCoord(&out, &point, &both);
    ExpectVectorNear(out, D3DXVECTOR3(10, 1, 0));
    // A normal is transformed with w = 0, so the translation row drops out and just the rotated
    // direction (0, 1, 0) remains.
    D3DXVec3TransformNormal(&out, &point, &both);
    ExpectVectorNear(out, D3DXVECTOR3(0, 1, 0));
}

TEST(d3dx_math, LeftHandedViewAndProjection)
{
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(0, 0, -10);
    const D3DXVECTOR3 at(0, 0, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &at, &view);
    ExpectVectorNear(out, D3DXVECTOR3(0, 0, 10)); // in front of the eye: positive z

    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 2.0f, 1.0f, 100.0f);
    // The vertical scale is the cotangent of half the field of view, cot(45°) = 1, and the
    // horizontal scale divides that by the aspect ratio, 1 / 2 = 0.5.
    EXPECT_NEAR(projection._11, 0.5f, 1e-6f);
    EXPECT_NEAR(projection._22, 1.0f, 1e-6f);
    // _34 copies view z into w. Its positive sign is what makes the projection left-handed, and it
    // is a plain constant, so the comparison is exact.
    EXPECT_EQ(projection._34, 1.0f);
    const D3DXVECTOR3 nearPoint(0, 0, 1);
    const D3DXVECTOR3 farPoint(0, 0, 100);
    // TransformCoord divides by w, so these are final depths: the near plane at z = 1 must land on
    // 0 and the far plane at z = 100 on 1, the Direct3D depth range.
    D3DXVec3TransformCoord(&out, &nearPoint, &projection);
    EXPECT_NEAR(out.z, 0.0f, 1e-6f);
    D3DXVec3TransformCoord(&out, &farPoint, &projection);
    EXPECT_NEAR(out.z, 1.0f, 1e-6f);

    D3DXMATRIX ortho;
    // Bottom is 480 and top is 0, which makes y run downwards as on screen. The far corner (640,
    // 480) therefore maps to the lower right of clip space, (1, -1), and depth 0.5 passes through
    // unchanged.
    D3DXMatrixOrthoOffCenterLH(&ortho, 0, 640, 480, 0, 0, 1);
    const D3DXVECTOR3 corner(640, 480, 0.5f);
    D3DXVec3TransformCoord(&out, &corner, &ortho);
    ExpectVectorNear(out, D3DXVECTOR3(1, -1, 0.5f));
}

TEST(d3dx_math, QuaternionsAgreeWithMatrices)
{
    // The axis is deliberately not of unit length: both builders have to normalise it, or the two
    // matrices would differ.
    const D3DXVECTOR3 axis(1, 2, 3);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, 0.7f);
    D3DXMATRIX fromQuaternion;
    D3DXMATRIX fromAxis;
    D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
    D3DXMatrixRotationAxis(&fromAxis, &axis, 0.7f);
    ExpectMatrixNear(fromQuaternion, fromAxis);

    D3DXQUATERNION ypr;
    // All three angles differ and one is negative, so a swapped axis, a wrong order or a lost sign
    // in either builder breaks the agreement.
    D3DXQuaternionRotationYawPitchRoll(&ypr, 0.3f, -0.4f, 1.1f);
    D3DXMATRIX yprMatrix;
    D3DXMatrixRotationQuaternion(&fromQuaternion, &ypr);
    D3DXMatrixRotationYawPitchRoll(&yprMatrix, 0.3f, -0.4f, 1.1f);
    ExpectMatrixNear(fromQuaternion, yprMatrix);

    // Multiply composes in the matrices' order: a's rotation, then b's.
    D3DXQUATERNION a;
    D3DXQUATERNION b;
    const D3DXVECTOR3 x(1, 0, 0);
    const D3DXVECTOR3 y(0, 1, 0);
    D3DXQuaternionRotationAxis(&a, &x, 0.5f);
    D3DXQuaternionRotationAxis(&b, &y, 0.9f);
    D3DXQUATERNION ab;
    D3DXQuaternionMultiply(&ab, &a, &b);
    D3DXMATRIX ma;
    D3DXMATRIX mb;
    D3DXMatrixRotationQuaternion(&ma, &a);
    D3DXMatrixRotationQuaternion(&mb, &b);
    D3DXMatrixRotationQuaternion(&fromQuaternion, &ab);
    ExpectMatrixNear(fromQuaternion, ma * mb);

    D3DXQUATERNION back;
    D3DXQuaternionRotationMatrix(&back, &yprMatrix);
    // q and -q describe the same rotation, and extraction from a matrix may return either.
    // Aligning the sign through w makes the component comparison below meaningful.
    if (back.w * ypr.w < 0) {
        back = D3DXQUATERNION(-back.x, -back.y, -back.z, -back.w);
    }
    EXPECT_NEAR(back.x, ypr.x, 1e-5f);
    EXPECT_NEAR(back.w, ypr.w, 1e-5f);

    D3DXQUATERNION half;
    D3DXQUATERNION identity;
    D3DXQuaternionIdentity(&identity);
    // Halfway from no rotation to 0.5 radians about x is 0.25 radians about x, so the result
    // should be x = sin(0.125) and w = cos(0.125).
    D3DXQuaternionSlerp(&half, &identity, &a, 0.5f);
    D3DXQUATERNION expected;
    D3DXQuaternionRotationAxis(&expected, &x, 0.25f);
    EXPECT_NEAR(half.x, expected.x, 1e-5f);
    EXPECT_NEAR(half.w, expected.w, 1e-5f);
}

TEST(d3dx_math, InverseAndDecompose)
{
    D3DXMATRIX m;
    const D3DXVECTOR3 scale(2, 3, 4);
    const D3DXVECTOR3 move(5, -6, 7);
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, 0.2f, 0.3f, 0.4f);
    // The null arguments stand for the scaling centre, scaling rotation and rotation centre, which
    // leaves a plain scale, then rotate, then translate. That is the form Decompose can take apart
    // again below.
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &q, &move);
    D3DXMATRIX inverse;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &m), nullptr);
    // A rotation has determinant 1 and a translation adds nothing, so the determinant is the
    // product of the scales: 2 * 3 * 4 = 24.
    EXPECT_NEAR(det, 24.0f, 1e-3f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(m * inverse, identity);

    D3DXVECTOR3 s;
    D3DXVECTOR3 t;
    D3DXQUATERNION r;
    ASSERT_EQ(D3DXMatrixDecompose(&s, &r, &t, &m), D3D_OK);
    ExpectVectorNear(s, scale);
    ExpectVectorNear(t, move);
    // The absolute value accepts either sign of the quaternion; for unit quaternions a dot product
    // of 1 or -1 means the same rotation.
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&r, &q)), 1.0f, 1e-5f);

    D3DXMATRIX singular;
    // A zero scale on y flattens space, so the determinant is 0 and no inverse exists. The output
    // starts as the identity to prove that a failed inversion returns null without writing to it.
    D3DXMatrixScaling(&singular, 1, 0, 1);
    D3DXMATRIX untouched = identity;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);
    ExpectMatrixNear(untouched, identity);
}

TEST(d3dx_math, ProjectAndUnprojectAreInverse)
{
    const D3DVIEWPORT9 viewport{10, 20, 640, 480, 0.0f, 1.0f};
    D3DXMATRIX projection;
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(3, 4, -20);
    const D3DXVECTOR3 at(0, 0, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 4.0f / 3.0f, 1.0f, 500.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXVECTOR3 screen;
    // The null world matrix counts as the identity. The target lies on the view axis, so it
    // projects to x = y = 0 in clip space, which is the viewport centre: (10 + 640 / 2, 20 + 480 /
    // 2) = (330, 260).
    D3DXVec3Project(&screen, &at, &viewport, &projection, &view, nullptr);
    D3DXVECTOR3 world;
    ASSERT_NE(D3DXVec3Unproject(&world, &screen, &viewport, &projection, &view, nullptr), nullptr);
    ExpectVectorNear(world, at, 1e-3f);
    // The point looked at lands in the middle of the viewport.
    EXPECT_NEAR(screen.x, 10 + 320.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 20 + 240.0f, 1e-3f);
}

TEST(d3dx_math, Planes)
{
    D3DXPLANE plane;
    const D3DXVECTOR3 a(0, 1, 0);
    const D3DXVECTOR3 b(0, 1, 1);
    const D3DXVECTOR3 c(1, 1, 0);
    // The point order fixes the side the normal faces: (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0). With d = -(normal . a) = -1 the plane is y - 1 = 0; swapping b and c would negate
    // both.
    D3DXPlaneFromPoints(&plane, &a, &b, &c);
    EXPECT_NEAR(plane.b, 1.0f, 1e-6f);
    EXPECT_NEAR(plane.d, -1.0f, 1e-6f);
    const D3DXVECTOR3 from(2, 5, 3);
    const D3DXVECTOR3 to(2, -5, 3);
    D3DXVECTOR3 hit;
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &from, &to), nullptr);
    ExpectVectorNear(hit, D3DXVECTOR3(2, 1, 3));
    const D3DXVECTOR3 along(7, 1, 3);
    // This line runs inside the plane at y = 1. With a direction perpendicular to the normal there
    // is no single crossing point, so the result is null.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &a, &along), nullptr);
}

TEST(d3dx_math, BoundsAndProbes)
{
    const D3DXVECTOR3 points[] = {{-1, 0, 2}, {3, -4, 1}, {0, 5, -2}};
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    ASSERT_EQ(D3DXComputeBoundingBox(points, 3, sizeof(D3DXVECTOR3), &min, &max), D3D_OK);
    ExpectVectorNear(min, D3DXVECTOR3(-1, -4, -2));
    ExpectVectorNear(max, D3DXVECTOR3(3, 5, 2));
    const D3DXVECTOR3 origin(0, 0, -10);
    const D3DXVECTOR3 forward(0, 0, 1);
    const D3DXVECTOR3 backward(0, 0, -1);
    EXPECT_TRUE(D3DXBoxBoundProbe(&min, &max, &origin, &forward));
    // The box lies ahead in +z, so the reversed ray points away from it. A probe that treated the
    // ray as an endless line would report a hit here.
    EXPECT_FALSE(D3DXBoxBoundProbe(&min, &max, &origin, &backward));
    float u = 0;
    float v = 0;
    float distance = 0;
    const D3DXVECTOR3 p0(-1, -1, 0);
    const D3DXVECTOR3 p1(1, -1, 0);
    const D3DXVECTOR3 p2(-1, 1, 0);
    // The ray meets the triangle at the origin, and p0 + u * (p1 - p0) + v * (p2 - p0) = (-1 + 2u,
    // -1 + 2v, 0) gives u = v = 0.5. As u + v = 1, the point sits right on the edge from p1 to p2,
    // so edges count as hits.
    ASSERT_TRUE(D3DXIntersectTri(&p0, &p1, &p2, &origin, &forward, &u, &v, &distance));
    EXPECT_NEAR(distance, 10.0f, 1e-5f);
    EXPECT_NEAR(u, 0.5f, 1e-5f);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
}

TEST(d3dx_math, BoundingSphereOfFinitePointsOnly)
{
    // Points 16 bytes apart: the stride is honoured.
    struct padded_t {
        D3DXVECTOR3 at;
        float pad;
    };
    const padded_t points[] = {{{-1, 0, 0}, 99}, {{3, 0, 0}, 99}, {{1, 2, 0}, 99}};
    D3DXVECTOR3 centre;
    float radius = 0;
    ASSERT_EQ(D3DXComputeBoundingSphere(&points[0].at, 3, sizeof(padded_t), &centre, &radius), D3D_OK);
    // The centre is the mean of the points, (-1 + 3 + 1) / 3 = 1 and 2 / 3, not that of the
    // smallest enclosing sphere. The radius reaches the farthest point, (-1, 0, 0), at sqrt(2² +
    // (2/3)²). Reading the padding value 99 as a coordinate would spoil both.
    ExpectVectorNear(centre, D3DXVECTOR3(1, 2.0f / 3, 0));
    EXPECT_NEAR(radius, std::sqrt(4 + 4.0f / 9), 1e-5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const D3DXVECTOR3 bad : {D3DXVECTOR3(nan, 0, 0), D3DXVECTOR3(0, nan, 0), D3DXVECTOR3(0, 0, -inf)}) {
        // The bad point comes second, after a valid one, so the whole input has to be checked
        // before anything is written: centre must still hold (7, 7, 7) after the failure.
        const D3DXVECTOR3 mixed[] = {{1, 1, 1}, bad};
        centre = D3DXVECTOR3(7, 7, 7);
        EXPECT_LT(D3DXComputeBoundingSphere(mixed, 2, sizeof(D3DXVECTOR3), &centre, &radius), 0);
        ExpectVectorNear(centre, D3DXVECTOR3(7, 7, 7));
    }
    // Zero points have no mean, so an empty input is refused as well.
    EXPECT_LT(D3DXComputeBoundingSphere(&points[0].at, 0, sizeof(D3DXVECTOR3), &centre, &radius), 0);
}

} // namespace
