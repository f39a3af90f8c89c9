/*
 * Turns a triangle mesh into walking collision data and answers floor, wall and corner queries for
 * a moving body. SetFromMesh copies the geometry, CreateFaceInfo derives normals, planes and edge
 * perpendiculars, and CreatePointInfo links border edges into outlines; this order matters because
 * the later stages read the earlier arrays. Several queries scan all faces, while the step queries
 * spread from a start face through Flood. Those share marks_ and bestDistance, so ClearVisited
 * separates one independent search from the next, and they need a mover prepared by SetTarget.
 */
#include "graphics/model/collision_mesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/geometry.h"
#include "graphics/model/d3d_mesh.h"
#include "platform/gfx/xfile/xfile_mesh.h"
#include "platform/win/utf16.h"

namespace {

// Every face whose normal does not point downwards is floor, vertical ones included.
const float kFloorThreshold = std::cos(1.5707963705062866f);

// Holds the stage now running, for the log lines. Nested stages overwrite it, so a caller that
// logs after them has to set its own text again.
const char* prefix = "";

// The list is built on first use, so a mesh constructed during static initialisation still finds
// it ready.
std::vector<CollisionMesh*>& LiveMeshes()
{
    static std::vector<CollisionMesh*> live;
    return live;
}

// Returns a reference so that callers can replace the pointer as well as read it. The pointer
// holds no count on the mesh, which is why the destructor has to clear it.
CollisionMesh*& Current()
{
    static CollisionMesh* current = nullptr;
    return current;
}

void Log(const char* text) { DebugPrintf("Collision: %s: %s", prefix, text); }

float Angle(const D3DXVECTOR3& v) { return HeadingAngle(v); }

D3DXVECTOR3 FlatDirection(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    D3DXVECTOR3 d = FlatXZ(to - from);
    D3DXVec3Normalize(&d, &d);
    return d;
}

// Tells how the outline turns at a point. The perpendicular points into the floor, so a room
// corner gives a positive value and a corner jutting into the floor a negative one: a right-angled
// room corner gives 1. The searches for corners to bump into consider negative values alone.
float CornerValue(const D3DXVECTOR3& outgoingPerp, const D3DXVECTOR3& backDir, const D3DXVECTOR3& incomingPerp)
{
    const float corner = D3DXVec3Dot(&outgoingPerp, &backDir);
    if (corner != 0) {
        return corner;
    }
    // A zero above means the two edges lie on one line. A straight run has equal perpendiculars
    // and returns 0; an outline that doubles back on itself has opposed ones and returns -1, so
    // the tip of a thin wall still counts as jutting out.
    const float opposed = D3DXVec3Dot(&outgoingPerp, &incomingPerp);
    return opposed < 0 ? opposed : 0;
}

// Where the vertical line through p meets the plane; false for a vertical plane.
bool VerticalHit(const D3DXPLANE& plane, const D3DXVECTOR3& p, float& y)
{
    if (plane.b == 0) {
        return false;
    }
    // Solves a*x + b*y + c*z + d = 0 for y; the level plane with b = 1 and d = -2 gives 2. A b
    // close to zero can overflow the division, and the finite test rejects that result.
    y = -(plane.a * p.x + plane.c * p.z + plane.d) / plane.b;
    return std::isfinite(y);
}

} // namespace

// Carries over position, size and contact state for another step. The target and the values
// derived from it are not copied, so SetTarget must run on the copy before it is used in a search.
CollisionMover CollisionMover::CopyForStep() const
{
    CollisionMover copy;
    copy.position = position;
    copy.groundPoint = groundPoint;
    copy.radius = radius;
    copy.height = height;
    copy.face = face;
    std::copy(holder, holder + 3, copy.holder);
    copy.wallFace = wallFace;
    copy.wallEdge = wallEdge;
    // Clears bits 1 and 2 and keeps the rest, so flags of 7 become 1.
    copy.flags = flags & ~0x6u;
    return copy;
}

// Derives the values the searches read from position, radius and height, so those must be set
// first and this call repeated after they change.
void CollisionMover::SetTarget(const D3DXVECTOR3& point)
{
    radius2 = radius * radius;
    halfHeight = height * 0.5f;
    target = point;
    delta = target - position;
    D3DXVec3Normalize(&direction, &delta);
    length = D3DXVec3Length(&delta);
    length2 = length * length;
    // Flat length of the step plus the radius and a margin of 1: a step of 3 along x and 4 along z
    // with radius 0.5 gives 6.5. Measured around the target, this still covers the starting
    // position, so Flood keeps faces along the whole step.
    reach = std::sqrt(delta.x * delta.x + delta.z * delta.z) + radius + 1;
}

CollisionMesh::CollisionMesh() { LiveMeshes().push_back(this); }

CollisionMesh::~CollisionMesh()
{
    ReleaseTextureRef(texture);
    auto& live = LiveMeshes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Without this, Collision_Current would hand out a deleted mesh.
    if (Current() == this) {
        Current() = nullptr;
    }
}

