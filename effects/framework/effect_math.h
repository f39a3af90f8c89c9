// Rotations the effect code builds between directions.
#pragma once
#include "platform/gfx/d3dx_math.h"

// The axis that turns `from` onto `to` (not normalised) and the angle about it; parallel
// directions give a perpendicular axis with angle 0, or pi when they point apart.
D3DXVECTOR3 AxisAngleBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float& angle);
// The rotation of AxisAngleBetween as a matrix.
D3DXMATRIX RotationBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// The rotation that turns the up axis onto v (unit length): about up x v by asin |up x v|, or by
// pi minus that when v points down; identity when v is vertical.
D3DXMATRIX UpOntoRotation(const D3DXVECTOR3& v);
