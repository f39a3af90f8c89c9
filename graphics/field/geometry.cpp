/*
 * Works out aligned frames, rays, hit tests, boxes and headings by vector arithmetic, keeping no
 * state between calls. MatrixRotationBetween chains two rotations found by the local
 * axis-and-angle helper, and both box functions read positions from a vertex buffer under a
 * read-only lock. The vertex list that CollectSubsetVertices fills is in the form
 * ComputeSubsetBoundingBox takes. The heading functions bring their angles into one turn through
 * WrapHeading before they use them.
 */
#include "graphics/field/geometry.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

#include "graphics/device/d3d_application.h"
#include "graphics/model/d3d_mesh.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTiny = 1e-6f;
constexpr float kHuge = 3.4028235e38f;

// Expects unit vectors, as the length of their cross product is read as the sine of the angle. The
// sine alone gives at most a quarter turn, so a negative dot product turns the angle into pi minus
// it.
void AxisAndAngle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3& axis, float& angle)
{
    D3DXVec3Cross(&axis, &a, &b);
    const float length = D3DXVec3Length(&axis);
    angle = 0;
    if (length < kTiny) {
        // Parallel or opposite vectors have no cross product to turn about, so a vector
        // perpendicular to a is used. For a along y the first choice is zero too: (0, 1, 0) ends
        // with (-1, 0, 0).
        axis = D3DXVECTOR3(a.z, 0, -a.x);
        if (D3DXVec3Length(&axis) < kTiny) {
            axis = D3DXVECTOR3(-a.y, a.x, 0);
        }
    } else {
        angle = static_cast<float>(std::asin(static_cast<double>(std::min(length, 1.0f))));
    }
    if (D3DXVec3Dot(&a, &b) < 0) {
        angle = kPi - angle;
    }
}

D3DXVECTOR3 PositionAt(const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t index)
{
    D3DXVECTOR3 p;
    std::memcpy(&p, vertices + static_cast<std::size_t>(index) * stride, sizeof p);
    return p;
}

} // namespace

// The second rotation starts from fromUp as the first has left it, so the order of the product
// matters: with row vectors, first is applied before second.
D3DXMATRIX* MatrixRotationBetween(D3DXMATRIX* out, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                                  const D3DXVECTOR3& fromUp, const D3DXVECTOR3& toUp)
{
    D3DXVECTOR3 axis;
    float angle = 0;
    AxisAndAngle(from, to, axis, angle);
    D3DXMATRIX first;
    D3DXMatrixRotationAxis(&first, &axis, angle);
    D3DXVECTOR3 up;
    D3DXVec3TransformNormal(&up, &fromUp, &first);
    AxisAndAngle(up, toUp, axis, angle);
    D3DXMATRIX second;
    D3DXMatrixRotationAxis(&second, &axis, angle);
    *out = first * second;
    return out;
}

// Takes from v its part along n, which must be of unit length, and normalizes the rest. When v
// lies along n, the y axis and then the z axis stand in: n = v = (0, 1, 0) gives (0, 0, 1).
D3DXVECTOR3* PerpendicularDirection(D3DXVECTOR3* out, const D3DXVECTOR3& n, const D3DXVECTOR3& v)
{
    *out = v - n * D3DXVec3Dot(&v, &n);
    if (D3DXVec3Length(out) < kTiny) {
        *out = D3DXVECTOR3(0, 1, 0) - n * n.y;
        if (D3DXVec3Length(out) < kTiny) {
            *out = D3DXVECTOR3(0, 0, 1) - n * n.z;
        }
    }
    *out = *out / D3DXVec3Length(out);
    return out;
}

int ScreenToRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction, float x, float y, const RECT* rect)
{
    // Only the rectangle's size counts, so x and y are measured from its corner. The matrices stay
    // identity when there is no device.
    const auto [width, height] = D3D_BackBufferSize();
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const float w = rect != nullptr ? static_cast<float>(rect->right - rect->left) : W;
    const float h = rect != nullptr ? static_cast<float>(rect->bottom - rect->top) : H;
    D3DXMATRIX projection, world, view;
    D3DXMatrixIdentity(&projection);
    D3DXMatrixIdentity(&world);
    D3DXMatrixIdentity(&view);
    if (IDirect3DDevice9* device = D3D_Device()) {
        device->GetTransform(D3DTS_PROJECTION, &projection);
        device->GetTransform(D3DTS_WORLD, &world);
        device->GetTransform(D3DTS_VIEW, &view);
    }
    // Maps the pixel to -1..1 and undoes the projection's scale at view depth 1: x = 400 of a
    // width of 800 gives 0, the middle.
    const float vx = (2 * x / std::trunc(W * (w / W)) - 1) / projection._11;
    const float vy = -(2 * y / std::trunc(H * (h / H)) - 1) / projection._22;
    D3DXMATRIX worldView = world * view;
    D3DXMATRIX m;
    // The inverse of world times view takes the ray into the space the device's world matrix
    // starts from. The direction is not normalized.
    D3DXMatrixInverse(&m, nullptr, &worldView);
    *direction = D3DXVECTOR3(vx * m._11 + vy * m._21 + m._31, vx * m._12 + vy * m._22 + m._32,
                             vx * m._13 + vy * m._23 + m._33);
    *origin = D3DXVECTOR3(m._41, m._42, m._43);
    return 1;
}

