/*
 * Vector, matrix, quaternion, plane and colour arithmetic under the D3DX names, plus bounding
 * volumes and ray tests. Points are row vectors multiplied on the left of a matrix, so translation
 * sits in the fourth row and a product A * B applies A first. Larger operations are built from
 * smaller ones: projection composes matrices and then transforms a point, and array forms repeat
 * the single-element form over byte strides. Results are generally formed in a local or temporary
 * before the output is written, and callers here rely on that to pass one object as both input and
 * output. Functions that can fail return null, false or D3DERR_INVALIDCALL, and no state is kept
 * between calls.
 */
#include "platform/gfx/d3dx_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/d3d_results.h"

namespace {

// Finds element i of an array whose elements lie stride bytes apart, so a position can be picked
// out of a larger vertex. With a stride of 32, element 3 is read 96 bytes after the first.
template <class T>
const T& At(const T* first, std::uint32_t stride, std::uint32_t i)
{
    // The index is widened before the multiplication so that the byte offset is worked out in
    // size_t rather than in 32 bits.
    return *reinterpret_cast<const T*>(reinterpret_cast<const std::uint8_t*>(first) + static_cast<std::size_t>(i) * stride);
}

// The writable twin of the function above; array functions use this one for their output and the
// const one for their input, each with its own stride.
template <class T>
T& At(T* first, std::uint32_t stride, std::uint32_t i)
{
    return *reinterpret_cast<T*>(reinterpret_cast<std::uint8_t*>(first) + static_cast<std::size_t>(i) * stride);
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Builds world * view * projection, the order in which a row vector must meet them. A null matrix
// counts as identity, so with all three null the result is the identity.
D3DXMATRIX Combined(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world)
{
    D3DXMATRIX m = world != nullptr ? *world : Identity();
    if (view != nullptr) {
        m = m * *view;
    }
    if (projection != nullptr) {
        m = m * *projection;
    }
    return m;
}

// Turns an optional quaternion into a matrix, null meaning no rotation, so that
// D3DXMatrixTransformation can multiply a fixed chain without testing each argument.
D3DXMATRIX Rotation(const D3DXQUATERNION* q)
{
    D3DXMATRIX m;
    if (q == nullptr) {
        D3DXMatrixIdentity(&m);
    } else {
        D3DXMatrixRotationQuaternion(&m, q);
    }
    return m;
}

// The sign lets one centre vector give both the move to the origin (-1) and the move back (+1). A
// null vector gives the identity for either sign, so the pair still cancels out.
D3DXMATRIX Translation(const D3DXVECTOR3* v, float sign)
{
    D3DXMATRIX m;
    if (v == nullptr) {
        D3DXMatrixIdentity(&m);
    } else {
        D3DXMatrixTranslation(&m, sign * v->x, sign * v->y, sign * v->z);
    }
    return m;
}

} // namespace

D3DXVECTOR3& D3DXVECTOR3::operator+=(const D3DXVECTOR3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator-=(const D3DXVECTOR3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

// Arguments come row by row: m12 is row 1, column 2, and m41, m42 and m43 are the translation. The
// base is zeroed first and then all sixteen elements are assigned.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{}
{
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

// The product is finished in a temporary before the assignment, so m *= m squares the matrix
// correctly.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other)
{
    *this = *this * other;
    return *this;
}

// Compares bits, not values: 0.0 and -0.0 count as different and there is no tolerance for
// rounding. D3DXMatrixIsIdentity inherits this, so a matrix that is only nearly the identity does
// not pass.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const { return std::memcmp(m, other.m, sizeof m) == 0; }

// As with matrices, the left operand is the rotation applied first; D3DXQuaternionMultiply
// arranges its terms for that.
D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const
{
    D3DXQUATERNION out;
    D3DXQuaternionMultiply(&out, this, &q);
    return out;
}

// Unpacks alpha from the top byte, then red, green and blue, and scales each to 0..1. For
// 0x80FF0000, alpha is 128 / 255, about 0.502, red is 1, and green and blue are 0.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : r(((argb >> 16) & 0xFF) / 255.0f), g(((argb >> 8) & 0xFF) / 255.0f), b((argb & 0xFF) / 255.0f),
      a((argb >> 24) / 255.0f)
{
}

D3DXCOLOR::operator D3DCOLOR() const
{
    // Clamping comes first because arithmetic on colours can leave 0..1, and an oversized channel
    // would spill into its neighbour when packed. Adding 0.5 rounds to nearest: 0.5 becomes 127.5
    // + 0.5 = 128, and 1.0 becomes 255.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return D3DCOLOR_ARGB(channel(a), channel(r), channel(g), channel(b));
}

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

// A zero vector yields zero instead of a division by zero, so callers must allow for a result that
// is not of unit length. For example, (3, 4) has length 5 and gives (0.6, 0.8).
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v)
{
    const float length = D3DXVec2Length(v);
    *out = length > 0.0f ? D3DXVECTOR2(v->x / length, v->y / length) : D3DXVECTOR2(0, 0);
    return out;
}

// Treats the input as (x, y, 0, 1): the third row drops out and the fourth is added whole. The w
// result is kept for the caller to divide by.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + m->_41, v->x * m->_12 + v->y * m->_22 + m->_42,
                        v->x * m->_13 + v->y * m->_23 + m->_43, v->x * m->_14 + v->y * m->_24 + m->_44);
    *out = r;
    return out;
}

// Transforms as a point and divides by w, so a projective matrix works too. A point whose w comes
// out as 0 has no finite result.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r;
    D3DXVec2Transform(&r, v, m);
    *out = D3DXVECTOR2(r.x / r.w, r.y / r.w);
    return out;
}

