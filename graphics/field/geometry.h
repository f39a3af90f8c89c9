// Geometry helpers shared by effects, collision data, the field renderer and model nodes:
// frames aligned to two directions, perpendicular directions, screen rays, point-in-triangle
// on the ground plane, closest points of two lines, bounding boxes of meshes and subsets,
// the distinct vertices of a material, and heading arithmetic.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"

class D3DMesh;

inline constexpr float kTwoPi = 6.2831855f;

D3DXMATRIX* MatrixRotationBetween(D3DXMATRIX* out, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                                  const D3DXVECTOR3& fromUp, const D3DXVECTOR3& toUp);
D3DXVECTOR3* PerpendicularDirection(D3DXVECTOR3* out, const D3DXVECTOR3& unitAxis, const D3DXVECTOR3& v);
// A world ray through a pixel of the back buffer (or of the given rectangle).
int ScreenToRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction, float x, float y, const RECT* rect);
// The vector on the ground plane: y dropped.
inline D3DXVECTOR3 FlatXZ(const D3DXVECTOR3& v) { return D3DXVECTOR3(v.x, 0, v.z); }
bool PointInTriangleXZ(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);
// Closest points of the lines p0 + s(p1 − p0) and q0 + t(q1 − q0); false for parallel lines.
bool ClosestPointsOfLines(D3DXVECTOR3* pOut, D3DXVECTOR3* qOut, float* s, float* t, const D3DXVECTOR3& p0,
                          const D3DXVECTOR3& p1, const D3DXVECTOR3& q0, const D3DXVECTOR3& q1);
HRESULT ComputeMeshBoundingBox(ID3DXMesh* mesh, D3DXVECTOR3* min, D3DXVECTOR3* max, const D3DXMATRIX* matrix);
HRESULT ComputeSubsetBoundingBox(ID3DXMesh* mesh, const std::vector<std::uint16_t>& indices, D3DXVECTOR3* min,
                                 D3DXVECTOR3* max);
HRESULT CollectSubsetVertices(const D3DMesh* container, std::uint32_t material, std::vector<std::uint16_t>& out);
// The angle brought into [0, 2π).
float WrapHeading(float angle);
// atan2(z, x) in [0, 2π).
float HeadingAngle(const D3DXVECTOR3& v);
// The angle between two headings, in [0, π].
float AngleDistance(float a, float b);
