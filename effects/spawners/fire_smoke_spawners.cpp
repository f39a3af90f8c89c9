/*
 * Assembles fire and smoke scenes from tubes, puffs, molotovs and storms, all created in one call
 * and put in sequence by negative Elapsed values. The smoke spirals move through AnimSpiral3,
 * installed as the position channel of each puff, while the cloud puffs get a random place in a
 * disk turned to the view and then drift by velocity and acceleration.
 */
#include "effects/spawners/fire_smoke_spawners.h"

#include <cmath>

#include "effects/classes/fire_storm.h"
#include "effects/classes/molotov.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/tube_models.h"

namespace {

constexpr int kSpiralPuffs = 20;
constexpr int kCloudRings = 200;

// All puffs of a spiral follow the same path 0.02 s apart, which makes them read as one rising
// trail: the first starts at 0.3 s, the last at 0.68 s.
void SpawnSmokeSpiral(const D3DXVECTOR3& position, float scale, float baseAngle)
{
    for (int j = 0; j < kSpiralPuffs; ++j) {
        const float k = (0.3f + 0.15f * DrawUnit()) * scale;
        const float rotation = kEffectTwoPi * DrawUnit();
        const PrimitiveDesc desc(position, D3DXVECTOR2(k, k), 0x64C85032u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
        auto* puff = new CBillboard(desc, 0.8, 5);
        if (RegisterTexturedPrimitive(u"smoke_00", puff) == nullptr) continue;
        puff->SetChannel(kChannelPosition, AnimSpiral3, EaseLinear, {baseAngle, 0.9f * scale, 5.0f * scale});
        SizeTo(*puff, 1.5f * k, 1.5f * k, EaseSqrt);
        Envelope(*puff, 0.15f, 0.7f);
        puff->Elapsed = -(0.3 + 0.02 * j);
    }
}

void SpawnCloudPuff(const D3DXVECTOR3& position, const D3DXMATRIX& facing, int ring)
{
    const float t = static_cast<float>(ring) / static_cast<float>(kCloudRings);
    // The square root makes the disk spread fast at first: ring 50 of 200 has t = 0.25 and already
    // reaches 15 of the 30 units, with puffs 1.25 times the base size.
    const float reach = 30.0f * std::sqrt(t);
    const float growth = 1.0f + t;
    const float a = kEffectTwoPi * DrawUnit();
    const float m = reach * DrawUnit();
    // The disk is laid out in the xz plane and raised 10 along y; the rotation then turns y toward
    // the viewer, so those 10 units bring the puffs in front of the centre.
    const D3DXVECTOR3 flat(m * std::cos(a), 10.0f, m * std::sin(a));
    D3DXVECTOR3 offset;
    D3DXVec3TransformNormal(&offset, &flat, &facing);
    const std::uint32_t alpha = 140 + NextRandom() % 60;
    const float k = (0.4f + 0.2f * DrawUnit()) * 5.0f * growth;
    const float rotation = kEffectTwoPi * DrawUnit();
    const double lifetime = (0.8 + 0.4 * Random01()) / 0.7;
    const std::uint32_t colour = WithAlpha(ring % 2 == 0 ? 0xB4B4B4u : 0xF0F0F0u, alpha);
    const PrimitiveDesc desc(position + offset, D3DXVECTOR2(k, k), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* puff = new CBillboard(desc, lifetime, 2);
    // The draws below come before the early return, so a failed registration does not shift the
    // random sequence for later puffs.
    const bool registered = RegisterTexturedPrimitive(u"smoke_00", puff) != nullptr;
    const float b = kEffectTwoPi * DrawUnit();
    const float v = 0.75f + 0.5f * DrawUnit();
    const float lift = 15.0f * DrawUnit();
    const float turn = kEffectPi / 2.0f * DrawUnit() - kEffectPi / 4.0f;
    if (!registered) return;
    // Drift and lift are in world axes, not in the turned disk's.
    Fly(*puff, {5.0f * v * std::cos(b), 0.0f, 5.0f * v * std::sin(b)}, {0.0f, lift, 0.0f});
    SizeTo(*puff, 2.4f * k, 2.4f * k);
    puff->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {rotation + turn});
    Envelope(*puff, 0.2f, 0.7f);
    puff->DepthTest = false;
    puff->Elapsed = -(0.5 + 0.005 * ring);
}

}  // namespace

bool AnimSpiral3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                 const float* a, const float*)
{
    const float e = ease(elapsed / lifetime);
    // Squaring makes the climb start slowly: at e = 0.5, q is 0.25, a quarter of the rise and 0.75
    // pi of the 3 pi turn. At e = 0 the point is already a[1] away from the start, on the circle.
    const float q = e * e;
    const float angle = a[0] + 3.0f * kEffectPi * q;
    out[0] = start[0] + a[1] * std::sin(angle);
    out[1] = start[1] + a[2] * q;
    out[2] = start[2] + a[1] * std::cos(angle);
    return true;
}

void SpawnMolotovStorm(const D3DXVECTOR3& position)
{
    for (const char16_t* name : {u"ef063", u"ef064", u"ef704"}) PlaySE(name, 100, 0.0);
    new efEffect::CMolotov(position, 0.5f, 10.0f, 15, 0x786464C8u, 0xF03232C8u, 0.03, 1.5, 3.5f, 3.5f);
    new efEffect::CFireStorm(position, true, 1.6f);
}

void SpawnFireSpiral(const D3DXVECTOR3& position, float scale)
{
    // Serves both as the sounds' delay and, negated, as the Elapsed of molotov and storm, which
    // keeps them together. The last tube starts before it, at 0.4 s.
    constexpr double kHandOver = 0.6;
    for (int i = 0; i < 5; ++i)
        SpawnShrinkingTube(position, 3.0f * scale, 0x50C85032u, 0x78C83232u, {32, 1.0f, 0.5f}, 0.1 * i);
    for (int r = 0; r < 3; ++r) SpawnSmokeSpiral(position, scale, kEffectTwoPi * static_cast<float>(r) / 3.0f);
    PlaySE(u"ef048", 100, 0.0);
    PlaySE(u"ef075", 100, 0.0);
    for (const char16_t* name : {u"ef063", u"ef064", u"ef704"}) PlaySE(name, 100, kHandOver);
    // At scale 8 the molotov sizes are 3.5 and the storm's scale is 1.6, the values
    // SpawnMolotovStorm uses.
    auto* molotov = new efEffect::CMolotov(position, 0.5f, 10.0f, 15, 0xA0C85032u, 0xC8F0321Fu, 0.03, 1.5,
                                           3.5f * scale / 8.0f, 3.5f * scale / 8.0f);
    molotov->Elapsed = -kHandOver;
    auto* storm = new efEffect::CFireStorm(position, false, scale / 5.0f);
    storm->Elapsed = -kHandOver;
}

namespace efCatalogue {

void SpawnSmokeCloud(const D3DXVECTOR3& position)
{
    new efEffect::CSmokeBall(position, 1.0);
    const D3DXVECTOR3 away = -EffectView::Instance().Direction;
    // Taken once per call, so the whole cloud keeps the orientation the view had at this moment,
    // even for rings released later.
    const D3DXMATRIX facing = RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), away);
    for (int i = 0; i < kCloudRings; ++i)
        for (int n = 0; n < 3; ++n) SpawnCloudPuff(position, facing, i);
}

}  // namespace efCatalogue
