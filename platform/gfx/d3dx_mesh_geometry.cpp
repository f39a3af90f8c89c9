// Tangents and ray picking on meshes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"

namespace {

// The type must match as well as the usage, so a position stored in another format counts as
// absent. That lets callers copy a fixed-size vector from Offset with no conversion. The pointer
// refers to the mesh's own element list and is not the caller's to free.
const D3DVERTEXELEMENT9* Element(const ID3DXMesh& mesh, std::uint8_t usage, std::uint32_t index, std::uint8_t type)
{
    for (const D3DVERTEXELEMENT9& element : mesh.elements()) {
        if (element.Stream == 0 && element.Usage == usage && element.UsageIndex == index && element.Type == type) {
            return &element;
        }
    }
    return nullptr;
}

// Vertex elements sit at byte offsets, so the value is copied out rather than read through a cast
// pointer, which would assume alignment and break the aliasing rules. T has to be trivially
// copyable.
template <class T>
T Read(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// With wrapping on, a texture coordinate difference of more than half a turn but less than a whole
// one takes the short way round; a face spanning the whole texture or tiling it keeps its span.
float Wrapped(float d)
{
    // For example 0.9 becomes -0.1 and -0.75 becomes 0.25, while 0.5, 1.0 and 3.0 stay as they
    // are.
    const float size = std::fabs(d);
    return size > 0.5f && size < 1.0f ? d - std::copysign(1.0f, d) : d;
}

// Each axis wraps on its own, so a face may cross the texture's edge in one direction and keep its
// plain difference in the other.
D3DXVECTOR2 Difference(const D3DXVECTOR2& to, const D3DXVECTOR2& from, bool wrap)
{
    const D3DXVECTOR2 d = to - from;
    return wrap ? D3DXVECTOR2(Wrapped(d.x), Wrapped(d.y)) : d;
}

constexpr std::uint32_t kNoNeighbour = 0xFFFFFFFF;

} // namespace

// Works in two passes: each face adds its unnormalised directions to its vertices, then each
// vertex's sum is straightened against the normal, normalised and stored. Because the sums are not
// normalised per face, faces with longer direction vectors pull harder on a shared vertex.
HRESULT D3DXComputeTangent(ID3DXMesh* mesh, std::uint32_t texStage, std::uint32_t tangentIndex,
                           std::uint32_t binormIndex, std::uint32_t wrap, const std::uint32_t* adjacency)
{
    if (mesh == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = Element(*mesh, D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
    const D3DVERTEXELEMENT9* uv = Element(*mesh, D3DDECLUSAGE_TEXCOORD, texStage, D3DDECLTYPE_FLOAT2);
    const D3DVERTEXELEMENT9* tangent = Element(*mesh, D3DDECLUSAGE_TANGENT, tangentIndex, D3DDECLTYPE_FLOAT3);
    const D3DVERTEXELEMENT9* binormal =
        binormIndex == D3DX_DEFAULT ? nullptr : Element(*mesh, D3DDECLUSAGE_BINORMAL, binormIndex, D3DDECLTYPE_FLOAT3);
    const D3DVERTEXELEMENT9* normal = Element(*mesh, D3DDECLUSAGE_NORMAL, 0, D3DDECLTYPE_FLOAT3);
    // A null binormal alone is ambiguous: it is fine when the caller passed D3DX_DEFAULT and an
    // error when a binormal element was asked for but is not there. These checks come before the
    // lock, so they can return directly.
    if (position == nullptr || uv == nullptr || tangent == nullptr || (binormIndex != D3DX_DEFAULT && binormal == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    void* locked = nullptr;
    const HRESULT hr = mesh->LockVertexBuffer(0, &locked);
    if (FAILED(hr)) {
        return hr;
    }
    auto* bytes = static_cast<std::uint8_t*>(locked);
    const std::uint32_t stride = mesh->GetNumBytesPerVertex();
    const std::uint32_t vertices = mesh->GetNumVertices();
    const std::uint32_t faces = mesh->GetNumFaces();
    // Fetches a face's three vertex indices and reports whether they all lie inside the vertex
    // buffer. Callers skip the face on false, before any vertex bytes are read through those
    // indices.
    const auto corners = [&](std::uint32_t face, std::uint32_t* i) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            i[c] = mesh->Index(face, c);
        }
        return i[0] < vertices && i[1] < vertices && i[2] < vertices;
    };
    const auto at = [&](std::uint32_t v) { return Read<D3DXVECTOR3>(bytes + v * stride + position->Offset); };
    std::vector<D3DXVECTOR3> tangents(vertices);
    std::vector<D3DXVECTOR3> binormals(vertices);
    for (std::uint32_t face = 0; face < faces; ++face) {
        std::uint32_t i[3];
        if (!corners(face, i)) {
            continue;
        }
        const auto t = [&](std::uint32_t k) { return Read<D3DXVECTOR2>(bytes + i[k] * stride + uv->Offset); };
        const D3DXVECTOR3 e1 = at(i[1]) - at(i[0]);
        const D3DXVECTOR3 e2 = at(i[2]) - at(i[0]);
        const D3DXVECTOR2 d1 = Difference(t(1), t(0), wrap != 0);
        const D3DXVECTOR2 d2 = Difference(t(2), t(0), wrap != 0);
        // Twice the signed area of the face in texture space. It is zero when the three texture
        // coordinates lie on one line, where no tangent direction exists, so such a face adds
        // nothing. With d1 = (1, 0) and d2 = (0, 1) it is 1, giving s = e1 and b = e2; with the
        // two swapped it is -1, giving s = e2 and b = e1.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        const float r = 1.0f / det;
        const D3DXVECTOR3 s = (e1 * d2.y - e2 * d1.y) * r;
        const D3DXVECTOR3 b = (e2 * d1.x - e1 * d2.x) * r;
        // The face's own corners, and with adjacency the corners of its neighbours that sit where
        // its corners do: split vertices along a seam are smoothed like shared ones.
        std::vector<std::uint32_t> targets(i, i + 3);
        // Only faces directly across an edge are looked at; a split vertex whose face merely
        // touches this one at a corner gets nothing from it here.
        for (std::uint32_t edge = 0; adjacency != nullptr && edge < 3; ++edge) {
            const std::uint32_t neighbour = adjacency[face * 3 + edge];
            std::uint32_t n[3];
            if (neighbour == kNoNeighbour || neighbour >= faces || !corners(neighbour, n)) {
                continue;
            }
            for (std::uint32_t m : n) {
                // Positions are compared directly, without the epsilon that GenerateAdjacency
                // takes. The search keeps a vertex shared by index, or reached across two edges,
                // from receiving this face's directions twice.
                const bool coincides = at(m) == at(i[0]) || at(m) == at(i[1]) || at(m) == at(i[2]);
                if (coincides && std::find(targets.begin(), targets.end(), m) == targets.end()) {
                    targets.push_back(m);
                }
            }
        }
        for (std::uint32_t k : targets) {
            tangents[k] += s;
            binormals[k] += b;
        }
    }
    for (std::uint32_t v = 0; v < vertices; ++v) {
        D3DXVECTOR3 t = tangents[v];
        if (normal != nullptr) {
            const D3DXVECTOR3 n = Read<D3DXVECTOR3>(bytes + v * stride + normal->Offset);
            // Removes the part of the tangent that runs along the normal, which assumes a normal
            // of unit length. With n = (0, 0, 1) and t = (3, 0, 4) the dot product is 4, leaving
            // (3, 0, 0), which then normalises to (1, 0, 0). Normalising first would leave the
            // result shorter than one.
            t -= n * D3DXVec3Dot(&n, &t);
        }
        D3DXVec3Normalize(&t, &t);
        std::memcpy(bytes + v * stride + tangent->Offset, &t, sizeof t);
        if (binormal != nullptr) {
            D3DXVECTOR3 b = binormals[v];
            D3DXVec3Normalize(&b, &b);
            std::memcpy(bytes + v * stride + binormal->Offset, &b, sizeof b);
        }
    }
    return mesh->UnlockVertexBuffer();
}

// A miss is still D3D_OK with hit set to false; faceIndex, u, v and dist are then left untouched,
// so callers must test hit before using them. Those four, allHits and countOfHits may each be
// null.
HRESULT D3DXIntersectSubset(ID3DXMesh* mesh, std::uint32_t attribId, const D3DXVECTOR3* rayPos,
                            const D3DXVECTOR3* rayDir, bool* hit, std::uint32_t* faceIndex, float* u, float* v,
                            float* dist, ID3DXBuffer** allHits, std::uint32_t* countOfHits)
{
    if (mesh == nullptr || rayPos == nullptr || rayDir == nullptr || hit == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = Element(*mesh, D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3);
    std::uint32_t* attributes = nullptr;
    void* locked = nullptr;
    if (position == nullptr || FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes)) ||
        FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &locked))) {
        return D3DERR_INVALIDCALL;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(locked);
    const std::uint32_t stride = mesh->GetNumBytesPerVertex();
    std::vector<D3DXINTERSECTINFO> hits;
    for (std::uint32_t face = 0; face < mesh->GetNumFaces(); ++face) {
        if (attributes[face] != attribId) {
            continue;
        }
        D3DXVECTOR3 q[3];
        bool inside = true;
        for (std::uint32_t c = 0; c < 3; ++c) {
            const std::uint32_t index = mesh->Index(face, c);
            // Once one index is out of range the flag stays false, so the remaining corners are
            // not read from the buffer and the face is dropped. The flag concerns index range, not
            // whether the ray passes inside the triangle.
            inside = inside && index < mesh->GetNumVertices();
            q[c] = inside ? Read<D3DXVECTOR3>(bytes + index * stride + position->Offset) : D3DXVECTOR3();
        }
        if (!inside) {
            continue;
        }
        // Möller–Trumbore, both faces of the triangle.
        const D3DXVECTOR3 e1 = q[1] - q[0];
        const D3DXVECTOR3 e2 = q[2] - q[0];
        D3DXVECTOR3 pvec;
        D3DXVec3Cross(&pvec, rayDir, &e2);
        const float det = D3DXVec3Dot(&e1, &pvec);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area. Testing the magnitude keeps both signs, hence hits from either side.
        if (std::fabs(det) < 1e-12f) {
            continue;
        }
        const float inverse = 1.0f / det;
        const D3DXVECTOR3 tvec = *rayPos - q[0];
        const float a = D3DXVec3Dot(&tvec, &pvec) * inverse;
        D3DXVECTOR3 qvec;
        D3DXVec3Cross(&qvec, &tvec, &e1);
        const float b = D3DXVec3Dot(rayDir, &qvec) * inverse;
        // The distance is counted in lengths of rayDir, so it is a true distance only for a unit
        // direction. For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.25, -2)
        // along (0, 0, 1), det is -1, a and b are 0.25 and t is 2; along (0, 0, 2) t would be 1.
        const float t = D3DXVec3Dot(&e2, &qvec) * inverse;
        // Edges count as hits, so a ray through an edge shared by two faces can be listed for
        // both. Negative t lies behind the ray's start.
        if (a >= 0 && b >= 0 && a + b <= 1 && t >= 0) {
            hits.push_back({face, a, b, t});
        }
    }
    mesh->UnlockVertexBuffer();
    mesh->UnlockAttributeBuffer();
    *hit = !hits.empty();
    const D3DXINTERSECTINFO* nearest = nullptr;
    for (const D3DXINTERSECTINFO& h : hits) {
        // The strict comparison keeps the lowest face index when two hits are equally far. The
        // pointer stays valid because hits no longer grows.
        nearest = nearest == nullptr || h.Dist < nearest->Dist ? &h : nearest;
    }
    if (nearest != nullptr) {
        if (faceIndex != nullptr) *faceIndex = nearest->FaceIndex;
        if (u != nullptr) *u = nearest->U;
        if (v != nullptr) *v = nearest->V;
        if (dist != nullptr) *dist = nearest->Dist;
    }
    if (countOfHits != nullptr) {
        *countOfHits = static_cast<std::uint32_t>(hits.size());
    }
    if (allHits != nullptr) {
        // The buffer holds an array of D3DXINTERSECTINFO in face order, not sorted by distance.
        // Without hits the caller gets a null buffer.
        std::vector<std::uint8_t> raw(hits.size() * sizeof(D3DXINTERSECTINFO));
        if (!raw.empty()) {
            std::memcpy(raw.data(), hits.data(), raw.size());
        }
        *allHits = hits.empty() ? nullptr : new ID3DXBuffer(std::move(raw));
    }
    return D3D_OK;
}
