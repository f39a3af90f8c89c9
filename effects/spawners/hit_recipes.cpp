/*
 * Combines the basic hit spawners into fixed recipes, each with its own colours, proportions and
 * counts scaled by one size. Most recipes are plain lists of calls whose order does not matter.
 * The triple slash also needs a direction that follows the camera, so it takes an offset turned to
 * the camera's heading and places its pieces on both sides of the point. The camera is read at the
 * moment of the call, so later camera movement does not shift the offset.
 */
#include <cmath>

#include "effects/framework/effect_math.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"
#include "graphics/device/d3d_application.h"

namespace {

// The camera's view direction flattened onto the ground; straight ahead without a camera.
D3DXVECTOR3 FlatViewDirection()
{
    D3DXVECTOR3 v(0.0f, 0.0f, 1.0f);
    if (d3dApplication != nullptr) v = d3dApplication->lookAt - d3dApplication->eye;
    // Height is dropped before normalising, so the result has length 1 within the ground plane
    // however steeply the camera looks.
    v.y = 0.0f;
    D3DXVec3Normalize(&v, &v);
    return v;
}

}  // namespace

D3DXVECTOR3 FacingLineOffset(float angle, float length)
{
    float turn = 0.0f;
    // AxisAngleBetween also writes the angle into turn, so it must run before the matrix is built.
    const D3DXVECTOR3 axis = AxisAngleBetween(D3DXVECTOR3(0.0f, 0.0f, 1.0f), FlatViewDirection(), turn);
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, turn);
    // 1.2566371 is 72 degrees in radians. At exactly that angle theta is 0 and across is (0, 1,
    // 0), so the offset points straight up.
    const float theta = angle - 1.2566371f;
    const D3DXVECTOR3 across(std::sin(theta), std::cos(theta), 0.0f);
    D3DXVECTOR3 o;
    // Transformed as a direction, so only the rotation applies and no translation.
    D3DXVec3TransformNormal(&o, &across, &m);
    return o * length;
}

void SpawnTripleSlash(const D3DXVECTOR3& p, float size, float angle)
{
    const D3DXVECTOR3 o = FacingLineOffset(angle, 0.6f * size);
    // The slash streaks sit off their point through their pivot, so the half turn puts a matching
    // pair on the opposite side.
    for (const float alpha : {angle, angle + kEffectPi}) {
        SpawnSlashStreak(p - o, size, alpha, 1.2f, 0.2);
        SpawnSlashStreak(p, size, alpha, 1.2f, 0.2);
        SpawnSlashStreak(p + o, size, alpha, 1.2f, 0.2);
    }
    // From here on everything waits 0.2 s, the life of a slash streak, so the flash follows the
    // cut.
    SpawnBallStreaks(p, 0x8CC86432u, 0.15f, 1.1f * size, 8, 0.6, 0.2);
    SpawnRingFlash(p, 0xDCC85032u, size, 1, 1.1f, 0.2);
    // Only the outer points need shines: the ring flash already puts two at p, and its factor of
    // 1.1 gives the same sizes, 1.65 and 2.2.
    for (const D3DXVECTOR3& at : {p - o, p + o}) {
        SpawnShine(at, 0x00C86432u, 1.65f * size, 0x00C83232u, 0.2, 0.2);
        SpawnShine(at, 0x00C86432u, 2.2f * size, 0x00C83232u, 0.2, 0.2);
    }
}

void SpawnScatterRingFlash(const D3DXVECTOR3& p, float size)
{
    SpawnBallScatter(p, 0xC8C86432u, 1.5f * size);
    SpawnRingFlash(p, 0xF0C85032u, size, 1, 1.4f, 0.0);
}

void SpawnScatterRingImpact(const D3DXVECTOR3& p, float size)
{
    SpawnBallScatter(p, 0xC8C86432u, size);
    // A count of 2 adds a second pair of rings 0.05 s after the first.
    SpawnRingFlash(p, 0xF0C83232u, size, 2, 1.4f, 0.0);
    SpawnHitStreaks(p, 0xF0C83232u, 1.2f * size, 12, 1.0f, 0.8, 0.0);
}