// A count of 0 or 1 ends the object, so the mesh must have been made with new and must not be
// touched after its last release.
void CollisionMesh::Release()
{
    if (refCount < 2) {
        delete this;
    } else {
        --refCount;
    }
}

CollisionMesh* Collision_Current() { return Current(); }

// Clears the current mesh if it is this one, without giving up any reference.
void Collision_Forget(CollisionMesh* mesh)
{
    if (Current() == mesh) {
        Current() = nullptr;
    }
}

// The threshold is about -4.4e-8, just below zero, so a normal with y exactly 0 passes.
bool CollisionMesh::IsFloor(std::uint32_t face) const { return faceInfo[face].normal.y > kFloorThreshold; }

D3DCOLOR CollisionMesh::FaceColour(std::uint32_t face) const
{
    const std::uint32_t material = faceMaterial[face];
    if (material >= materials.size()) {
        // Real colours have alpha 255, so 0 cannot be confused with a black face.
        return 0;
    }
    const D3DCOLORVALUE& c = materials[material].MatD3D.Diffuse;
    const auto channel = [](float v) -> std::uint32_t {
        // Clamping comes before the conversion because a float outside the target range has no
        // defined integer value. In between it rounds to nearest, so 0.5 gives 128.
        return v >= 1 ? 255u : v <= 0 ? 0u : static_cast<std::uint32_t>(v * 255 + 0.5f);
    };
    return D3DCOLOR_ARGB(255, channel(c.r), channel(c.g), channel(c.b));
}

// The old contents are cleared before anything is checked, so after a failure the mesh is empty or
// partly filled and does not return to its former state.
HRESULT CollisionMesh::SetFromMesh(ID3DXMesh* mesh, const D3DXMATERIAL* source, std::uint32_t materialCount)
{
    prefix = "SetCollisionFromMesh: ";
    attributeTable.clear();
    materials.clear();
    indices.clear();
    adjacency.clear();
    positions.clear();
    normals.clear();
    centroids.clear();
    boundsCentres.clear();
    boundsRadii.clear();
    faceInfo.clear();
    planes.clear();
    points.clear();
    floorFaces.clear();
    allFaces.clear();
    faceMaterial.clear();
    ReleaseTextureRef(texture);
    const std::uint32_t vertices = mesh->GetNumVertices();
    const std::uint32_t faces = mesh->GetNumFaces();
    std::uint32_t ranges = 0;
    mesh->GetAttributeTable(nullptr, &ranges);
    attributeTable.resize(ranges);
    mesh->GetAttributeTable(attributeTable.data(), &ranges);
    // The records hold 16-bit vertex and face numbers.
    if (vertices == 0 || faces == 0 || vertices > 0xFFFF || faces > 0xFFFF || mesh->Uses32BitIndices()) {
        Log("invalid mesh-data.");
        return E_FAIL;
    }
    // Without materials the face records refuse the mesh; with them every face needs one.
    for (const D3DXATTRIBUTERANGE& range : attributeTable) {
        // Ranges with the id 0xFFFFFFFF have no material and are let through; CreateFaceInfo
        // leaves their faces on material 0. Other ids index the per-material face lists later, so
        // they must be in range here.
        if (materialCount > 0 && range.AttribId != 0xFFFFFFFFu && range.AttribId >= materialCount) {
            Log("invalid mesh-data.");
            return E_FAIL;
        }
    }
    if (source != nullptr) {
        materials.assign(source, source + materialCount);
        for (D3DXMATERIAL& m : materials) {
            // The file name pointers refer to memory of the caller, which Collision_Load releases
            // after this call.
            m.pTextureFilename = nullptr;
        }
    }
    indices.resize(static_cast<std::size_t>(faces) * 3);
    for (std::uint32_t f = 0; f < faces; ++f) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            // The narrowing loses nothing, since at most 65535 vertices were accepted. The highest
            // number is 65534, which leaves 0xFFFF free to mean "no point" in the outline links.
            indices[f * 3 + c] = static_cast<std::uint16_t>(mesh->Index(f, c));
        }
    }
    adjacency.resize(indices.size());
    // With a tolerance of zero, faces join only where their corner positions match exactly. An
    // edge without a neighbour is treated as a border, that is, a wall.
    HRESULT hr = mesh->GenerateAdjacency(0.0f, adjacency.data());
    // One byte per face: bit 0 marks a face reached by Flood, bits 1 to 3 its edges and bits 4 to
    // 6 its corners.
    marks_.assign(faces, 0);
    const std::int32_t positionOffset = D3D_FindDeclElement(mesh, D3DDECLUSAGE_POSITION, 0);
    void* data = nullptr;
    if (SUCCEEDED(hr) && positionOffset < 0) {
        hr = E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    }
    if (SUCCEEDED(hr)) {
        positions.resize(vertices);
        for (std::uint32_t v = 0; v < vertices; ++v) {
            // Stride and offset come from the vertex layout: with 32 bytes per vertex and offset
            // 0, vertex 3 is read from byte 96.
            std::memcpy(&positions[v],
                        static_cast<const std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + positionOffset,
                        sizeof(D3DXVECTOR3));
        }
        mesh->UnlockVertexBuffer();
    }
    ID3DXMesh* withNormals = nullptr;
    if (SUCCEEDED(hr)) {
        IDirect3DDevice9* device = nullptr;
        mesh->GetDevice(&device);
        // The normals are computed on a clone that has room for them, so the source needs no
        // normals of its own and stays unchanged.
        hr = mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF() | D3DFVF_NORMAL, device, &withNormals);
        device->Release();
    }
    if (SUCCEEDED(hr)) {
        hr = D3DXComputeNormals(withNormals, adjacency.data());
    }
    if (SUCCEEDED(hr)) {
        const std::int32_t normalOffset = D3D_FindDeclElement(withNormals, D3DDECLUSAGE_NORMAL, 0);
        withNormals->LockVertexBuffer(D3DLOCK_READONLY, &data);
        normals.resize(vertices);
        for (std::uint32_t v = 0; v < vertices; ++v) {
            std::memcpy(&normals[v],
                        static_cast<const std::uint8_t*>(data) + v * withNormals->GetNumBytesPerVertex() + normalOffset,
                        sizeof(D3DXVECTOR3));
        }
        withNormals->UnlockVertexBuffer();
    }
    rothmel::gfx::SafeRelease(withNormals);
    if (FAILED(hr)) {
        Log(HResultToName(hr));
        return hr;
    }
    // Vertices at one position are one outline point.
    pointRep_.resize(vertices);
    std::map<std::tuple<float, float, float>, std::uint32_t> first;
    for (std::uint32_t v = 0; v < vertices; ++v) {
        // try_emplace keeps the first entry, so the lowest vertex number stands for all vertices
        // at that position: if 2 and 7 coincide, both map to 2. Without this, vertices doubled for
        // texture seams would break the outlines.
        pointRep_[v] = first.try_emplace({positions[v].x, positions[v].y, positions[v].z}, v).first->second;
    }
    // Points need the perpendiculars made by the face stage, and the && keeps them from being
    // built when that stage fails.
    return CreateFaceInfo() && CreatePointInfo() ? hr : E_FAIL;
}

