// Collision meshes: a .x mesh whose upward-facing triangles are floor and whose border edges
// (edges without a neighbour) are the walls, with per-face and per-outline-vertex records and
// the searches that find floors, the nearest walkable point, walls and jutting corners; movers
// (vertical cylinders) are placed on them and moved over them. One mesh is the current one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/gfx/d3dx_mesh.h"

// A walking object: a cylinder standing on a floor face. The working values are filled from a
// target point at the start of each step.
struct CollisionMover {
    D3DXVECTOR3 position;
    D3DXVECTOR3 groundPoint;
    float radius = 0;
    float height = 0;
    std::int32_t face = -1;
    std::uint32_t holder[3] = {0, 0, 0};
    std::int32_t wallFace = -1;
    std::int32_t wallEdge = -1;
    std::uint32_t flags = 0; // bit 0: in the air

    float radius2 = 0;
    float halfHeight = 0;
    D3DXVECTOR3 target;
    D3DXVECTOR3 delta;
    D3DXVECTOR3 direction;
    float length = 0;
    float length2 = 0;
    float reach = 0;

    // The working copy for one operation: flags bits 1 and 2 cleared, working values zero.
    CollisionMover CopyForStep() const;
    void SetTarget(const D3DXVECTOR3& point);
};

inline constexpr std::uint32_t kMoverInAir = 0x1;

struct CollisionFaceInfo {
    D3DXVECTOR3 normal;
    D3DXVECTOR3 perpendicular[3]; // horizontal, across each edge
};

struct CollisionPointInfo {
    float corner = 0; // below 0: a corner jutting into the walkable area
    float incomingAngle = 0;
    float outgoingAngle = 0;
    D3DXVECTOR3 backDir;
    D3DXVECTOR3 nextDir;
    std::uint16_t prev = 0;
    std::uint16_t next = 0;
    std::int32_t outgoingEdge = 0;
    D3DXVECTOR3 incomingPerp;
    D3DXVECTOR3 outgoingPerp;
};

class CollisionMesh {
public:
    CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    void AddRef() { ++refCount; }
    // A count below 2 destroys the mesh; otherwise it drops by one.
    void Release();

    HRESULT SetFromMesh(ID3DXMesh* mesh, const D3DXMATERIAL* materials, std::uint32_t materialCount);

    std::uint32_t FaceCount() const { return static_cast<std::uint32_t>(indices.size() / 3); }
    D3DXVECTOR3 Corner(std::uint32_t face, std::uint32_t slot) const { return positions[indices[face * 3 + slot]]; }
    bool IsBorder(std::uint32_t face, std::uint32_t edge) const { return adjacency[face * 3 + edge] >= FaceCount(); }
    bool IsFloor(std::uint32_t face) const;
    // The material's diffuse colour as ARGB (alpha 255).
    D3DCOLOR FaceColour(std::uint32_t face) const;

    // Searches; each returns a face or -1.
    std::int32_t FindFloorBelow(const D3DXVECTOR3& point) const;
    std::int32_t FindFloorInColumn(D3DXVECTOR3& point, float& distance2, const CollisionMover& mover) const;
    std::int32_t FindNearestBorderPoint(D3DXVECTOR3& point, float& distance2, const CollisionMover& mover) const;
    std::int32_t FindNearestWalkablePoint(D3DXVECTOR3& point, const CollisionMover& mover) const;
    std::int32_t FindFloorAtTarget(const CollisionMover& mover, std::int32_t start);
    std::int32_t FindGroundNear(D3DXVECTOR3& point, const CollisionMover& mover, std::int32_t start);
    std::int32_t FindWallHit(std::int32_t& face, const CollisionMover& mover, const D3DXVECTOR3& p0,
                             const D3DXVECTOR3& p1, const D3DXVECTOR3& direction, std::int32_t start);
    std::int32_t FindCornerHit(std::int32_t& face, D3DXVECTOR3& point, const CollisionMover& mover,
                               const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, std::int32_t start);
    std::int32_t FindNextBorderEdge(std::int32_t& outFace, std::int32_t face, std::int32_t edge,
                                    std::uint32_t vertex) const;
    void ClearVisited();
    // The outline point (the lowest vertex at the same position) of a vertex.
    std::uint32_t PointOf(std::uint32_t vertex) const { return pointRep_[vertex]; }

    // Movement (collision_move.cpp); a null mesh means the current one.
    static void Move(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& movement);
    static std::int32_t PlaceMover(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& point);
    static std::int32_t MoveStep(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& movement);

    std::int32_t refCount = 1;
    std::u16string name;
    std::vector<D3DXATTRIBUTERANGE> attributeTable;
    std::vector<D3DXMATERIAL> materials;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint32_t> adjacency;
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;
    std::vector<D3DXVECTOR3> centroids;
    std::vector<D3DXVECTOR3> boundsCentres;
    std::vector<float> boundsRadii;
    std::vector<CollisionFaceInfo> faceInfo;
    std::vector<D3DXPLANE> planes;
    std::vector<CollisionPointInfo> points;
    std::vector<std::vector<std::uint16_t>> floorFaces;
    std::vector<std::vector<std::uint16_t>> allFaces;
    std::vector<std::uint32_t> faceMaterial;
    float bestDistance = 0;
    D3DTexture* texture = nullptr;
    std::int32_t sizes[2] = {64, 64};

private:
    ~CollisionMesh();
    bool CreateFaceInfo();
    bool CreatePointInfo();
    // Visits faces from `start` through the adjacency, skipping those out of the mover's reach.
    template <class Visit>
    void Flood(const CollisionMover& mover, std::int32_t start, Visit visit);

    std::vector<std::uint8_t> marks_;     // bit 0: face visited; bits 1-3: edges; bits 4-6: corners
    std::vector<std::uint32_t> pointRep_; // the lowest vertex at the same position
};

// The sub-step lengths of a movement: pieces of 0.9 radius and the rest; one piece when the
// movement is shorter or the radius is not positive.
std::vector<float> CollisionStepLengths(float length, float radius);

// Loads a collision file into a new mesh, which becomes the current one.
HRESULT Collision_Load(CollisionMesh** out, const char16_t* path, const char16_t* name);
CollisionMesh* Collision_Current();
// Clears the current mesh when it is the given one (its holder lets go of it).
void Collision_Forget(CollisionMesh* mesh);