bool PointInTriangleXZ(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    // Twice the signed area on the ground; zero means the triangle has no area there. With a (0,
    // 0), b (4, 0), c (0, 4) and p (1, 1) as x and z, det is 16, u and v are 0.25, and p is
    // inside. Points on an edge count as inside.
    const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (det == 0) {
        return false;
    }
    const float u = ((p.x - a.x) * (c.z - a.z) - (c.x - a.x) * (p.z - a.z)) / det;
    if (u < 0) {
        return false;
    }
    const float v = ((p.x - a.x) * (b.z - a.z) - (b.x - a.x) * (p.z - a.z)) / -det;
    return v >= 0 && u + v <= 1;
}

bool ClosestPointsOfLines(D3DXVECTOR3* pOut, D3DXVECTOR3* qOut, float* s, float* t, const D3DXVECTOR3& p0,
                          const D3DXVECTOR3& p1, const D3DXVECTOR3& q0, const D3DXVECTOR3& q1)
{
    const D3DXVECTOR3 d1 = p1 - p0;
    const D3DXVECTOR3 d2 = q1 - q0;
    const D3DXVECTOR3 w = p0 - q0;
    const float uu = D3DXVec3Dot(&d1, &d1);
    const float uv = D3DXVec3Dot(&d1, &d2);
    const float vv = D3DXVec3Dot(&d2, &d2);
    const float uw = D3DXVec3Dot(&d1, &w);
    const float vw = D3DXVec3Dot(&d2, &w);
    const float den = uu * vv - uv * uv;
    bool crossing = true;
    if (std::fabs(den) > 1.1754944e-38f) {
        *s = (uv * vw - vv * uw) / den;
        *t = (uu * vw - uv * uw) / den;
    } else {
        *s = uu != 0 ? uw / uu : 0;
        *t = vv != 0 ? vw / vv : 0;
        crossing = false;
    }
    *pOut = p0 + d1 * *s;
    *qOut = q0 + d2 * *t;
    return crossing;
}

HRESULT ComputeMeshBoundingBox(ID3DXMesh* mesh, D3DXVECTOR3* min, D3DXVECTOR3* max, const D3DXMATRIX* matrix)
{
    void* data = nullptr;
    // A failed lock leaves min and max as they were. A mesh with no vertices leaves them inverted,
    // min above max.
    const HRESULT hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    if (FAILED(hr)) {
        return hr;
    }
    *min = D3DXVECTOR3(kHuge, kHuge, kHuge);
    *max = D3DXVECTOR3(-kHuge, -kHuge, -kHuge);
    for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
        D3DXVECTOR3 p = PositionAt(static_cast<const std::uint8_t*>(data), mesh->GetNumBytesPerVertex(), v);
        if (matrix != nullptr) {
            D3DXVec3TransformCoord(&p, &p, matrix);
        }
        D3DXVec3Minimize(min, min, &p);
        D3DXVec3Maximize(max, max, &p);
    }
    return mesh->UnlockVertexBuffer();
}

HRESULT ComputeSubsetBoundingBox(ID3DXMesh* mesh, const std::vector<std::uint16_t>& indices, D3DXVECTOR3* min,
                                 D3DXVECTOR3* max)
{
    *min = D3DXVECTOR3(kHuge, kHuge, kHuge);
    *max = D3DXVECTOR3(-kHuge, -kHuge, -kHuge);
    void* data = nullptr;
    const HRESULT hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    if (FAILED(hr)) {
        return hr;
    }
    for (std::uint16_t index : indices) {
        // Indices past the mesh's last vertex are passed over, so they never read outside the
        // locked buffer.
        if (index < mesh->GetNumVertices()) {
            const D3DXVECTOR3 p =
                PositionAt(static_cast<const std::uint8_t*>(data), mesh->GetNumBytesPerVertex(), index);
            D3DXVec3Minimize(min, min, &p);
            D3DXVec3Maximize(max, max, &p);
        }
    }
    mesh->UnlockVertexBuffer();
    return hr;
}

HRESULT CollectSubsetVertices(const D3DMesh* container, std::uint32_t material, std::vector<std::uint16_t>& out)
{
    out.clear();
    ID3DXMesh* mesh = container->MeshData.pMesh;
    std::uint32_t count = 0;
    mesh->GetAttributeTable(nullptr, &count);
    std::vector<D3DXATTRIBUTERANGE> table(count);
    mesh->GetAttributeTable(table.data(), &count);
    // The set drops the repeats of vertices shared between faces and leaves the output in
    // ascending order.
    std::set<std::uint16_t> vertices;
    for (const D3DXATTRIBUTERANGE& range : table) {
        for (std::uint32_t f = range.FaceStart; range.AttribId == material && f < range.FaceStart + range.FaceCount; ++f) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                vertices.insert(static_cast<std::uint16_t>(mesh->Index(f, c)));
            }
        }
    }
    out.assign(vertices.begin(), vertices.end());
    return S_OK;
}

float WrapHeading(float angle)
{
    while (angle < 0) {
        angle += kTwoPi;
    }
    // The remainder is needed after the loop as well: a tiny negative angle plus a full turn can
    // round to the full turn, which becomes 0 here.
    return std::fmod(angle, kTwoPi);
}

float HeadingAngle(const D3DXVECTOR3& v) { return WrapHeading(std::atan2(v.z, v.x)); }

float AngleDistance(float a, float b)
{
    a = WrapHeading(a);
    b = WrapHeading(b);
    // Lifts b by a turn so that the difference is not negative. In degrees, 350 and 10 become 350
    // and 370, 20 apart; 10 and 350 differ by 340, which the last line folds to 20.
    if (a > b) {
        b += kTwoPi;
    }
    const float d = b - a;
    return d > kPi ? kTwoPi - d : d;
}