bool CollisionMesh::CreateFaceInfo()
{
    prefix = "CreateFaceInfo: ";
    if (indices.empty() || positions.empty() || materials.empty()) {
        Log("error.");
        return false;
    }
    const std::uint32_t faces = FaceCount();
    // Faces outside every range, or in a range without a material, stay on material 0.
    faceMaterial.assign(faces, 0);
    for (const D3DXATTRIBUTERANGE& range : attributeTable) {
        for (std::uint32_t f = range.FaceStart; range.AttribId != 0xFFFFFFFFu && f < range.FaceStart + range.FaceCount &&
                                                f < faces;
             ++f) {
            faceMaterial[f] = range.AttribId;
        }
    }
    centroids.resize(faces);
    boundsCentres.resize(faces);
    boundsRadii.resize(faces);
    faceInfo.resize(faces);
    planes.resize(faces);
    // One list per material, so the face material numbers index both arrays directly.
    floorFaces.assign(materials.size(), {});
    allFaces.assign(materials.size(), {});
    for (std::uint32_t f = 0; f < faces; ++f) {
        const D3DXVECTOR3 q[3] = {Corner(f, 0), Corner(f, 1), Corner(f, 2)};
        centroids[f] = (q[0] + q[1] + q[2]) * 0.33333334f;
        D3DXVECTOR3 low = q[0];
        D3DXVECTOR3 high = q[0];
        for (const D3DXVECTOR3& p : q) {
            D3DXVec3Minimize(&low, &low, &p);
            D3DXVec3Maximize(&high, &high, &p);
        }
        boundsCentres[f] = (low + high) * 0.5f;
        // Half the diagonal of the flat bounding box: 6 by 8 gives 5. Height is left out because
        // Flood compares horizontal distances.
        boundsRadii[f] = 0.5f * std::sqrt((high.x - low.x) * (high.x - low.x) + (high.z - low.z) * (high.z - low.z));
        D3DXVECTOR3 e[3];
        for (int i = 0; i < 3; ++i) {
            // Edge i joins corners i and i + 1, with the vector pointing back towards corner i.
            // The quarter turn below makes the perpendicular point into a face that looks up: for
            // corners (0,0,0), (0,0,1), (1,0,0), edge 0 is (0,0,-1) and its perpendicular (1,0,0),
            // towards the third corner. The wall tests depend on this side.
            const D3DXVECTOR3 d = q[i] - q[(i + 1) % 3];
            D3DXVec3Normalize(&e[i], &d);
            D3DXVECTOR3 perp(-e[i].z, 0, e[i].x);
            D3DXVec3Normalize(&faceInfo[f].perpendicular[i], &perp);
        }
        D3DXVECTOR3 cross;
        D3DXVec3Cross(&cross, &e[0], &e[1]);
        D3DXVec3Normalize(&faceInfo[f].normal, &cross);
        D3DXPlaneFromPoints(&planes[f], &q[0], &q[1], &q[2]);
        if (IsFloor(f)) {
            floorFaces[faceMaterial[f]].push_back(static_cast<std::uint16_t>(f));
        }
        allFaces[faceMaterial[f]].push_back(static_cast<std::uint16_t>(f));
    }
    return true;
}

