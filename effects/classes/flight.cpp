/*
 * Supplies the geometry and drawing for objects that fly along a curved path. A path point and a
 * direction come from the flight share t, the direction becomes a turn, and turn, size and point
 * become a world matrix. That matrix then places a mesh or a picture, or marks where sparks start.
 * Nothing is kept between calls.
 */
#include "effects/classes/flight.h"

#include <cmath>

#include "effects/framework/animators.h"
#include "effects/framework/billboard.h"
#include "effects/framework/easing.h"
#include "effects/framework/effect_math.h"
#include "effects/spawners/effect_draws.h"
#include "graphics/device/state_guards.h"
#include "graphics/model/d3d_object.h"

namespace {

constexpr float kLookAhead = 0.1f;
constexpr std::uint32_t kSparkBlue = 0xC86464C8u;

}  // namespace

D3DXVECTOR3 FlightPathPoint(const D3DXVECTOR3& start, const D3DXVECTOR3& control, const D3DXVECTOR3& end, float t,
                            bool lookAhead)
{
    // The inner control points lie a quarter of the start-to-end vector before and after the
    // middle one. Both curves therefore pass through control in the same direction and at the same
    // speed, without a kink.
    const D3DXVECTOR3 quarter = (end - start) * 0.25f;
    const bool first = t < 0.5f;
    const D3DXVECTOR3 p0 = first ? start : control;
    const D3DXVECTOR3 p1 = first ? control - quarter : control + quarter;
    const D3DXVECTOR3 p2 = first ? control : end;
    float u = first ? 2.0f * t : 2.0f * t - 1.0f;
    // Added after the half is chosen, so the look-ahead point stays on the same curve and may run
    // past its end. At t = 1 this gives u = 1.1, which still leaves a step to take a direction
    // from.
    if (lookAhead) u += kLookAhead;
    // A quadratic Bezier curve, multiplied out. From (0,0,0) over (5,4,0) to (10,0,0), t = 0.25
    // gives u = 0.5 and the point (2.5,3,0).
    return p0 + (p1 - p0) * (2.0f * u) + (p2 - p1 * 2.0f + p0) * (u * u);
}

D3DXVECTOR3 FlightDirection(const D3DXVECTOR3& start, const D3DXVECTOR3& control, const D3DXVECTOR3& end, float t)
{
    const D3DXVECTOR3 step = FlightPathPoint(start, control, end, t, true) - FlightPathPoint(start, control, end, t);
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &step);
    return out;
}

D3DXQUATERNION FlightTurn(float spin, const D3DXVECTOR3& d)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    float angle = 0.0f;
    const D3DXVECTOR3 axis = AxisAngleBetween(up, d, angle);
    D3DXQUATERNION aim, spun, turn;
    D3DXQuaternionRotationAxis(&aim, &axis, angle);
    D3DXQuaternionRotationAxis(&spun, &up, spin);
    // The spin comes first, about the object's own y axis, and then the aim tilts that axis onto
    // d. Swapped, the spin would swing the aimed object round the vertical.
    D3DXQuaternionMultiply(&turn, &spun, &aim);
    return turn;
}

D3DXMATRIX FlightWorld(float lead, float size, const D3DXQUATERNION& turn, const D3DXVECTOR3& p)
{
    // The lead, scaling, turn and placement composed at once: every frame of every flying object
    // builds one.
    D3DXMATRIX world;
    D3DXMatrixRotationQuaternion(&world, &turn);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) world.m[row][column] *= size;
    // The second row is the object's y axis, already scaled, so the lead grows with size: a lead
    // of 3 at size 2 moves the object 6 along its axis. Scaling has to come before these lines.
    world._41 = p.x + lead * world._21;
    world._42 = p.y + lead * world._22;
    world._43 = p.z + lead * world._23;
    return world;
}

void DrawMeshWithWorld(D3DObject& mesh, const D3DXMATRIX& world)
{
    using namespace rothmel::device_state;
    mesh.worldMatrix = world;
    mesh.flags |= kObjectMatrixChanged;
    // Passes no time, so drawing does not move the mesh's clock on.
    mesh.Update(0.0);
    render_state_guard_t lighting(D3DRS_LIGHTING, 0, set_when::read);
    mesh.Render();
}

void DrawHeldPicture(CBillboard& picture, const D3DXMATRIX& world)
{
    using namespace rothmel::device_state;
    // Just the matrix's origin is used; its turn and scale do not reach the picture.
    picture.Position = WorldOrigin(world);
    if (picture.RenderType == 0) {
        picture.Draw();
        return;
    }
    // Turns depth testing off for the other render types until the guard leaves scope.
    render_state_guard_t depth(D3DRS_ZENABLE, 0, set_when::read);
    picture.Draw();
}

void SpawnFlightSparks(const D3DXMATRIX& world, const D3DXVECTOR3& direction, float size)
{
    const D3DXVECTOR3 tip = WorldOrigin(world);
    const float s = size;
    auto* core = new CBillboard(PrimitiveDesc(tip, D3DXVECTOR2(1.2f * s, 1.2f * s), kSparkBlue), 0.7, 5);
    if (CBillboard* ball = StartParticle(u"ball_02", core)) SizeTo(*ball, 0.0f, 0.0f);
    for (int k = 0; k < 2; ++k) {
        const double lifetime = DrawBetween(0.8f, 1.0f);
        const float w = DrawBetween(0.3f, 0.6f) * s;
        auto* spark = StartParticle(u"cross_00", new CBillboard(PrimitiveDesc(tip, D3DXVECTOR2(w, w), kSparkBlue), lifetime, 5));
        if (spark == nullptr) continue;
        const float a = kEffectTwoPi * DrawUnit();
        const float r = 8.0f - 4.0f * DrawUnit();
        const float y = DrawBetween(-4.0f, 4.0f);
        // A sideways speed of 4 to 8 in a random direction plus 6 along the flight, both times s,
        // so the sparks tend to follow the object. The downward pull does not scale with s.
        const D3DXVECTOR3 velocity(r * std::cos(a) * s + 6.0f * s * direction.x, y * s + 6.0f * s * direction.y,
                                   r * std::sin(a) * s + 6.0f * s * direction.z);
        Fly(*spark, velocity, D3DXVECTOR3(0.0f, -30.0f, 0.0f));
        spark->SetChannel(kChannelAlpha, AnimLerp1, EaseRandomBlink, {0.0f});
    }
}
