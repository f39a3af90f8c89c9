/*
 * Builds a beam skill out of short-lived tubes, sparks and motes. The spawn function starts the
 * ground circles and 256 delayed motes at once, then creates the task, whose constructor shoots
 * the main tube. From there Update runs on two clocks, sparks every 0.01 s and ring pairs every
 * 0.02 s, until the tenth pair ends it after roughly 0.2 s. The tubes and sparks run on their own
 * lifetimes, so they outlast the task. The direction must have unit length, because it serves both
 * as an offset and as the input to an arc cosine.
 */
#include "effects/classes/light_beam.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr std::int32_t kBeamRings = 10;

// Turns +y onto the direction.
D3DXMATRIX BeamOrientation(const D3DXVECTOR3& d)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &up, &d);
    // The cross product vanishes when d points straight up or down, so x stands in as the axis;
    // the angle is then 0 or pi and the turn is still valid. For d = (0, 0, 1) the axis is +x and
    // the angle 90 degrees.
    if (D3DXVec3Length(&axis) < 1e-6f) axis = {1.0f, 0.0f, 0.0f};
    D3DXVec3Normalize(&axis, &axis);
    // Rounding can push the dot product slightly past 1, where acos would return NaN, hence the
    // clamp.
    const float angle = std::acos(std::clamp(D3DXVec3Dot(&up, &d), -1.0f, 1.0f));
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, angle);
    return m;
}

// A glowing tube along the beam, coloured from white-gold to red; null when its mesh fails.
CEffectModel* BeamTube(const D3DXVECTOR3& at, const D3DXVECTOR3& scale, double lifetime, float radius1,
                       const D3DXVECTOR3& direction)
{
    EffectModelDesc desc;
    desc.position = at;
    desc.scale = scale;
    desc.colour0 = desc.colour1 = 0xFFFF6446u;
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    auto* tube = new CEffectModel(lifetime, desc, 5);
    if (!tube->Model.CreateTube(32, 1.2f, radius1)) {
        delete tube;
        return nullptr;
    }
    LoadEffectTexture(tube->Texture, u"effect06");
    tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.1f}, {0.7f}};
    const float front[4] = {1.0f, 0.902f, 0.706f, 0.0f};
    const float back[4] = {0.784f, 0.196f, 0.196f, 0.0f};
    tube->Model.SetColorRamp(front, back, EaseLinear);
    tube->Base.colour0 = WithAlpha(tube->Base.colour0, 0);
    tube->Base.colour1 = WithAlpha(tube->Base.colour1, 150);
    tube->Axis = direction;
    tube->AlignToAxis = true;
    return tube;
}

void Glide(CEffectModel& tube, const D3DXVECTOR3& to, const D3DXVECTOR3& scale)
{
    tube.Channels[kModelPosition] = {AnimLerp3, {EaseSqrt, 0}, {to.x, to.y, to.z}, {}};
    tube.Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {scale.x, scale.y, scale.z}, {}};
}

}  // namespace

CAzusaSkill7::CAzusaSkill7(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float length)
    : CEffect(0.0), origin_(origin), direction_(direction), length_(length), orientation_(BeamOrientation(direction))
{
    const float l = length;
    // With length 30 the tube starts centred 15 units out with a cross scale of 9, and ends
    // centred 60 units out with a cross scale of 0, so it thins away as it stretches.
    if (CEffectModel* beam = BeamTube(origin + direction * (0.5f * l), {0.3f * l, -0.5f * l, 0.3f * l}, 0.56, 0.0f,
                                      direction))
        Glide(*beam, origin + direction * (2.0f * l), {0.0f, -2.0f * l, 0.0f});
    for (const char16_t* name : {u"ef073", u"ef044", u"ef082", u"ef703", u"ef810", u"ef933"}) PlaySE(name, 100, 0.0);
}

void CAzusaSkill7::SpawnSpark()
{
    const float q = 0.3f * length_;
    const double lifetime = (0.2 * Random01() + 0.4) * 0.3;
    const float width = (0.04f * DrawUnit() + 0.02f) * q;
    const float height = (0.8f * DrawUnit() + 0.8f) * q;
    const float m = 0.2f * DrawUnit() + 1.0f;
    const float t = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 ring(std::cos(t), 0.0f, std::sin(t));
    D3DXVECTOR3 out, axis;
    D3DXVec3TransformNormal(&out, &ring, &orientation_);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVec3TransformNormal(&axis, &up, &orientation_);
    // The spark starts on a circle around the origin, in the plane across the beam, and then flies
    // parallel to the beam by half of reach times q.
    const D3DXVECTOR3 p = origin_ + out * (m * q);
    auto* spark = new CPrimitive(PrimitiveDesc(p, D3DXVECTOR2(width, height), 0x78C86432u), 5, kOrientSpin, up, lifetime);
    const bool registered = RegisterTexturedPrimitive(u"effect06", spark) != nullptr;
    // Drawn before the registration check, so a failed spark uses up as many random draws as a
    // good one.
    const float reach = 2.0f * DrawUnit() + 4.0f;
    if (registered) FlyStreak(*spark, p, p + axis * (0.5f * reach * q));
}