// Turns around a vertex from face to face, starting at a border edge, until it meets another
// border edge that touches the vertex. Returns that edge and its face, or -1 with outFace
// untouched when there is none.
std::int32_t CollisionMesh::FindNextBorderEdge(std::int32_t& outFace, std::int32_t face, std::int32_t edge,
                                               std::uint32_t vertex) const
{
    const std::uint32_t faces = FaceCount();
    const std::uint32_t rep = pointRep_[vertex];
    const auto touches = [&](std::uint32_t f, std::uint32_t e) {
        return pointRep_[indices[f * 3 + e]] == rep || pointRep_[indices[f * 3 + (e + 1) % 3]] == rep;
    };
    std::uint32_t current = static_cast<std::uint32_t>(face);
    std::int32_t cameThrough = edge;
    // The limit ends the walk even if inconsistent adjacency leads it round in a loop that misses
    // the starting face.
    for (std::uint32_t steps = 0; steps <= faces; ++steps) {
        std::int32_t cross = -1;
        for (std::uint32_t e = 0; e < 3; ++e) {
            if (static_cast<std::int32_t>(e) == cameThrough || !touches(current, e)) {
                continue;
            }
            if (IsBorder(current, e)) {
                outFace = static_cast<std::int32_t>(current);
                return static_cast<std::int32_t>(e);
            }
            // Not a border, so this edge leads on to the neighbouring face. The first such edge is
            // kept while the others are still checked for a border.
            cross = cross < 0 ? static_cast<std::int32_t>(e) : cross;
        }
        if (cross < 0) {
            return -1;
        }
        const std::uint32_t next = adjacency[current * 3 + cross];
        // The walk has come full circle without finding another border edge.
        if (next == static_cast<std::uint32_t>(face)) {
            return -1;
        }
        cameThrough = -1;
        for (std::uint32_t e = 0; e < 3; ++e) {
            // Two faces can share more than one edge, so the edge must also touch the vertex for
            // the turn to continue around it.
            if (adjacency[next * 3 + e] == current && touches(next, e)) {
                cameThrough = static_cast<std::int32_t>(e);
            }
        }
        current = next;
    }
    return -1;
}