void SpawnBurstShine(const D3DXVECTOR3& p, float size)
{
    SpawnHitBurst(p, 0xC8C83232u, 0.15f, 1.4f * size, 0.6, 0.0);
    SpawnShine(p, 0x00C86432u, 1.5f * size, 0x00C83232u, 0.2, 0.0);
    SpawnShine(p, 0x00C86432u, 2.0f * size, 0x00C83232u, 0.2, 0.0);
}

void SpawnBurstShineImpact(const D3DXVECTOR3& p, float size)
{
    // A duration of 1.0 instead of 0.6 lengthens each streak's life from 0.21 to 0.35 s.
    SpawnHitBurst(p, 0xC8C86432u, 0.1f, size, 1.0, 0.0);
    SpawnShine(p, 0x00C86432u, 1.5f * size, 0x00C83232u, 0.2, 0.0);
    SpawnShine(p, 0x00C86432u, 2.0f * size, 0x00C83232u, 0.2, 0.0);
    SpawnHitStreaks(p, 0xF0C83232u, 1.2f * size, 12, 1.0f, 0.8, 0.0);
}

void SpawnOrangeImpact(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnImpactBalls(p, 0xA0C85032u, size, angle, 0xDCC85032u, 1.2f, true, 0.0);
    SpawnBallStreaks(p, 0x8CC86432u, 0.15f, 1.1f * size, 8, 0.6, 0.0);
}

void SpawnOrangeImpactStreaks(const D3DXVECTOR3& p, float size, float angle, double delay)
{
    // The first two calls repeat SpawnOrangeImpact with a delay, so a change to that look has to
    // be made in both.
    SpawnImpactBalls(p, 0xA0C85032u, size, angle, 0xDCC85032u, 1.2f, true, delay);
    SpawnBallStreaks(p, 0x8CC86432u, 0.15f, 1.1f * size, 8, 0.6, delay);
    SpawnHitStreaks(p, 0xF0C85032u, 1.2f * size, 12, 0.5f, 0.8, delay);
}

void SpawnTealImpactStreaks(const D3DXVECTOR3& p, float size, float angle)
{
    // A stretch of 2 makes the discs 1.3 times as wide and twice as tall, and false leaves out the
    // two trailing streaks.
    SpawnImpactBalls(p, 0x78DC4669u, size, angle, 0xC8DC4669u, 2.0f, false, 0.0);
    SpawnBallStreaks(p, 0x8CC86496u, 0.3f, 1.1f * size, 6, 0.6, 0.0);
    SpawnHitStreaks(p, 0xF0C83232u, 1.2f * size, 12, 0.5f, 0.8, 0.0);
}

void SpawnBlueImpactBalls(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnImpactBalls(p, 0x8C5A5AE6u, size, angle, 0xC85A5AE6u, 1.0f, true, 0.0);
    SpawnBallStreaks(p, 0x8C6464C8u, 0.15f, 0.8f * size, 4, 0.6, 0.0);
}

void SpawnBlueImpact(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnBlueImpactBalls(p, size, angle);
    SpawnRingFlash(p, 0xC85A5AE6u, size, 1, 1.0f, 0.0);
}

void SpawnBlueImpactStreaks(const D3DXVECTOR3& p, float size, float angle)
{
    // Written out rather than built on SpawnBlueImpactBalls, because this variant wants 8 longer
    // ball streaks instead of 4 short ones.
    SpawnImpactBalls(p, 0x8C5A5AE6u, size, angle, 0xC85A5AE6u, 1.0f, true, 0.0);
    SpawnBallStreaks(p, 0x8C6464C8u, 0.15f, 1.1f * size, 8, 0.6, 0.0);
    SpawnHitStreaks(p, 0xF03232C8u, 1.2f * size, 12, 0.5f, 0.8, 0.0);
}
