/*
 * Moves a cylindrical mover over a collision mesh and keeps it on a floor face. Move cuts a long
 * movement into pieces and hands them to MoveStep, while PlaceMover finds a walkable start and
 * settles it with a MoveStep of zero length. MoveStep works on a copy of the mover: it handles
 * flight and landing first, then tries walls, then jutting corners if no wall was hit, and finally
 * looks up the floor under the resulting target. The searches share the visited marks stored in
 * the mesh, so the marks are cleared between stages and one mesh can't serve two moves at once.
 */
#include <cfloat>
#include <cmath>

#include "graphics/field/geometry.h"
#include "graphics/model/collision_mesh.h"

namespace {

constexpr float kStepShare = 0.9f;
constexpr float kCornerPush = 0.17f;
constexpr D3DCOLOR kRed = 0xFFFF0000u;

// Distance from x to y going towards increasing angles.
float Forward(float x, float y)
{
    x = WrapHeading(x);
    y = WrapHeading(y);
    if (y < x) {
        y += kTwoPi;
    }
    return y - x;
}

// Solves ax + by + cz + d = 0 for y at the x and z of p. A vertical plane (b is 0) has no single
// height, and a tiny b can overflow the division, hence the finite test. Use y only when the
// result is true.
bool PlaneHeight(const D3DXPLANE& plane, const D3DXVECTOR3& p, float& y)
{
    if (plane.b == 0) {
        return false;
    }
    y = -(plane.a * p.x + plane.c * p.z + plane.d) / plane.b;
    return std::isfinite(y);
}

// The result is still null when no mesh is current, so callers test it.
CollisionMesh* Resolve(CollisionMesh* mesh) { return mesh != nullptr ? mesh : Collision_Current(); }

} // namespace

// For length 2 and radius 1 the step is 0.9 and the rest 0.2, giving 0.9, 0.9, 0.2. An exact
// multiple may end with a piece of 0, which MoveStep then runs as a step without movement.
std::vector<float> CollisionStepLengths(float length, float radius)
{
    const float step = radius * kStepShare;
    // A radius of 0 or less would divide by zero and step without end: one step then.
    if (radius <= 0 || step >= length) {
        return {length};
    }
    const float rest = std::fmod(length, step);
    // (length − rest) / step is a whole number; truncating its float value can lose a step.
    const auto count = static_cast<std::size_t>(std::lround((length - rest) / step));
    std::vector<float> steps(count, step);
    steps.push_back(rest);
    return steps;
}

void CollisionMesh::Move(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& movement)
{
    const float length = D3DXVec3Length(&movement);
    D3DXVECTOR3 direction;
    D3DXVec3Normalize(&direction, &movement);
    const std::vector<float> steps = CollisionStepLengths(length, mover.radius);
    // A single piece uses the movement as given, so a zero movement doesn't depend on the
    // normalized direction.
    if (steps.size() == 1) {
        MoveStep(mesh, mover, movement);
        return;
    }
    for (float step : steps) {
        MoveStep(mesh, mover, direction * step);
    }
}

// Works on a copy, so the caller's mover stays as it was whenever -1 is returned.
std::int32_t CollisionMesh::PlaceMover(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& point)
{
    mesh = Resolve(mesh);
    if (mesh == nullptr) {
        return -1;
    }
    CollisionMover copy = mover.CopyForStep();
    copy.position = point;
    D3DXVECTOR3 walkable;
    const std::int32_t f = mesh->FindNearestWalkablePoint(walkable, copy);
    if (f < 0) {
        return -1;
    }
    copy.SetTarget(walkable);
    mesh->ClearVisited();
    const std::int32_t g = mesh->FindFloorAtTarget(copy, f);
    if (g >= 0) {
        copy.position = walkable;
        copy.face = g;
    } else {
        // The search from f found no face at the walkable point, so the centroid of f serves as a
        // position known to belong to that face.
        copy.position = mesh->centroids[f];
        copy.face = f;
    }
    if (MoveStep(mesh, copy, D3DXVECTOR3(0, 0, 0)) == -1) {
        return -1;
    }
    mover = copy;
    return mover.face;
}