// Follows border edges from point to point and stores the incoming and outgoing wall at each. For
// an outline 0, 1, 2, the first edge sets point 0 and its next point 1; the loop then fills points
// 1 and 2 and stops on the marked first edge, and point 0 finally receives 2 as its previous
// point.
bool CollisionMesh::CreatePointInfo()
{
    prefix = "CreatePointInfo: ";
    const std::uint32_t faces = FaceCount();
    if (positions.empty() || indices.empty() || adjacency.size() != static_cast<std::size_t>(faces) * 3 ||
        faceInfo.size() != faces) {
        Log("error.");
        return false;
    }
    points.assign(positions.size(), CollisionPointInfo{});
    // The edge bits are borrowed here to record traced borders, so leftovers from a search must be
    // gone.
    ClearVisited();
    const auto edgeMark = [&](std::uint32_t f, std::uint32_t e) -> bool { return (marks_[f] & (2u << e)) != 0; };
    const auto setEdgeMark = [&](std::uint32_t f, std::uint32_t e) { marks_[f] |= static_cast<std::uint8_t>(2u << e); };
    for (std::uint32_t m = 0; m < faces; ++m) {
        for (std::uint32_t v = 0; v < 3; ++v) {
            // An edge already traced belongs to an outline that is finished, so no outline is
            // started twice.
            if (!IsBorder(m, v) || edgeMark(m, v)) {
                continue;
            }
            setEdgeMark(m, v);
            const std::uint32_t a = pointRep_[indices[m * 3 + v]];
            const std::uint32_t b = pointRep_[indices[m * 3 + (v + 1) % 3]];
            CollisionPointInfo& start = points[a];
            start.outgoingPerp = faceInfo[m].perpendicular[v];
            start.outgoingAngle = Angle(start.outgoingPerp);
            start.outgoingEdge = static_cast<std::int32_t>(v);
            start.nextDir = FlatDirection(positions[a], positions[b]);
            // A placeholder until the walk returns and the last point is known.
            start.prev = 0xFFFF;
            start.next = static_cast<std::uint16_t>(b);
            std::uint32_t previous = a;
            std::uint32_t at = b;
            std::int32_t face = static_cast<std::int32_t>(m);
            std::int32_t edge = static_cast<std::int32_t>(v);
            bool ranOut = false;
            while (true) {
                std::int32_t nextFace = -1;
                const std::int32_t nextEdge = FindNextBorderEdge(nextFace, face, edge, at);
                if (nextEdge < 0) {
                    ranOut = true;
                    break;
                }
                // Meeting a traced edge is the normal end, usually the edge the walk started from.
                if (edgeMark(nextFace, nextEdge)) {
                    break;
                }
                setEdgeMark(nextFace, nextEdge);
                const std::uint32_t f = static_cast<std::uint32_t>(nextFace);
                const std::uint32_t e = static_cast<std::uint32_t>(nextEdge);
                const std::uint32_t far0 = pointRep_[indices[f * 3 + e]];
                // The edge touches the current point at one end; the outline continues at the
                // other end, whichever way the edge is stored.
                const std::uint32_t far = far0 == at ? pointRep_[indices[f * 3 + (e + 1) % 3]] : far0;
                CollisionPointInfo& w = points[at];
                // What left the previous point arrives here: its outgoing wall becomes the
                // incoming one, and its direction reversed points back along the outline.
                const CollisionPointInfo& u = points[previous];
                w.incomingAngle = u.outgoingAngle;
                w.incomingPerp = u.outgoingPerp;
                w.outgoingPerp = faceInfo[f].perpendicular[e];
                w.outgoingAngle = Angle(w.outgoingPerp);
                w.outgoingEdge = nextEdge;
                const D3DXVECTOR3 back = FlatXZ(-u.nextDir);
                D3DXVec3Normalize(&w.backDir, &back);
                w.nextDir = FlatDirection(positions[at], positions[far]);
                w.corner = CornerValue(w.outgoingPerp, w.backDir, w.incomingPerp);
                w.prev = static_cast<std::uint16_t>(previous);
                w.next = static_cast<std::uint16_t>(far);
                previous = at;
                at = far;
                face = nextFace;
                edge = nextEdge;
            }
            // An outline that fails to close is logged but does not refuse the mesh.
            if (at != a) {
                Log("warning: The outline is not going around.");
                if (ranOut) {
                    Log("warning: The outline has run out.");
                }
            }
            // The starting point had no incoming wall during the walk, so it is completed from the
            // last point reached.
            const CollisionPointInfo& last = points[previous];
            start.incomingAngle = last.outgoingAngle;
            start.incomingPerp = last.outgoingPerp;
            const D3DXVECTOR3 back = FlatXZ(-last.nextDir);
            D3DXVec3Normalize(&start.backDir, &back);
            start.corner = CornerValue(start.outgoingPerp, start.backDir, start.incomingPerp);
            start.prev = static_cast<std::uint16_t>(previous);
        }
    }
    return true;
}

// Resets face, edge and corner marks together with the best distance. FindFloorAtTarget,
// FindWallHit and FindCornerHit leave this to the caller. Without it, a further search does not
// spread into faces already reached and has to beat the distance left by the one before.
void CollisionMesh::ClearVisited()
{
    std::fill(marks_.begin(), marks_.end(), 0);
    bestDistance = FLT_MAX;
}

// Takes the floor nearest in height on the point's vertical line, whether above or below it. With
// floors at 0 and 5, a point at height 3 gets the one at 5.
std::int32_t CollisionMesh::FindFloorBelow(const D3DXVECTOR3& point) const
{
    std::int32_t best = -1;
    float nearest = FLT_MAX;
    for (std::uint32_t f = 0; f < FaceCount(); ++f) {
        float y = 0;
        if (!IsFloor(f) || !PointInTriangleXZ(point, Corner(f, 0), Corner(f, 1), Corner(f, 2)) ||
            !VerticalHit(planes[f], point, y)) {
            continue;
        }
        if (std::fabs(y - point.y) < nearest) {
            nearest = std::fabs(y - point.y);
            best = static_cast<std::int32_t>(f);
        }
    }
    return best;
}

// Accepts floors within the mover's height above or below its position and returns the nearest,
// with the squared height difference in distance2. The point handed back is the mover's position
// itself, not the spot on the floor, and it is set even when the result is -1.
std::int32_t CollisionMesh::FindFloorInColumn(D3DXVECTOR3& point, float& distance2, const CollisionMover& mover) const
{
    std::int32_t best = -1;
    distance2 = FLT_MAX;
    const D3DXVECTOR3& p = mover.position;
    for (std::uint32_t f = 0; f < FaceCount(); ++f) {
        float y = 0;
        if (!IsFloor(f) || !PointInTriangleXZ(p, Corner(f, 0), Corner(f, 1), Corner(f, 2)) ||
            !VerticalHit(planes[f], p, y) || y < p.y - mover.height || y > p.y + mover.height) {
            continue;
        }
        const float d2 = (y - p.y) * (y - p.y);
        if (d2 < distance2) {
            distance2 = d2;
            best = static_cast<std::int32_t>(f);
        }
    }
    point = p;
    return best;
}