// Leaves out the fourth row, so a direction is rotated and scaled but not translated, and there is
// no division by w.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR2 r(v->x * m->_11 + v->y * m->_21, v->x * m->_12 + v->y * m->_22);
    *out = r;
    return out;
}

// Strides are in bytes and may differ between input and output. A count of 0 touches nothing and
// still returns out.
D3DXVECTOR2* D3DXVec2TransformCoordArray(D3DXVECTOR2* out, std::uint32_t outStride, const D3DXVECTOR2* v,
                                         std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXVec2TransformCoord(&At(out, outStride, i), &At(v, vStride, i), m);
    }
    return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// The result is gathered in r first because each component needs the others of both inputs;
// writing straight to out would spoil the product when out is also a or b. Swapping a and b flips
// the sign.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    const D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a + *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s)
{
    *out = *v * s;
    return out;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extend the line beyond the
// two points.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t)
{
    *out = *a + (*b - *a) * t;
    return out;
}

// Works component by component, so the result is a corner of the box around both points and need
// not equal either of them. For (1, 5, 0) and (2, 3, 0) it is (1, 3, 0).
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
    return out;
}

// Zero length gives the zero vector, which the axis, look-at and plane builders below then carry
// through. out may be the input itself, and several callers use it that way.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    const float length = D3DXVec3Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR3(0, 0, 0);
    return out;
}

// Multiplies (x, y, z, 1) by the matrix and keeps the undivided w, which for a perspective matrix
// carries the view depth.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                        v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                        v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    *out = r;
    return out;
}

// The division by w is what turns clip coordinates into normalised ones; for an affine matrix w is
// 1 and changes nothing. The matrix must not send the point to w = 0.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
    return out;
}

// Ignores translation and does not renormalise, so scaling in the matrix changes the length.
// Surface normals under uneven scaling need the inverse transpose passed as m.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                        v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

D3DXVECTOR4* D3DXVec3TransformArray(D3DXVECTOR4* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                    std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXVec3Transform(&At(out, outStride, i), &At(v, vStride, i), m);
    }
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                         std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXVec3TransformCoord(&At(out, outStride, i), &At(v, vStride, i), m);
    }
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormalArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                          std::uint32_t vStride, const D3DXMATRIX* m, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXVec3TransformNormal(&At(out, outStride, i), &At(v, vStride, i), m);
    }
    return out;
}

// Takes a point through world, view and projection to normalised coordinates, then to viewport
// pixels and depth. With a null viewport the result stays in normalised coordinates. Points behind
// the eye are not rejected, so a caller that cares must test for them.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world)
{
    const D3DXMATRIX m = Combined(projection, view, world);
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, v, &m);
    if (viewport != nullptr) {
        // Normalised x from -1 to 1 spans the viewport from left to right, while y is flipped
        // because pixels count downwards. In an 800 x 600 viewport at (0, 0), the point (0, 0)
        // lands on (400, 300) and y = 1 lands on row 0.
        r.x = static_cast<float>(viewport->X) + (1.0f + r.x) * static_cast<float>(viewport->Width) / 2.0f;
        r.y = static_cast<float>(viewport->Y) + (1.0f - r.y) * static_cast<float>(viewport->Height) / 2.0f;
        r.z = viewport->MinZ + r.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = r;
    return out;
}