bool CAzusaSkill7::SpawnRing()
{
    // The first pair is centred at 0.2 of the length and the tenth at 1.1, just past the nominal
    // end.
    const D3DXVECTOR3 c = origin_ + direction_ * (static_cast<float>(rings_ + 2) * length_ / 10.0f);
    for (const float w : {0.7f, 0.35f}) {
        const float l = length_;
        // Each ring starts 0.4 lengths ahead of its centre and glides back to it while its radius
        // scale grows sixfold.
        CEffectModel* ring = BeamTube(c + direction_ * (0.4f * l), {0.2f * l * w, -8.0f * w, 0.2f * l * w}, 0.4, 0.6f,
                                      direction_);
        if (ring == nullptr) return false;
        Glide(*ring, c, {1.2f * l * w, -2.0f * w, 1.2f * l * w});
    }
    return ++rings_ < kBeamRings;
}

bool CAzusaSkill7::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.01); n > 0; --n) SpawnSpark();
    // A long frame catches up on the ticks it missed, but the tenth pair returns at once and drops
    // the rest.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02); n > 0; --n)
        if (!SpawnRing()) return false;
    return true;
}

}  // namespace efEffect

namespace {

void SpawnBeamMote(const D3DXVECTOR3& p, const D3DXVECTOR3& d, float length, float size, int m, bool smoke)
{
    const float t = static_cast<float>(m) / 256.0f;
    const D3DXVECTOR3 b = p + d * (t * length);
    const float elevation = kEffectTwoPi * DrawBelowOne();
    const float azimuth = kEffectTwoPi * DrawBelowOne();
    const float radius = std::sqrt(DrawUnit()) * 1.7f * size;
    const D3DXVECTOR3 q = b + DirectionFromAngles(elevation, azimuth) * radius;
    const float y = 1.5f * DrawUnit() + 0.5f;
    auto* mote = new CBillboard(PrimitiveDesc(q, D3DXVECTOR2(0.5f * y, 0.5f * y), 0xC8C83232u), 0.3, 5);
    const bool registered = RegisterTexturedPrimitive(u"ball_02", mote) != nullptr;
    const float spread = DrawUnit();
    const float rise = DrawUnit();
    const float v = kEffectTwoPi * DrawBelowOne();
    // Motes further along start later: m = 128 gives t = 0.5 and a delay of 0.1 s plus the random
    // part. The negative Elapsed set below is what holds the mote back.
    const double delay = 0.2 * t + RandomBetween(0.0, 0.1);
    if (registered) {
        MoveTo(*mote, q + D3DXVECTOR3(2.0f * spread * std::cos(v), (1.8f * rise + 0.6f) * y, 2.0f * spread * std::sin(v)));
        SizeTo(*mote, y, y, EaseSqrt);
        Envelope(*mote, 0.1f, 0.7f);
        mote->DepthTest = false;
        mote->Elapsed = -delay;
    }
    if (smoke && m % 8 == 0)
        if (CBillboard* puff = SpawnSpreadSmoke(q, 0xC8C85032u, 0.4, size, false, 0.0, 5.0f, 5)) puff->Elapsed = -0.2 * t;
}

}  // namespace

void SpawnAzusaSkill7(const D3DXVECTOR3& p, float angle, float size, bool smoke)
{
    // Angle 0 points along +z and a quarter turn along +x; the result has unit length, as the beam
    // task needs.
    D3DXVECTOR3 d(std::sin(angle), 0.0f, std::cos(angle));
    if (size == 0.0f) size = 6.0f;
    NewPrimitive(u"circle_11", p, 0.4, 3.0f * size, 0x64FF6446u, &d);
    if (CPrimitive* second = NewPrimitive(u"circle_11", p, 0.4, 3.0f * size, 0x64FF6446u, &d)) second->Elapsed = -0.08;
    NewPrimitive(u"circle_04", p, 0.4, 6.0f * size, 0x64FFFFFFu, &d);
    const float length = 5.0f * size;
    for (int m = 0; m < 256; ++m) SpawnBeamMote(p, d, length, size, m, smoke);
    new efEffect::CAzusaSkill7(p, d, length);
}