// Shifts each border edge into the floor by the mover's radius and finds the closest spot on it,
// so the result leaves room for the body. The distance includes height. Without any border, point
// is untouched and distance2 stays FLT_MAX.
std::int32_t CollisionMesh::FindNearestBorderPoint(D3DXVECTOR3& point, float& distance2,
                                                   const CollisionMover& mover) const
{
    std::int32_t best = -1;
    distance2 = FLT_MAX;
    for (std::uint32_t k = 0; k < FaceCount(); ++k) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            if (!IsBorder(k, i)) {
                continue;
            }
            const D3DXVECTOR3 offset = faceInfo[k].perpendicular[i] * mover.radius;
            const D3DXVECTOR3 p0 = Corner(k, i) + offset;
            const D3DXVECTOR3 d = Corner(k, (i + 1) % 3) + offset - p0;
            const float dd = D3DXVec3Dot(&d, &d);
            const D3DXVECTOR3 rel = mover.position - p0;
            // Clamping keeps the spot on the edge: beside an edge from x = 0 to 10, a mover at x =
            // 12 gives 1.2 and is held at 1. The dd test covers an edge of no length.
            const float u = dd > 0 ? std::clamp(D3DXVec3Dot(&rel, &d) / dd, 0.0f, 1.0f) : 0.0f;
            const D3DXVECTOR3 candidate = p0 + d * u;
            const D3DXVECTOR3 gap = candidate - mover.position;
            const float d2 = D3DXVec3LengthSq(&gap);
            if (d2 < distance2) {
                distance2 = d2;
                point = candidate;
                best = static_cast<std::int32_t>(k);
            }
        }
    }
    return best;
}

std::int32_t CollisionMesh::FindNearestWalkablePoint(D3DXVECTOR3& point, const CollisionMover& mover) const
{
    D3DXVECTOR3 floorPoint, wallPoint;
    float floorDistance = FLT_MAX;
    float wallDistance = FLT_MAX;
    const std::int32_t a = FindFloorInColumn(floorPoint, floorDistance, mover);
    const std::int32_t b = FindNearestBorderPoint(wallPoint, wallDistance, mover);
    if (a < 0 && b < 0) {
        return -1;
    }
    // The floor under the mover wins only when strictly nearer; on a tie the border point is
    // taken.
    const bool useFloor = a >= 0 && (b < 0 || wallDistance > floorDistance);
    std::int32_t face = useFloor ? a : b;
    point = useFloor ? floorPoint : wallPoint;
    const CollisionFaceInfo& info = faceInfo[face];
    // The allowed gap grows with the slope: radius 1 and a normal.y of 0.5 give 2. On a nearly
    // vertical face the division would explode, so there is no limit.
    const float limit = info.normal.y > 1e-6f ? mover.radius / info.normal.y : FLT_MAX;
    for (std::uint32_t e = 0; e < 3; ++e) {
        if (!IsBorder(face, e)) {
            continue;
        }
        const D3DXVECTOR3 offset = info.perpendicular[e] * mover.radius;
        // Tests the stretch from the point to one radius further into the floor. If it crosses the
        // shifted wall line, the point is too close to the wall and moves to the crossing: at 0.2
        // from the wall with radius 0.5, the stretch runs from 0.2 to 0.7 and crosses at 0.5.
        const D3DXVECTOR3 moved = point + offset;
        D3DXVECTOR3 onSegment, onEdge;
        float s = 0;
        float t = 0;
        ClosestPointsOfLines(&onSegment, &onEdge, &s, &t, FlatXZ(moved), FlatXZ(point),
                             FlatXZ(Corner(face, e) + offset), FlatXZ(Corner(face, (e + 1) % 3) + offset));
        const D3DXVECTOR3 gap = onSegment - onEdge;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1 && D3DXVec3Length(&gap) <= limit) {
            point = D3DXVECTOR3(onSegment.x, moved.y + s * (point.y - moved.y), onSegment.z);
        }
    }
    for (std::size_t v = 0; v < points.size(); ++v) {
        const D3DXVECTOR3 away = FlatXZ(point - positions[v]);
        const float distance = D3DXVec3Length(&away);
        // Pushes the point out of the first jutting corner found within the radius; at distance
        // 0.2 with radius 0.5 the offset is scaled by 2.5. A distance of 0 is left alone, since it
        // gives no direction and would divide by zero.
        if (points[v].corner < 0 && distance < mover.radius && distance > 0) {
            point = positions[v] + away * (mover.radius / distance);
            point.y = positions[v].y + (point.y - positions[v].y);
            break;
        }
    }
    return face;
}