// Undoes D3DXVec3Project: first the viewport mapping, then the inverse of the combined matrix.
// Returns null and leaves out untouched when that matrix has no inverse.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world)
{
    D3DXMATRIX m = Combined(projection, view, world);
    // Inverting in place works because the inverse is completed in a separate matrix before m is
    // overwritten.
    if (D3DXMatrixInverse(&m, nullptr, &m) == nullptr) {
        return nullptr;
    }
    D3DXVECTOR3 r = *v;
    if (viewport != nullptr) {
        // Each line reverses its counterpart in D3DXVec3Project: pixel (400, 300) of an 800 x 600
        // viewport at the origin returns to (0, 0). Width and height must not be 0.
        r.x = 2.0f * (r.x - static_cast<float>(viewport->X)) / static_cast<float>(viewport->Width) - 1.0f;
        r.y = 1.0f - 2.0f * (r.y - static_cast<float>(viewport->Y)) / static_cast<float>(viewport->Height);
        const float range = viewport->MaxZ - viewport->MinZ;
        // When MinZ equals MaxZ the depth mapping cannot be reversed, so z passes through
        // unchanged instead of being divided by zero.
        r.z = range != 0.0f ? (r.z - viewport->MinZ) / range : r.z;
    }
    // The inverse of a perspective matrix gives w values other than 1, so the division inside
    // TransformCoord is needed on the way back as well.
    D3DXVec3TransformCoord(out, &r, &m);
    return out;
}

// The matrices are combined again for each element. For a long array, combining them once and
// calling D3DXVec3TransformCoordArray avoids that cost, but the viewport mapping must then be done
// separately.
D3DXVECTOR3* D3DXVec3ProjectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                  std::uint32_t vStride, const D3DVIEWPORT9* viewport, const D3DXMATRIX* projection,
                                  const D3DXMATRIX* view, const D3DXMATRIX* world, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXVec3Project(&At(out, outStride, i), &At(v, vStride, i), viewport, projection, view, world);
    }
    return out;
}

// Whether the inverse exists depends on the matrices and not on the points, so a singular
// combination already fails on the first element. With a count of 0 no check is made and out is
// returned.
D3DXVECTOR3* D3DXVec3UnprojectArray(D3DXVECTOR3* out, std::uint32_t outStride, const D3DXVECTOR3* v,
                                    std::uint32_t vStride, const D3DVIEWPORT9* viewport,
                                    const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world,
                                    std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (D3DXVec3Unproject(&At(out, outStride, i), &At(v, vStride, i), viewport, projection, view, world) ==
            nullptr) {
            return nullptr;
        }
    }
    return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// Uses the given w in place of 1, so w = 0 transforms a direction and w = 1 a point. No division
// follows.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    const D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                        v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                        v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
    *out = r;
    return out;
}

// Divides by the length over all four components, w included; this is not the division by w that
// turns a homogeneous vector into a point.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v)
{
    const float length = std::sqrt(D3DXVec4Dot(v, v));
    *out = length > 0.0f ? D3DXVECTOR4(v->x / length, v->y / length, v->z / length, v->w / length)
                         : D3DXVECTOR4(0, 0, 0, 0);
    return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return *m == Identity(); }

// Each element is a row of a times a column of b. The separate r is essential: out is often a or
// b, and writing in place would feed finished elements back into the sums still to come.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
    return out;
}

// Transposes the finished product in place, which D3DXMatrixTranspose permits because it too
// builds its result aside.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMatrixMultiply(out, a, b);
    return D3DXMatrixTranspose(out, out);
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m->m[j][i];
        }
    }
    *out = r;
    return out;
}

