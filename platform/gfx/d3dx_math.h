// Vector, matrix, quaternion, plane and colour math of the device's extension library:
// row vectors (a point is transformed as point x matrix) and left-handed view and projection
// builders. Functions take output pointers first and return them, as the game calls them.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_types.h"
#include "platform/hresult.h"

// The literal has more digits than a float can hold, so it is rounded to the nearest float. Angles
// built from it are close but not exact; compare them with a tolerance.
inline constexpr float D3DX_PI = 3.141592654f;

// The bracketed factor is a constant, which leaves one multiplication per call. An input of 90
// gives about 1.5708.
constexpr float D3DXToRadian(float degree) { return degree * (D3DX_PI / 180.0f); }
// Undoes D3DXToRadian only up to float rounding, so a round trip may differ in the last digits.
constexpr float D3DXToDegree(float radian) { return radian * (180.0f / D3DX_PI); }

// Two adjacent floats with no virtual functions, so it can be laid over vertex data. A
// default-constructed one is zero.
struct D3DXVECTOR2 {
    float x = 0;
    float y = 0;

    D3DXVECTOR2() = default;
    constexpr D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}

    D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return {x + v.x, y + v.y}; }
    D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return {x - v.x, y - v.y}; }
    D3DXVECTOR2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly, with no tolerance. A NaN component makes a vector unequal even to itself,
    // while 0 and -0 count as equal.
    bool operator==(const D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
};

// Adds operators but no data to D3DVECTOR, so it keeps that type's size and layout. The mesh code
// relies on this when it copies positions and normals as raw bytes.
struct D3DXVECTOR3 : D3DVECTOR {
    D3DXVECTOR3() : D3DVECTOR{0, 0, 0} {}
    constexpr D3DXVECTOR3(float x_, float y_, float z_) : D3DVECTOR{x_, y_, z_} {}
    // Left implicit so that a plain D3DVECTOR can be used wherever a const D3DXVECTOR3& is
    // expected.
    D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}

    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no check for a zero divisor; with ordinary floats the components become infinities
    // or NaN.
    D3DXVECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // D3DXComputeNormals sums face normals with this operator.
    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v);
    D3DXVECTOR3& operator-=(const D3DXVECTOR3& v);
    D3DXVECTOR3& operator*=(float s);
    bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
    // Defined through ==, so the two operators stay opposites even for NaN components.
    bool operator!=(const D3DXVECTOR3& v) const { return !(*this == v); }
};

// A homogeneous row vector. The default has w = 0, which makes it a direction; a point needs w = 1
// for the translation row of a matrix to act on it.
struct D3DXVECTOR4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    D3DXVECTOR4() = default;
    constexpr D3DXVECTOR4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const D3DXVECTOR4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
};

struct D3DXMATRIX : D3DMATRIX {
    // The default is all zeros, not the identity. Multiplying by it wipes everything out, so call
    // D3DXMatrixIdentity when a neutral start is needed.
    D3DXMATRIX() : D3DMATRIX{} {}
    D3DXMATRIX(const D3DMATRIX& m) : D3DMATRIX(m) {}
    // Elements are given row by row. With row vectors the translation sits in the last row, in
    // m41, m42 and m43.
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    // Both indices count from zero and are not range-checked, so (3, 0) is the element the
    // constructor calls m41.
    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
    // With row vectors the left matrix acts first: world * view * projection takes a point through
    // world, then view, then projection.
    D3DXMATRIX operator*(const D3DXMATRIX& other) const;
    D3DXMATRIX& operator*=(const D3DXMATRIX& other);
    bool operator==(const D3DXMATRIX& other) const;
    bool operator!=(const D3DXMATRIX& other) const { return !(*this == other); }
};

// Only the alignment differs from D3DXMATRIX: sixteen floats take 64 bytes, already a multiple of
// 16. A D3DXMATRIX pointer or reference gives no promise of this alignment, so code that needs it
// must ask for this type.
struct alignas(16) D3DXMATRIXA16 : D3DXMATRIX {
    D3DXMATRIXA16() = default;
    // Takes the base type, so the D3DXMATRIX that a multiplication returns can be stored straight
    // into an aligned matrix.
    D3DXMATRIXA16(const D3DMATRIX& m) : D3DXMATRIX(m) {}
};

