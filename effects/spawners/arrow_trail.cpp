/*
 * Spawns the two parts of an arrow's trail, streaks and a tube core, along a given flight
 * direction. A streak is laid out in a local frame whose y axis is the path, then turned into the
 * world by the matrix from TurnUpTo; the core leaves that alignment to its own axis setting. Both
 * pack their float colours through TrailByte and TrailRgb, and both return null on failure.
 */
#include "effects/spawners/arrow_trail.h"

#include <cmath>

#include "base/random.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Clamps before rounding, so the result fits one byte: 0.6 gives 153. The negated test also sends
// NaN to 0 instead of into the cast.
std::uint32_t TrailByte(float value)
{
    if (value >= 1.0f) return 255;
    if (!(value > 0.0f)) return 0;
    return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

// Leaves the top byte zero so that a caller can OR its own alpha in.
std::uint32_t TrailRgb(const trail_colour_t& colour)
{
    return (TrailByte(colour[0]) << 16) | (TrailByte(colour[1]) << 8) | TrailByte(colour[2]);
}

// The rotation that takes +y onto d. Applied to a local offset, it makes y run along the path and
// x and z across it.
D3DXMATRIX TurnUpTo(const D3DXVECTOR3& d)
{
    float angle = 0.0f;
    const D3DXVECTOR3 axis = AxisAngleBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), d, angle);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, angle);
    return turn;
}

}  // namespace

CPrimitive* SpawnArrowTrail(const D3DXVECTOR3& p, const D3DXVECTOR3& d, float spread, float size,
                            const trail_colour_t& colour)
{
    // Between 0.14 and 0.21 seconds.
    const double lifetime = (0.4 + 0.19999999999999996 * Random01()) * 0.35;
    const float width = DrawBetween(0.02f, 0.06f) * size;
    const float height = DrawBetween(0.8f, 1.6f) * size;
    const float c = DrawBetween(0.7f, 0.9f);
    const D3DXMATRIX turn = TurnUpTo(d);
    const float theta = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 ring(std::cos(theta), 0.0f, std::sin(theta));
    D3DXVECTOR3 o;
    D3DXVec3TransformNormal(&o, &ring, &turn);
    const float r = c * spread;
    const D3DXVECTOR3 s = p + o * r;
    const std::uint32_t alpha = TrailByte(DrawBetween(0.6f, 1.0f));
    const PrimitiveDesc desc(s, D3DXVECTOR2(width, height), (alpha << 24) | TrailRgb(colour));
    auto* streak = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"effect06", streak) == nullptr) return nullptr;
    const float back = (2.0f * DrawUnit() + 4.0f) * size * 0.5f;
    // The same angle with a radius a quarter larger, so the streak moves straight outwards while
    // the negative y carries it 2 to 3 sizes back against d.
    const D3DXVECTOR3 local(1.25f * r * std::cos(theta), -back, 1.25f * r * std::sin(theta));
    D3DXVECTOR3 offset;
    D3DXVec3TransformNormal(&offset, &local, &turn);
    const D3DXVECTOR3 target = p + offset;
    FlyStreak(*streak, s, target);
    return streak;
}

CEffectModel* SpawnArrowTrailCore(const D3DXVECTOR3& p, const D3DXVECTOR3& d, float size, const trail_colour_t& colour)
{
    const float theta = kEffectTwoPi * DrawUnit();
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {0.0f, size, 0.0f};
    desc.angle = theta;
    desc.colour0 = desc.colour1 = (TrailByte(colour[3]) << 24) | TrailRgb(colour);
    desc.uv = {0.0f, 0.98f, 3.0f, 0.0f};
    auto* core = new CEffectModel(0.225, desc, 5);
    // A core without a mesh is deleted here, so the caller gets null and has nothing to free.
    if (!core->Model.CreateTube(20, 1.0f, 0.9f)) {
        delete core;
        return nullptr;
    }
    LoadEffectTexture(core->Texture, u"effect09");
    // The tube starts with no width, since its base scale is zero in x and z, and grows to half a
    // size across and three sizes long.
    core->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.5f * size, 3.0f * size, 0.5f * size}, {}};
    core->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.35f}, {0.4f}};
    const float front[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const float back[4] = {0.11764706f, 0.5686275f, 1.0f, 0.0f};
    core->Model.SetColorRamp(front, back, EaseLinear);
    core->Base.colour0 = WithAlpha(core->Base.colour0, 150);
    core->Base.colour1 = WithAlpha(core->Base.colour1, 100);
    core->Axis = d;
    core->AlignToAxis = true;
    return core;
}