namespace {

// Cofactor expansion; the adjugate lands in `adjugate` (transposed cofactors).
float Adjugate(const D3DXMATRIX& m, D3DXMATRIX& adjugate)
{
    // Views the matrix as 16 consecutive floats in row order, so row r, column c is a[4 * r + c];
    // a[6] is row 1, column 2, counted from 0.
    const float* a = &m.m[0][0];
    float inv[16];
    // Each entry is a signed 3 x 3 determinant written out as six products, with row and column
    // already swapped. The signs and indices depend on one another, so a change to one term breaks
    // the identity that m times the adjugate equals the determinant times the identity matrix.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    std::memcpy(adjugate.m, inv, sizeof inv);
    // Expands the determinant along the first row. The cofactors of that row sit in the first
    // column of the adjugate, hence the indices 0, 4, 8 and 12.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m)
{
    D3DXMATRIX adjugate;
    return Adjugate(*m, adjugate);
}

// Divides the adjugate by the determinant. The determinant is reported, if asked for, even on
// failure; out is written only on success, so a caller's matrix survives a null return.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    D3DXMATRIX adjugate;
    const float det = Adjugate(*m, adjugate);
    if (determinant != nullptr) {
        *determinant = det;
    }
    // Only an exact zero or a determinant that is not finite is refused. A nearly singular matrix
    // still gets an inverse, with correspondingly large elements.
    if (det == 0.0f || !std::isfinite(det)) {
        return nullptr;
    }
    const float inv = 1.0f / det;
    for (auto& row : adjugate.m) {
        for (float& value : row) {
            value *= inv;
        }
    }
    *out = adjugate;
    return out;
}

// The offsets belong in the fourth row because points are row vectors: (x, y, z, 1) picks that row
// up whole.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    return out;
}

// Angles are in radians. A quarter turn takes +Y to +Z: the row vector (0, 1, 0) selects the
// second row, (0, c, s), which is then (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// The signs are placed the other way round from the X and Z forms because the cycle runs from Z to
// X: a quarter turn takes +Z to +X.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +X to +Y, since the first row (c, s, 0) becomes (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The axis may have any length except zero, as it is normalised here. A zero axis stays zero and
// leaves cos(angle) on the diagonal, which is not a rotation. For the Z axis the terms reduce to
// D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                      t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                      t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return out;
}

// Expects a unit quaternion, since the formula does not divide by the length. For (0, 0, 0.7071,
// 0.7071), _11 is 1 - 2 * 0.5 = 0 and _12 is 2 * 0.5 = 1, the quarter turn about Z that
// D3DXMatrixRotationZ gives.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    const float x = q->x;
    const float y = q->y;
    const float z = q->z;
    const float w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

// Roll about Z is applied first, then pitch about X, then yaw about Y. Reordering the product
// changes the orientation and breaks agreement with D3DXQuaternionRotationYawPitchRoll.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    D3DXMATRIX z;
    D3DXMATRIX x;
    D3DXMATRIX y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

// Scales about one centre along rotated axes, then rotates about another centre, then translates.
// Null arguments drop their step out of the chain.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCentre,
                                     const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                     const D3DXVECTOR3* rotationCentre, const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation)
{
    D3DXMATRIX scale;
    if (scaling != nullptr) {
        D3DXMatrixScaling(&scale, scaling->x, scaling->y, scaling->z);
    } else {
        D3DXMatrixIdentity(&scale);
    }
    D3DXMATRIX orientation = Rotation(scalingRotation);
    D3DXMATRIX orientationInverse;
    // The transpose of a rotation matrix is its inverse, which is cheaper than D3DXMatrixInverse
    // but holds only if scalingRotation is a unit quaternion.
    D3DXMatrixTranspose(&orientationInverse, &orientation);
    *out = Translation(scalingCentre, -1.0f) * orientationInverse * scale * orientation *
           Translation(scalingCentre, 1.0f) * Translation(rotationCentre, -1.0f) * Rotation(rotation) *
           Translation(rotationCentre, 1.0f) * Translation(translation, 1.0f);
    return out;
}

// The uniform scale comes first and is taken about the origin; the rotation centre therefore
// applies to points that are already scaled. With scaling 2 and no rotation, (1, 0, 0) becomes (2,
// 0, 0) whatever the centre is.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling, const D3DXVECTOR3* rotationCentre,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation)
{
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, scaling, scaling, scaling);
    *out = scale * Translation(rotationCentre, -1.0f) * Rotation(rotation) * Translation(rotationCentre, 1.0f) *
           Translation(translation, 1.0f);
    return out;
}