// The scalar part w comes last. The default is all zeros, which is not a rotation; the identity
// rotation is (0, 0, 0, 1).
struct D3DXQUATERNION {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    D3DXQUATERNION() = default;
    constexpr D3DXQUATERNION(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    D3DXQUATERNION operator*(const D3DXQUATERNION& q) const;
    // Compares components, not rotations: q and -q turn a vector the same way yet compare unequal.
    bool operator==(const D3DXQUATERNION& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
};

// Holds the plane a*x + b*y + c*z + d = 0, with (a, b, c) as its normal. The default has a zero
// normal and so describes no plane.
struct D3DXPLANE {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;

    D3DXPLANE() = default;
    constexpr D3DXPLANE(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
};

// Float channels in r, g, b, a order, whereas a packed D3DCOLOR has alpha in its top byte. The
// default is black with zero alpha.
struct D3DXCOLOR {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    D3DXCOLOR() = default;
    constexpr D3DXCOLOR(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit because D3DCOLOR is a plain 32-bit integer; otherwise an unrelated number could
    // turn into a colour unnoticed.
    explicit D3DXCOLOR(D3DCOLOR argb);
    D3DXCOLOR(const D3DCOLORVALUE& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    // Packing leaves eight bits per channel, so going to D3DCOLOR and back loses precision. Being
    // implicit, it can happen in an ordinary assignment.
    operator D3DCOLOR() const;
    operator D3DCOLORVALUE() const { return {r, g, b, a}; }
};

// Two-component vectors.
float D3DXVec2Length(const D3DXVECTOR2* v);
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b);
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v);
// Takes the input as (x, y, 0, 1) and keeps all four result components, with no divide by w.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// Also divides by the resulting w, which matters once m contains a projection.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// Treats the input as a direction, so the translation row of m has no effect.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// Strides are in bytes, not elements, so the vectors may sit inside larger vertices: with a stride
// of 32, element 3 starts at byte 96.
D3DXVECTOR2* D3DXVec2TransformCoordArray(D3DXVECTOR2* out, std::uint32_t outStride, const D3DXVECTOR2* v,
                                         std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count);

// Three-component vectors.
float D3DXVec3Length(const D3DXVECTOR3* v);
// Saves the square root when only comparing: (3, 4, 0) gives 25, to be tested against a squared
// radius.
float D3DXVec3LengthSq(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
// Swapping a and b flips the result: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), the reverse order
// (0, 0, -1). The length is twice the area of the triangle the two vectors span.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s);
// Computes a + t * (b - a), so t = 0.25 between 0 and 8 gives 2.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t);
// Works per component, so the result may be neither input: (1, 5, 0) and (2, 3, 4) give (1, 3, 0).
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
// A zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// Keeps w undivided, as clipping and later interpolation need it.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Divides by w, so the result is an ordinary point even after a projection.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Ignores translation. Surface normals under uneven scaling need the inverse transpose of the
// point matrix, or they stop being perpendicular to the surface.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// The two strides usually differ even for tightly packed arrays: 16 bytes per output and 12 per
// input.
D3DXVECTOR4* D3DXVec3TransformArray(D3DXVECTOR4* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                    std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count);
D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                         std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count);
D3DXVECTOR3* D3DXVec3TransformNormalArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                          std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count);
// Object space to viewport pixels (and back); null matrices count as identity.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world);
// Here x and y of the input are pixels and z is a viewport depth. Calling it at the near and the
// far depth gives two points whose difference is a picking ray.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world);
D3DXVECTOR3* D3DXVec3ProjectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                  std::uint32_t vStride, const D3DVIEWPORT9* viewport, const D3DXMATRIX* projection,
                                  const D3DXMATRIX* view, const D3DXMATRIX* world, std::uint32_t count);
D3DXVECTOR3* D3DXVec3UnprojectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                    std::uint32_t vStride, const D3DVIEWPORT9* viewport,
                                    const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world,
                                    std::uint32_t count);