// Visits faces connected to the start face, using its own stack so that large meshes do not cause
// deep recursion. An invalid start, such as -1 from a failed search, visits nothing. The start
// face is taken even when already marked.
template <class Visit>
void CollisionMesh::Flood(const CollisionMover& mover, std::int32_t start, Visit visit)
{
    if (start < 0 || static_cast<std::uint32_t>(start) >= FaceCount()) {
        return;
    }
    std::vector<std::uint32_t> stack{static_cast<std::uint32_t>(start)};
    marks_[start] |= 1;
    while (!stack.empty()) {
        const std::uint32_t f = stack.back();
        stack.pop_back();
        const D3DXVECTOR3 gap = FlatXZ(mover.target - boundsCentres[f]);
        // A face out of reach is neither visited nor crossed, so floor that can be entered only
        // through such a face is not found.
        if (D3DXVec3Length(&gap) > boundsRadii[f] + mover.reach) {
            continue;
        }
        visit(f);
        for (std::uint32_t e = 0; e < 3; ++e) {
            const std::uint32_t next = adjacency[f * 3 + e];
            // The range test also rejects the value that stands for no neighbour. Marking before
            // the push keeps a face from being stacked twice.
            if (next < FaceCount() && (marks_[next] & 1) == 0) {
                marks_[next] |= 1;
                stack.push_back(next);
            }
        }
    }
}

// Searches the connected faces for a floor triangle containing the target, nearest in height. It
// returns -1 as well when nothing beats the bestDistance already held.
std::int32_t CollisionMesh::FindFloorAtTarget(const CollisionMover& mover, std::int32_t start)
{
    std::int32_t best = -1;
    Flood(mover, start, [&](std::uint32_t f) {
        float y = 0;
        if (!IsFloor(f) || !PointInTriangleXZ(mover.target, Corner(f, 0), Corner(f, 1), Corner(f, 2)) ||
            !VerticalHit(planes[f], mover.target, y)) {
            return;
        }
        const float d2 = (y - mover.target.y) * (y - mover.target.y);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = static_cast<std::int32_t>(f);
        }
    });
    return best;
}

// Looks for the nearest height without testing that the target lies inside the triangle. The
// face's plane is extended beyond its edges, so a target slightly off the floor still gets a
// ground point. On -1, point is untouched.
std::int32_t CollisionMesh::FindGroundNear(D3DXVECTOR3& point, const CollisionMover& mover, std::int32_t start)
{
    ClearVisited();
    std::int32_t best = -1;
    Flood(mover, start, [&](std::uint32_t f) {
        float y = 0;
        if (!IsFloor(f) || !VerticalHit(planes[f], mover.target, y)) {
            return;
        }
        const float d2 = (y - mover.target.y) * (y - mover.target.y);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = static_cast<std::int32_t>(f);
            point = D3DXVECTOR3(mover.target.x, y, mover.target.z);
        }
    });
    return best;
}

// Finds the first wall on the way from p0 to p1, with walls shifted inwards by the radius so the
// body can be treated as a point. Returns the edge and sets face, or returns -1 and leaves face
// alone.
std::int32_t CollisionMesh::FindWallHit(std::int32_t& face, const CollisionMover& mover, const D3DXVECTOR3& p0,
                                        const D3DXVECTOR3& p1, const D3DXVECTOR3& direction, std::int32_t start)
{
    std::int32_t bestEdge = -1;
    Flood(mover, start, [&](std::uint32_t f) {
        const CollisionFaceInfo& info = faceInfo[f];
        const float limit = info.normal.y > 1e-6f ? mover.radius / info.normal.y : FLT_MAX;
        for (std::uint32_t e = 0; e < 3; ++e) {
            if ((marks_[f] & (2u << e)) != 0 || !IsBorder(f, e)) {
                continue;
            }
            marks_[f] |= static_cast<std::uint8_t>(2u << e);
            // The perpendicular points away from the wall, so a result of zero or more means
            // moving along it or leaving it. Skipping those lets a body touching a wall slide or
            // step back.
            if (D3DXVec3Dot(&info.perpendicular[e], &direction) >= 0) {
                continue;
            }
            const D3DXVECTOR3 offset = info.perpendicular[e] * mover.radius;
            const D3DXVECTOR3 a = Corner(f, e) + offset;
            const D3DXVECTOR3 b = Corner(f, (e + 1) % 3) + offset;
            D3DXVECTOR3 onPath, onWall;
            float s = 0;
            float t = 0;
            ClosestPointsOfLines(&onPath, &onWall, &s, &t, FlatXZ(p0), FlatXZ(p1), FlatXZ(a), FlatXZ(b));
            // Both parameters must lie within 0 to 1, or the lines cross beyond the end of the
            // path or of the wall.
            if (s < 0 || s > 1 || t < 0 || t > 1) {
                continue;
            }
            const D3DXVECTOR3 pathPoint = p0 + (p1 - p0) * s;
            const D3DXVECTOR3 wallPoint = a + (b - a) * t;
            // The two points coincide when seen from above, so the gap is the difference in
            // height. The limit keeps walls on another storey from stopping the mover.
            const D3DXVECTOR3 gap = pathPoint - wallPoint;
            const D3DXVECTOR3 along = FlatXZ(pathPoint - p0);
            // Ranked by flat distance from the start of the path, so the wall met earliest wins.
            const float d2 = D3DXVec3LengthSq(&along);
            if (D3DXVec3Length(&gap) <= limit && d2 < bestDistance) {
                bestDistance = d2;
                face = static_cast<std::int32_t>(f);
                bestEdge = static_cast<std::int32_t>(e);
            }
        }
    });
    return bestEdge;
}