// Splits a matrix made as scale, then rotation, then translation. Scale factors are row lengths,
// so they are never negative. If one is zero the call fails after writing scale and translation
// but leaves rotation unset, so the result must be checked before rotation is used.
HRESULT D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                            const D3DXMATRIX* m)
{
    const D3DXVECTOR3 rows[3] = {{m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
    const D3DXVECTOR3 s(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
    *translation = D3DXVECTOR3(m->_41, m->_42, m->_43);
    *scale = s;
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
        return D3DERR_INVALIDCALL;
    }
    // Dividing each row by its own length leaves unit rows, which the conversion to a quaternion
    // needs. A row (0, 2, 0) has scale 2 and becomes (0, 1, 0).
    D3DXMATRIX pure(rows[0].x / s.x, rows[0].y / s.x, rows[0].z / s.x, 0, rows[1].x / s.y, rows[1].y / s.y,
                    rows[1].z / s.y, 0, rows[2].x / s.z, rows[2].y / s.z, rows[2].z / s.z, 0, 0, 0, 0, 1);
    D3DXQuaternionRotationMatrix(rotation, &pure);
    return D3D_OK;
}

// Builds the view axes with +Z from the eye towards the target. The axes go into the columns and
// the negated dot products into the fourth row, so the eye itself maps to (0, 0, 0). eye and at
// must differ, and up must not be parallel to the line between them, or an axis collapses to zero.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    D3DXVECTOR3 z = *at - *eye;
    D3DXVec3Normalize(&z, &z);
    D3DXVECTOR3 x;
    D3DXVec3Cross(&x, up, &z);
    D3DXVec3Normalize(&x, &x);
    D3DXVECTOR3 y;
    // z and x are perpendicular unit vectors here, so their cross product already has unit length.
    // The given up therefore need only point roughly upwards.
    D3DXVec3Cross(&y, &z, &x);
    *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                      -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
    return out;
}

// Differs from the left-handed form only in the direction of z, which points from the target back
// to the eye, so visible points have negative view z.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    D3DXVECTOR3 z = *eye - *at;
    D3DXVec3Normalize(&z, &z);
    D3DXVECTOR3 x;
    D3DXVec3Cross(&x, up, &z);
    D3DXVec3Normalize(&x, &x);
    D3DXVECTOR3 y;
    D3DXVec3Cross(&y, &z, &x);
    *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                      -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
    return out;
}

// fovY is the full vertical angle in radians and aspect is width over height. The 1 in the third
// row copies view z into w, so dividing by w makes distant things smaller.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    // Chosen so that depth runs from 0 at zNear to 1 at zFar. With planes 1 and 101, q is 1.01: z
    // = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 102.01 - 1.01 = 101, which divided by w = 101
    // is 1. The planes must differ.
    const float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

// View z is negative ahead of the eye, so w takes -z and q has the planes swapped in its
// denominator. Depth still runs from 0 at -zNear to 1 at -zFar.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    const float q = zFar / (zNear - zFar);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, -1, 0, 0, zNear * q, 0);
    return out;
}

// width and height measure the visible rectangle at the near plane, not at the screen: x = width /
// 2 at z = zNear gives zNear, which divided by w = zNear is 1.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    const float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(2 * zNear / width, 0, 0, 0, 0, 2 * zNear / height, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

// w stays 1, so size does not depend on distance, and depth is linear: (z - zNear) / (zFar -
// zNear).
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    *out = D3DXMATRIX(2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / (zFar - zNear), 0, 0, 0,
                      zNear / (zNear - zFar), 1);
    return out;
}