std::int32_t CollisionMesh::MoveStep(CollisionMesh* mesh, CollisionMover& mover, const D3DXVECTOR3& movement)
{
    mesh = Resolve(mesh);
    if (mesh == nullptr) {
        return -1;
    }
    CollisionMesh& m = *mesh;
    CollisionMover copy = mover.CopyForStep();
    copy.wallFace = -1;
    copy.wallEdge = -1;
    // A mover without a valid face, for example after a step that ended with face -1, restarts at
    // the centroid of the floor below it. If there is none, the mover is left unchanged.
    if (copy.face < 0 || static_cast<std::uint32_t>(copy.face) >= m.FaceCount()) {
        const std::int32_t f = m.FindFloorBelow(copy.position);
        if (f < 0) {
            return -1;
        }
        copy.face = f;
        copy.position = m.centroids[f];
    }
    // The target is set after the recovery above because that may have replaced the position.
    copy.SetTarget(copy.position + movement);
    copy.flags &= ~kMoverInAir;

    // The flag is read from the caller's mover, as the copy's was just cleared. A landing mover
    // therefore goes on to the wall and floor stages in this same step.
    if ((mover.flags & kMoverInAir) != 0) {
        D3DXVECTOR3 floor = copy.position;
        std::int32_t f = m.FindFloorBelow(copy.position);
        float y = 0;
        if (f >= 0 && PlaneHeight(m.planes[f], copy.position, y)) {
            floor.y = y;
        } else {
            f = m.FindNearestWalkablePoint(floor, copy);
        }
        // Landing needs the floor between the start, with 0.1 of tolerance, and the target. With
        // the floor at 5, going from 4.95 to 4.8 lands, while going from 6 to 5.5 stays in the
        // air.
        const bool lands = f >= 0 && copy.position.y + 0.1f > floor.y && floor.y >= copy.target.y;
        // A red face is never landed on. The test order matters: with f at -1, lands is false and
        // FaceColour isn't called.
        if (!lands || m.FaceColour(static_cast<std::uint32_t>(f)) == kRed) {
            copy.flags |= kMoverInAir;
        }
        if (f >= 0) {
            copy.groundPoint = floor;
        }
    }
    // In the air the target is taken as it is, with no wall or corner test, and the face keeps its
    // earlier value.
    if ((copy.flags & kMoverInAir) != 0) {
        copy.position = copy.target;
        mover = copy;
        return mover.face;
    }

    m.ClearVisited();
    D3DXVECTOR3 dir3;
    const D3DXVECTOR3 towards = copy.target - copy.position;
    D3DXVec3Normalize(&dir3, &towards);
    D3DXVECTOR3 dirXZ = FlatXZ(dir3);
    D3DXVec3Normalize(&dirXZ, &dirXZ);
    const D3DXVECTOR3 back = copy.position - dir3 * copy.radius;
    std::int32_t wallFace = -1;
    const std::int32_t wallEdge = m.FindWallHit(wallFace, copy, back, copy.target, dirXZ, copy.face);

    if (wallEdge >= 0) {
        const auto w = static_cast<std::uint32_t>(wallFace);
        const auto e = static_cast<std::uint32_t>(wallEdge);
        copy.wallFace = wallFace;
        copy.wallEdge = wallEdge;
        // Shifting the edge by the radius gives the line the mover's centre may slide along, so
        // the rest can treat the mover as a point.
        const D3DXVECTOR3 offset = m.faceInfo[w].perpendicular[e] * copy.radius;
        const D3DXVECTOR3 p0 = m.Corner(w, e) + offset;
        const D3DXVECTOR3 p1 = m.Corner(w, (e + 1) % 3) + offset;
        const D3DXVECTOR3 along = FlatXZ(p1 - p0);
        const D3DXVECTOR3 rel = FlatXZ(copy.target - p0);
        const float length2 = D3DXVec3Dot(&along, &along);
        // Share of the shifted edge at which the target projects, measured horizontally: with an
        // edge 4 long and a target 3 along it, g is 0.75. It isn't clamped, so it can pass either
        // end; an edge without horizontal length gives 0.
        const float g = length2 > 0 ? D3DXVec3Dot(&rel, &along) / length2 : 0;
        const D3DXVECTOR3 slid = p0 + (p1 - p0) * g;
        copy.position = slid;
        copy.face = wallFace;
        mover = copy;
        D3DXVECTOR3 target = slid;
        for (std::uint32_t end = 0; end < 2; ++end) {
            const std::uint32_t vertex = m.indices[w * 3 + (e + end) % 3];
            std::int32_t nextFace = -1;
            const std::int32_t nextEdge = m.FindNextBorderEdge(nextFace, wallFace, wallEdge, vertex);
            const CollisionPointInfo& corner = m.points[m.PointOf(vertex)];
            // Only corners with a positive value can stop the slide here; the jutting ones, below
            // 0, are skipped.
            if (nextEdge < 0 || corner.corner <= 0.001f) {
                continue;
            }
            const auto nf = static_cast<std::uint32_t>(nextFace);
            const auto ne = static_cast<std::uint32_t>(nextEdge);
            const D3DXVECTOR3 nextOffset = m.faceInfo[nf].perpendicular[ne] * copy.radius;
            D3DXVECTOR3 onWall, onNext;
            float s = 0;
            float t = 0;
            // Both lines are shifted by the radius and flattened, so their meeting point is where
            // the mover touches both walls. s is its share along the current wall, comparable with
            // g.
            ClosestPointsOfLines(&onWall, &onNext, &s, &t, FlatXZ(p0), FlatXZ(p1),
                                 FlatXZ(m.Corner(nf, ne) + nextOffset), FlatXZ(m.Corner(nf, (ne + 1) % 3) + nextOffset));
            // At the first end the slide has passed the meeting point when g is smaller than s, at
            // the second when it is larger. With s 0.8 and g 0.95 at the second end, the mover is
            // held at 0.8.
            const bool passed = end == 0 ? s > g : s < g;
            if (!passed) {
                continue;
            }
            target = (onWall + onNext) * 0.5f;
            target.y = p0.y + s * (p1.y - p0.y);
            if (D3DXVec3Dot(&dirXZ, &corner.backDir) >= 0) {
                target += corner.backDir * kCornerPush;
            } else if (D3DXVec3Dot(&dirXZ, &corner.nextDir) >= 0) {
                target += corner.nextDir * kCornerPush;
            }
            break;
        }
        copy.SetTarget(target);
        D3DXVECTOR3 ground = target;
        copy.face = m.FindGroundNear(ground, copy, wallFace);
        copy.position = ground;
        copy.groundPoint = ground;
    } else if (copy.face >= 0) {
        m.ClearVisited();
        std::int32_t cornerFace = -1;
        D3DXVECTOR3 hit;
        const std::int32_t slot = m.FindCornerHit(cornerFace, hit, copy, copy.position, copy.target, copy.face);
        if (slot >= 0) {
            // Outline records are kept per position, so the vertex is first mapped to its
            // representative.
            const std::uint32_t vertex = m.PointOf(m.indices[static_cast<std::uint32_t>(cornerFace) * 3 + slot]);
            const CollisionPointInfo& info = m.points[vertex];
            const D3DXVECTOR3 v = m.positions[vertex];
            D3DXVECTOR3 out = FlatXZ(copy.target - v);
            D3DXVec3Normalize(&out, &out);
            float a = HeadingAngle(out);
            const float aIn = WrapHeading(info.incomingAngle);
            float aOut = WrapHeading(info.outgoingAngle);
            // The arc crosses the point where angles wrap, so its end gets a full turn to keep aIn
            // <= aOut, which std::clamp requires. With aIn 3, aOut 1 and a 0.5, aOut becomes 7.28
            // and a 6.78, inside the arc.
            if (aIn > aOut) {
                if (aOut > a) {
                    a += kTwoPi;
                }
                aOut += kTwoPi;
            }
            if (a < aIn || a > aOut) {
                const float dIn = Forward(a, aIn);
                const float dOut = Forward(a, aOut);
                if (dOut > dIn) {
                    if (std::fabs(aIn - a) > std::fabs(aOut - a)) {
                        a -= kTwoPi;
                    }
                } else if (std::fabs(aOut - a) > std::fabs(aIn - a)) {
                    a += kTwoPi;
                }
            }
            const float c = std::clamp(a, aIn, aOut);
            // The position uses the clamped angle, but t uses the unclamped one, so it still shows
            // that the arc was left. With aIn 1, aOut 2 and a 0.5, c is 1 and t is -0.5. Equal
            // ends give 0, meaning no slide.
            const float t = aOut > aIn ? (a - aIn) / (aOut - aIn) : 0.0f;
            copy.position = v + D3DXVECTOR3(std::cos(c), 0, std::sin(c)) * copy.radius;
            copy.face = cornerFace;
            mover = copy;
            D3DXVECTOR3 target = copy.position;
            const D3DXVECTOR3* slide = nullptr;
            D3DXVECTOR3 start;
            if (t < 0 && D3DXVec3Dot(&dirXZ, &info.backDir) >= 0) {
                start = v + info.incomingPerp * copy.radius;
                slide = &info.backDir;
            } else if (t > 1 && D3DXVec3Dot(&dirXZ, &info.nextDir) >= 0) {
                start = v + info.outgoingPerp * copy.radius;
                slide = &info.nextDir;
            }
            if (slide != nullptr) {
                const D3DXVECTOR3 flat = FlatXZ(copy.target - copy.position);
                // Carries the remaining horizontal distance along the adjoining wall, then
                // projects it onto the line that starts one radius out from the corner.
                const D3DXVECTOR3 ahead = copy.position + *slide * D3DXVec3Length(&flat);
                const D3DXVECTOR3 rel = FlatXZ(ahead - start);
                target = start + *slide * D3DXVec3Dot(&rel, slide);
                target.y = start.y;
            }
            copy.SetTarget(target);
            D3DXVECTOR3 ground = target;
            copy.face = m.FindGroundNear(ground, copy, copy.face);
            copy.position = ground;
            copy.groundPoint = ground;
        }
    }

    // Skipped when a slide above already ended without a face. Otherwise the target is the
    // original one or the slid point set by the wall or corner stage.
    if (copy.face >= 0) {
        m.ClearVisited();
        D3DXVECTOR3 point = copy.position;
        const std::int32_t e = m.FindFloorAtTarget(copy, copy.face);
        if (e >= 0) {
            float y = 0;
            if (m.IsFloor(static_cast<std::uint32_t>(e)) && PlaneHeight(m.planes[e], copy.target, y)) {
                copy.face = e;
                point = D3DXVECTOR3(copy.target.x, y, copy.target.z);
            } else {
                // The face found isn't floor or has no height here, so the mover ends without a
                // face and keeps its position.
                copy.face = -1;
            }
        } else {
            D3DXVECTOR3 ground;
            const std::int32_t g = m.FindGroundNear(ground, copy, copy.face);
            copy.face = g;
            if (g >= 0) {
                point = ground;
            }
        }
        copy.position = point;
        copy.groundPoint = point;
    }
    // The result is written even with face -1, so -1 here, unlike the early returns, doesn't mean
    // an unchanged mover.
    mover = copy;
    return mover.face;
}