// Four-component vectors.
float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b);
// Uses the input's own w instead of assuming 1.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);
// The length covers all four components, so this is not a divide by w.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v);

// Matrices.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m);
// Applies a first and b second for row vectors; swapping them generally gives another transform.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// Gives the transpose of a x b, the layout wanted by shaders that read matrix constants by column.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// Zero means the matrix flattens space and has no inverse; a negative value means it mirrors.
float D3DXMatrixDeterminant(const D3DXMATRIX* m);
// Null (and `out` untouched) when the matrix cannot be inverted.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
// The offsets go in the fourth row: (1, 2, 3) moved by (10, 0, 0) becomes (11, 2, 3).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z);
// Angles here and in the other builders are radians; convert degrees with D3DXToRadian first.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
// A quarter turn takes (1, 0, 0) to (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Roll about z is applied first, then pitch about x, then yaw about y, the reverse of the argument
// order.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
// Scaling (about a centre, along an orientation), rotation (about a centre), translation; null
// arguments leave their part out.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCentre,
                                     const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                     const D3DXVECTOR3* rotationCentre, const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation);
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling, const D3DXVECTOR3* rotationCentre,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation);
// Scale, rotation and translation of an affine matrix; a failure for a degenerate one.
HRESULT D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                            const D3DXMATRIX* m);
// Moves eye to the origin and puts at on the positive z axis. The up vector must not be parallel
// to the line of sight, or no sideways axis can be derived.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// The angle is the full vertical one and aspect is width over height. A 90 degree angle gives a y
// scale of 1, and an aspect of 2 then gives an x scale of 0.5. zNear must be above zero and differ
// from zFar.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
// Width and height are measured at the near plane, so changing zNear also changes the field of
// view.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar);
// Bottom comes before top; swapping them turns the picture upside down.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar);
// A reflection reverses triangle winding, so the culling mode has to be swapped while drawing with
// it.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane);

// Quaternions.
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out);
float D3DXQuaternionLength(const D3DXQUATERNION* q);
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b);
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// For a unit quaternion this equals the conjugate.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The rotation of `a` followed by that of `b` (the row-vector order of matrices).
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b);
// Stores the half angle: 90 degrees about z gives roughly (0, 0, 0.7071, 0.7071).
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle);
// Expects a pure rotation; split off any scaling first, for instance with D3DXMatrixDecompose.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m);
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll);
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t);
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle);

// Planes.
float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v);
// Counts the point with w = 1. For a normalised plane this is the signed distance: (0, 1, 0, -5)
// and a point at y = 8 give 3.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v);
// Leaves d out, which suits directions.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v);
// Divides d as well as the normal by the normal's length, so the plane stays where it is: (0, 2,
// 0, -10) becomes (0, 1, 0, -5).
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p);
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal);
// The order of the points decides which side the normal faces; swapping two of them flips it.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c);
// Null when the line runs parallel to the plane.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b);
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m);

// Colours.
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float t);
// Multiplies channel by channel, so white with full alpha leaves the other colour unchanged.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b);

// Bounds and hit tests over point arrays (`stride` bytes apart).
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, std::uint32_t count, std::uint32_t stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max);
// Fails for no points and for any coordinate that is not a finite number.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* first, std::uint32_t count, std::uint32_t stride,
                                  D3DXVECTOR3* centre, float* radius);
bool D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* rayPosition,
                       const D3DXVECTOR3* rayDirection);
bool D3DXSphereBoundProbe(const D3DXVECTOR3* centre, float radius, const D3DXVECTOR3* rayPosition,
                          const D3DXVECTOR3* rayDirection);
// Ray against triangle; u, v are the barycentric weights of p1 and p2, distance along the ray.
bool D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPosition, const D3DXVECTOR3* rayDirection, float* u, float* v,
                      float* distance);