// Maps left to -1 and right to 1, and likewise bottom and top. With left 0, right 800, bottom 600
// and top 0, the point (0, 0) becomes (-1, 1), so passing bottom greater than top gives
// coordinates that count downwards.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar)
{
    *out = D3DXMATRIX(2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (zFar - zNear), 0,
                      (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
    return out;
}

// Only the z scale differs from the left-handed form: its sign is reversed so that view z from
// -zNear to -zFar gives depth 0 to 1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar)
{
    *out = D3DXMATRIX(2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (zNear - zFar), 0,
                      (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
    return out;
}

// Mirrors points by subtracting twice their signed distance along the normal, which is why the
// plane is normalised first. For the plane y = 3, that is (0, 1, 0, -3), y becomes -y + 6, so 1
// goes to 5. A mirror also reverses triangle winding.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane)
{
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, plane);
    *out = D3DXMATRIX(1 - 2 * p.a * p.a, -2 * p.b * p.a, -2 * p.c * p.a, 0, -2 * p.a * p.b, 1 - 2 * p.b * p.b,
                      -2 * p.c * p.b, 0, -2 * p.a * p.c, -2 * p.b * p.c, 1 - 2 * p.c * p.c, 0, -2 * p.a * p.d,
                      -2 * p.b * p.d, -2 * p.c * p.d, 1);
    return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    const float length = D3DXQuaternionLength(q);
    *out = length > 0.0f ? D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length)
                         : D3DXQUATERNION(0, 0, 0, 0);
    return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

// Conjugate over squared length, so it also inverts quaternions that are not of unit length: (0,
// 0, 0, 2) gives w = 2 / 4 = 0.5. Zero has no inverse and returns zero.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    const float norm = D3DXQuaternionDot(q, q);
    if (norm == 0.0f) {
        *out = D3DXQUATERNION(0, 0, 0, 0);
        return out;
    }
    *out = D3DXQUATERNION(-q->x / norm, -q->y / norm, -q->z / norm, q->w / norm);
    return out;
}

// The result applies a first and then b, matching the product of their matrices in the same order.
// In the usual Hamilton notation this is b times a, so the operands look reversed next to textbook
// formulas.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    const D3DXQUATERNION r(b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y,
                           b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
                           b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w,
                           b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z);
    *out = r;
    return out;
}

// Stores half the angle, as quaternions require: a half turn about Y gives (0, 1, 0, 0). The axis
// need not be of unit length but must not be zero.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    const float s = std::sin(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

// Expects the upper 3 x 3 part to be a pure rotation, with scale removed as D3DXMatrixDecompose
// does. Each branch takes its square root from a component known to be large and gets the others
// by dividing by it, so the divisor stays well away from zero.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m)
{
    const float trace = m->_11 + m->_22 + m->_33;
    if (trace > 0.0f) {
        // s is four times w. For the identity the trace is 3, so s = sqrt(4) * 2 = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        *out = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, s / 4.0f);
    } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
        // Reached when w is small or zero. A half turn about X has diagonal 1, -1, -1 and trace
        // -1; here s = sqrt(4) * 2 = 4 and x = 1, whereas the first formula would have divided by
        // zero.
        const float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        *out = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 >= m->_33) {
        const float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        *out = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        const float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        *out = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f, (m->_12 - m->_21) / s);
    }
    return out;
}

// The product of the roll, pitch and yaw quaternions multiplied out, in that order of application,
// so it describes the same rotation as D3DXMatrixRotationYawPitchRoll.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll)
{
    const float cy = std::cos(yaw / 2.0f);
    const float sy = std::sin(yaw / 2.0f);
    const float cp = std::cos(pitch / 2.0f);
    const float sp = std::sin(pitch / 2.0f);
    const float cr = std::cos(roll / 2.0f);
    const float sr = std::sin(roll / 2.0f);
    *out = D3DXQUATERNION(cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
                          cy * cp * cr + sy * sp * sr);
    return out;
}

// Blends two unit quaternions at constant angular speed, giving a at t = 0 and, at t = 1, b or its
// negative, which is the same rotation.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t)
{
    float dot = D3DXQuaternionDot(a, b);
    float from = 1.0f - t;
    float to = t;
    // A quaternion and its negative are the same rotation, so a negative dot product means that
    // the other sign of b is nearer. Negating its weight takes the shorter way round, and since
    // sine is odd the sign survives the formula below.
    if (dot < 0.0f) {
        to = -to;
        dot = -dot;
    }
    // For nearly equal inputs sin(theta) approaches zero, so the plain linear weights are kept.
    // This also keeps a dot product that rounding has pushed above 1 away from acos.
    if (1.0f - dot > 0.001f) {
        const float theta = std::acos(dot);
        from = std::sin(theta * from) / std::sin(theta);
        to = std::sin(theta * to) / std::sin(theta);
    }
    *out = D3DXQUATERNION(from * a->x + to * b->x, from * a->y + to * b->y, from * a->z + to * b->z,
                          from * a->w + to * b->w);
    return out;
}