// Handles jutting corners, which the shifted wall lines leave uncovered because they part at such
// a point. It returns the corner's slot in face and sets point to the spot on the path nearest to
// the corner.
std::int32_t CollisionMesh::FindCornerHit(std::int32_t& face, D3DXVECTOR3& point, const CollisionMover& mover,
                                          const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, std::int32_t start)
{
    std::int32_t bestSlot = -1;
    const D3DXVECTOR3 d = FlatXZ(p1 - p0);
    const float dd = D3DXVec3Dot(&d, &d);
    Flood(mover, start, [&](std::uint32_t f) {
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            if ((marks_[f] & (16u << slot)) != 0) {
                continue;
            }
            marks_[f] |= static_cast<std::uint8_t>(16u << slot);
            const std::uint32_t v = pointRep_[indices[f * 3 + slot]];
            // Straight runs and room corners are covered by the wall lines alone.
            if (points[v].corner >= 0) {
                continue;
            }
            const D3DXVECTOR3 rel = FlatXZ(positions[v] - p0);
            // Clamped to the path; a step with no flat length uses its start.
            const float u = dd > 0 ? std::clamp(D3DXVec3Dot(&rel, &d) / dd, 0.0f, 1.0f) : 0.0f;
            const D3DXVECTOR3 nearest = p0 + (p1 - p0) * u;
            const D3DXVECTOR3 flat = FlatXZ(nearest - positions[v]);
            const D3DXVECTOR3 full = nearest - positions[v];
            const float d2 = D3DXVec3LengthSq(&full);
            // Whether the corner is touched depends on the flat distance, but candidates are
            // ranked by the full one, so a corner at the mover's own height is preferred over one
            // above or below it.
            if (D3DXVec3Length(&flat) < mover.radius && d2 < bestDistance) {
                bestDistance = d2;
                face = static_cast<std::int32_t>(f);
                bestSlot = static_cast<std::int32_t>(slot);
                point = nearest;
            }
        }
    });
    return bestSlot;
}

// Loads a collision mesh from a file and makes it the current one. On failure out is null and the
// earlier current mesh stays in place.
HRESULT Collision_Load(CollisionMesh** out, const char16_t* path, const char16_t* name)
{
    prefix = "Collision_Load: ";
    if (out != nullptr) {
        *out = nullptr;
    }
    std::uint32_t size = 0;
    // A null path takes the same way out as a file that does not load.
    local_bytes_t data = path != nullptr ? LoadFile(path, &size) : local_bytes_t();
    if (!data) {
        DebugPrintfW(u"Collision: %S: %s", prefix,
                     (u"loading error. " + std::u16string(path != nullptr ? path : u"(NILL)")).c_str());
        return E_FAIL;
    }
    auto* mesh = new CollisionMesh();
    ID3DXMesh* loaded = nullptr;
    ID3DXBuffer* materials = nullptr;
    std::uint32_t materialCount = 0;
    HRESULT hr = D3DXLoadMeshFromXInMemory(data.get(), size, D3DXMESH_SYSTEMMEM, D3D_Device(), nullptr, &materials,
                                           nullptr, &materialCount, &loaded, rothmel::win::Utf8FromUtf16(path));
    if (SUCCEEDED(hr)) {
        hr = mesh->SetFromMesh(loaded,
                               materials != nullptr ? static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer())
                                                    : nullptr,
                               materialCount);
    }
    // SetFromMesh and its stages have put their own names here.
    prefix = "Collision_Load: ";
    if (FAILED(hr)) {
        Log(HResultToName(hr));
        mesh->Release();
    } else {
        mesh->name = name != nullptr ? name : u"";
        // The mesh that was current before is replaced without being released, so its holders
        // remain responsible for it.
        Current() = mesh;
        if (out != nullptr) {
            *out = mesh;
        }
    }
    // SetFromMesh copied what it keeps, so the buffers can go on success as well as on failure.
    rothmel::gfx::SafeRelease(materials);
    rothmel::gfx::SafeRelease(loaded);
    return hr;
}
