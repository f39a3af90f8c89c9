/*
 * Builds turns between directions from their cross product, whose length is the sine of the angle.
 * That holds for unit vectors, which the callers must pass.
 */
#include "effects/framework/effect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kParallel = 0.000001f;

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

D3DXVECTOR3 AxisAngleBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float& angle)
{
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &from, &to);
    const float length = Length(axis);
    if (length < kParallel) {
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
        D3DXVec3Cross(&axis, &up, &from);
        // When from is itself vertical, up x from vanishes too, so forward gives the
        // perpendicular.
        if (Length(axis) < kParallel) D3DXVec3Cross(&axis, &forward, &from);
        angle = 0.0f;
    } else {
        // Rounding can push the length just past 1, where asin would return NaN.
        angle = std::asin(std::min(1.0f, length));
    }
    // asin stops at a quarter turn, so the dot product's sign picks the wider angle: at 120
    // degrees asin gives 60, and 180 - 60 restores 120.
    if (from.x * to.x + from.y * to.y + from.z * to.z < 0.0f) angle = std::numbers::pi_v<float> - angle;
    return axis;
}

D3DXMATRIX RotationBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    float angle = 0.0f;
    const D3DXVECTOR3 axis = AxisAngleBetween(from, to, angle);
    D3DXMATRIX rotation;
    if (angle == 0.0f || Length(axis) == 0.0f)
        D3DXMatrixIdentity(&rotation);
    else
        D3DXMatrixRotationAxis(&rotation, &axis, angle);
    return rotation;
}

D3DXMATRIX UpOntoRotation(const D3DXVECTOR3& v)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &up, &v);
    const float length = Length(axis);
    D3DXMATRIX turn;
    // A v pointing straight down also gets identity here, where RotationBetween would make a half
    // turn.
    if (length < kParallel) {
        D3DXMatrixIdentity(&turn);
        return turn;
    }
    float angle = std::asin(std::min(length, 1.0f));
    if (v.y < 0.0f) angle = std::numbers::pi_v<float> - angle;
    D3DXMatrixRotationAxis(&turn, &axis, angle);
    return turn;
}