// Either output may be null. The axis is the raw vector part, so its length is sin(angle / 2) for
// a unit quaternion; callers that need a unit axis must normalise it.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle)
{
    if (axis != nullptr) {
        *axis = D3DXVECTOR3(q->x, q->y, q->z);
    }
    if (angle != nullptr) {
        *angle = 2.0f * std::acos(std::clamp(q->w, -1.0f, 1.0f));
    }
}

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w; }

float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }

float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

// Divides d together with the normal, which keeps the same plane and makes D3DXPlaneDotCoord
// return a true signed distance. A zero normal gives an all-zero plane.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = length > 0.0f ? D3DXPLANE(p->a / length, p->b / length, p->c / length, p->d / length)
                         : D3DXPLANE(0, 0, 0, 0);
    return out;
}

// d is chosen so that the point itself satisfies the plane equation: point (0, 3, 0) with normal
// (0, 1, 0) gives d = -3. The normal is used at its given length.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

// The order of the points sets the side the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0) give +Z,
// and swapping the last two gives -Z. Points on one line have no normal and produce a zero plane.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c)
{
    const D3DXVECTOR3 ab = *b - *a;
    const D3DXVECTOR3 ac = *c - *a;
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &ab, &ac);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, a, &normal);
}

// Treats a and b as two points on an endless line, so the hit may lie outside the segment. Returns
// null, with out untouched, when the line runs parallel to the plane.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b)
{
    const D3DXVECTOR3 direction = *b - *a;
    const float denominator = D3DXPlaneDotNormal(p, &direction);
    if (denominator == 0.0f) {
        return nullptr;
    }
    // For the plane y = 3 with a at y = 1 and b at y = 2, the denominator is 1 and the plane value
    // at a is -2, so t = 2 and the hit is at y = 3, beyond b.
    const float t = -D3DXPlaneDotCoord(p, a) / denominator;
    *out = *a + direction * t;
    return out;
}

// Multiplies the four coefficients as a row vector. For a plane to follow points moved by a
// matrix, m must be the inverse transpose of that matrix, not the matrix itself. The result is not
// renormalised.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m)
{
    const D3DXVECTOR4 v(p->a, p->b, p->c, p->d);
    D3DXVECTOR4 r;
    D3DXVec4Transform(&r, &v, m);
    *out = D3DXPLANE(r.x, r.y, r.z, r.w);
    return out;
}

// Alpha is blended like the other channels and t is not clamped; values that leave 0..1 are
// limited only on conversion to D3DCOLOR.
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float t)
{
    *out = D3DXCOLOR(a->r + (b->r - a->r) * t, a->g + (b->g - a->g) * t, a->b + (b->b - a->b) * t,
                     a->a + (b->a - a->a) * t);
    return out;
}

D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b)
{
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}

// Requires at least one point, since the first one seeds both corners. Starting from zero instead
// would wrongly stretch the box to the origin.
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, std::uint32_t count, std::uint32_t stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max)
{
    if (first == nullptr || min == nullptr || max == nullptr || count == 0) {
        return D3DERR_INVALIDCALL;
    }
    *min = *max = *first;
    for (std::uint32_t i = 1; i < count; ++i) {
        // min is both input and output here, which D3DXVec3Minimize allows.
        D3DXVec3Minimize(min, min, &At(first, stride, i));
        D3DXVec3Maximize(max, max, &At(first, stride, i));
    }
    return D3D_OK;
}

// The centre is the average of the points and the radius reaches the farthest one, so every point
// is covered, though not by the smallest sphere. Points at x = 0, 0 and 3 give centre 1 and radius
// 2, where 1.5 would do. centre must not point into the array, because the second pass reads the
// points after it is written.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* first, std::uint32_t count, std::uint32_t stride,
                                  D3DXVECTOR3* centre, float* radius)
{
    if (first == nullptr || centre == nullptr || radius == nullptr || count == 0) {
        return D3DERR_INVALIDCALL;
    }
    D3DXVECTOR3 sum(0, 0, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const D3DXVECTOR3& point = At(first, stride, i);
        // A point that is not a number or endless has no sphere; callers fall back on failure.
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
            return D3DERR_INVALIDCALL;
        }
        sum += point;
    }
    *centre = sum / static_cast<float>(count);
    float farthest = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        const D3DXVECTOR3 d = At(first, stride, i) - *centre;
        farthest = std::max(farthest, D3DXVec3Length(&d));
    }
    *radius = farthest;
    return D3D_OK;
}

// Narrows the stretch of the ray that lies inside the box one axis at a time; it misses once the
// stretch is empty. The direction may have any length. From (-1, 0.5, 0.5) along +X, a unit box at
// the origin is entered at 1 and left at 2, so it is hit.
bool D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* rayPosition,
                       const D3DXVECTOR3* rayDirection)
{
    // Starting at 0 rather than minus infinity drops boxes wholly behind the origin, while an
    // origin inside the box still counts as a hit.
    float near = 0.0f;
    float far = INFINITY;
    const float lo[3] = {min->x, min->y, min->z};
    const float hi[3] = {max->x, max->y, max->z};
    const float origin[3] = {rayPosition->x, rayPosition->y, rayPosition->z};
    const float direction[3] = {rayDirection->x, rayDirection->y, rayDirection->z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces can never cross them, so it hits only if it starts
        // between them. Handling it here also avoids 0 / 0 when the origin lies exactly on a face.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        // A negative direction component meets the high face first, so the two distances are put
        // in order before the stretch is narrowed.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) {
            return false;
        }
    }
    return true;
}

// Finds the point of the ray nearest the centre and compares squared distances, which saves a
// square root. Touching the surface counts as a hit.
bool D3DXSphereBoundProbe(const D3DXVECTOR3* centre, float radius, const D3DXVECTOR3* rayPosition,
                          const D3DXVECTOR3* rayDirection)
{
    const D3DXVECTOR3 toCentre = *centre - *rayPosition;
    const float lengthSq = D3DXVec3LengthSq(rayDirection);
    // Without a direction the ray is a single point, so the test becomes whether that point lies
    // in the sphere, and the division below is avoided.
    if (lengthSq == 0.0f) {
        return D3DXVec3LengthSq(&toCentre) <= radius * radius;
    }
    // Dividing by the squared length allows a direction of any length. Clamping to 0 makes the
    // start the nearest point when the sphere is behind, so such a sphere is hit only if it
    // contains the start.
    const float t = std::max(D3DXVec3Dot(&toCentre, rayDirection) / lengthSq, 0.0f);
    const D3DXVECTOR3 closest = *rayPosition + *rayDirection * t - *centre;
    return D3DXVec3LengthSq(&closest) <= radius * radius;
}

// Solves for the hit directly in triangle coordinates, without building the plane. Both faces
// count, since the sign of det is not tested. u weights p1, v weights p2 and p0 gets 1 - u - v.
// distance is in multiples of the direction's length, so it is a true distance only for a unit
// direction. Outputs may be null and are written only on a hit.
bool D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPosition, const D3DXVECTOR3* rayDirection, float* u, float* v,
                      float* distance)
{
    const D3DXVECTOR3 edge1 = *p1 - *p0;
    const D3DXVECTOR3 edge2 = *p2 - *p0;
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, rayDirection, &edge2);
    const float det = D3DXVec3Dot(&edge1, &p);
    // det is near zero when the ray runs along the triangle's plane or the triangle has no area.
    // The limit is absolute, so it also depends on the triangle's size and the direction's length.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    const D3DXVECTOR3 t = *rayPosition - *p0;
    const float uu = D3DXVec3Dot(&t, &p) * inv;
    if (uu < 0.0f || uu > 1.0f) {
        return false;
    }
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &t, &edge1);
    const float vv = D3DXVec3Dot(rayDirection, &q) * inv;
    // uu is known to be at least 0 here, so testing the sum also rules out vv above 1.
    if (vv < 0.0f || uu + vv > 1.0f) {
        return false;
    }
    const float d = D3DXVec3Dot(&edge2, &q) * inv;
    // The line through the ray meets the triangle, but behind the starting point.
    if (d < 0.0f) {
        return false;
    }
    if (u != nullptr) {
        *u = uu;
    }
    if (v != nullptr) {
        *v = vv;
    }
    if (distance != nullptr) {
        *distance = d;
    }
    return true;
}
