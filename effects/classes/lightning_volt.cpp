/*
 * Fires crackling lightning from a point, as a ground volt or as a railgun beam. The spawn
 * functions start shines and fans of short runs, then create the main task. Each task owns one
 * particle that is its timer and its bounds: Update advances it by hand, and the task ends when
 * the particle does. If the duration is unusable the particle is never made, so Update ends the
 * task at once and no bounds are reported.
 */
#include "effects/classes/lightning_volt.h"

#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/tube_models.h"
#include "framework/scene_links.h"

bool AdvanceHeldParticle(const CEffect& task, CBillboard& held, double dt)
{
    // While updates are masked the step is 0, so the particle is still asked whether it lives but
    // does not age.
    const double step = (task.UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    held.Elapsed += step;
    return held.Update(step);
}

void SpawnCrackle(std::u16string_view texture, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float s, double delay)
{
    CLightningRun* run = NewLightningRun(texture, p, 0.7f * s, p + v * 0.5f, p + v, 0.2f * s, 0.8f * s,
                                         SaturatingInt(3.0f * s), 0.3);
    run->Taper = true;
    run->DepthTest = false;
    // A negative Elapsed makes the run wait; it reaches 0 after the delay.
    run->Elapsed = -delay;
}

void CollectTallBounds(const CBillboard* held, std::vector<BoundsRect>* out)
{
    if (held == nullptr) return;
    float rect[4];
    held->GetScreenRect(rect);
    // Half the height is added at both top and bottom: a rectangle from 10 to 30 becomes 0 to 40.
    const float h = (rect[3] - rect[1]) / 2.0f;
    out->push_back({rect[0], rect[1] - h, rect[2], rect[3] + h});
}

namespace efEffect {
namespace {

// This is pi / 8, or 22.5 degrees, so multiples 1 to 4 give 22.5, 45, 67.5 and 90 degrees.
constexpr float kEighthTurn = 0.39269909f;

}  // namespace

CLightningVolt::CLightningVolt(const D3DXVECTOR3& position, float width, bool registered, double startTime, float yaw,
                               float length)
    : CEffect(5, kUpdateOrdinary, 1, startTime, registered ? kRegisterBackOnLayers12 : kRegisterNone),
      RegisterFlag(registered)
{
    const D3DXVECTOR3 end = position + D3DXVECTOR3(std::sin(yaw), 0.0f, std::cos(yaw)) * length;
    const D3DXVECTOR3 middle = (position + end) * 0.5f;
    const double lifetime = 0.02 * static_cast<double>(length);
    // Leaving here keeps BoundsParticle null, which Update and CollectBounds both handle. A length
    // of 40 gives 0.8 s.
    if (!UsableSeconds(lifetime)) return;
    PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, 0.5f * width), 0xFFFFFFFFu);
    desc.pivotX = -yaw;
    BoundsParticle = std::make_unique<CBillboard>(desc, lifetime, 5);
    MoveTo(*BoundsParticle, end);
    SizeTo(*BoundsParticle, 0.5f * length, 0.5f * width, EaseRampHoldFall);
    PivotTo(*BoundsParticle, yaw, 0.0f);
    for (int k = 0; k < 3; ++k) {
        // The first bolt is the thick core and the other two are thinner strands over the same
        // path, sharing the lifetime of the bounds particle.
        const float runWidth = (k == 0 ? 0.35f : 0.15f) * width;
        CLightningRun* run = NewLightningRun(u"thunder_04", position, length / 10.0f, middle, end, runWidth, 0.9f * width,
                                             SaturatingInt(length) / 2, lifetime);
        run->Taper = true;
    }
    PlaySE(u"ef153", 100, 0.0);
    PlaySE(u"ef931", 100, 0.0);
}

bool CLightningVolt::Update(double dt)
{
    return BoundsParticle != nullptr && AdvanceHeldParticle(*this, *BoundsParticle, dt);
}

void CLightningVolt::CollectBounds(std::vector<BoundsRect>* out) { CollectTallBounds(BoundsParticle.get(), out); }

CRailgun::CRailgun(const D3DXVECTOR3& position, float size, bool blue, double duration, float direction,
                   float beamLength)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Position(position),
      Direction(direction),
      BeamLength(beamLength),
      Size(size),
      Blue(blue)
{
    if (!UsableSeconds(duration)) return;
    // Only the sign of the direction picks the side here, and 0 counts as forward.
    const bool forward = direction >= 0.0f;
    PrimitiveDesc frame(position, D3DXVECTOR2(beamLength, 0.0f), 0xFFFFFFFFu);
    frame.pivotX = forward ? -1.0f : 1.0f;
    BoundsParticle = std::make_unique<CBillboard>(frame, duration, 5);
    SizeTo(*BoundsParticle, beamLength, 0.35f * size, EaseTrapezoid);
    // The quad is turned by 90 degrees, so its height becomes the beam's length along x. The v
    // range grows with length over size to keep the texture's proportions: length 150 and size 5
    // give 7.5 repeats.
    PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, beamLength), 0xFFFFFFFFu, {0.75f, 0.0f, 1.0f, 0.25f * beamLength / size},
                       (forward ? -90.0f : 90.0f) * 0.017453292f);
    // Pivoting at one end keeps that end on the muzzle while the beam extends away from it.
    desc.pivotY = -1.0f;
    CBillboard* beam = StartParticle(blue ? u"beam_00" : u"beam_02", new CBillboard(desc, duration, 5));
    // Without the beam the task still runs, since BoundsParticle already exists and times it.
    if (beam == nullptr) return;
    SizeTo(*beam, 0.5f * size, beamLength, EaseTrapezoid);
    // Both v coordinates drift by the same amount, so the texture scrolls without stretching.
    beam->SetChannel(kChannelUV, AnimDrift4, EaseLinear, {0.0f, -5.0f, 0.0f, -5.0f});
}

void CRailgun::SpawnMuzzleRing() const
{
    const float z = 0.8f * Size;
    const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, 0.0f), Blue ? 0x78643296u : 0x78C86432u);
    auto* ring = StartParticle(u"circle_02", new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.3));
    if (ring == nullptr) return;
    SizeTo(*ring, 1.1f * z, 1.1f * z, EaseRoot4);
    Envelope(*ring, 0.0f, 0.7f);
    // A direction of 1 or -1 leans the ring 45 degrees to the firing side. The mode is switched
    // here because the ring was constructed as a spinning one.
    ring->Orientation = D3DXVECTOR3(Direction, 1.0f, 0.0f);
    ring->OrientMode = kOrientTurnTowards;
}

void CRailgun::SpawnMuzzleTube() const
{
    CEffectModel* tube = NewMuzzleCone(Position, D3DXVECTOR3(Direction, 1.0f, 0.0f), 0.8f * Size,
                                       Blue ? 0x64643296u : 0x64C86432u);
    if (tube != nullptr) tube->DepthTest = false;
}

bool CRailgun::Update(double dt)
{
    if (BoundsParticle == nullptr) return false;
    // The same masked step that the held particle receives, so a paused railgun crosses no ticks
    // and emits nothing.
    const double step = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    if (!AdvanceHeldParticle(*this, *BoundsParticle, dt)) return false;
    const double before = Elapsed - step;
    // Emission stops at 90 % of the duration, leaving the last tenth for the collapse. The negated
    // test also stops it when the comparison involves NaN.
    if (!(before < 0.9 * Duration)) return true;
    const std::uint64_t ticks = CrossedTicks(Elapsed, step, 0.05);
    // The second condition keeps a long frame from emitting past the mark. With a duration of 2
    // the mark is 1.8: if a frame starts at 1.72 with four ticks due, only k = 0 and 1 (1.72 and
    // 1.77) pass.
    for (std::uint64_t k = 0; k < ticks && before + 0.05 * static_cast<double>(k) <= 0.9 * Duration; ++k) {
        SpawnMuzzleRing();
        SpawnMuzzleTube();
    }
    return true;
}

void CRailgun::CollectBounds(std::vector<BoundsRect>* out) { CollectTallBounds(BoundsParticle.get(), out); }

}  // namespace efEffect

efEffect::CLightningVolt* SpawnLightningVolt(const EffectRequest& request, bool registered)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    const float a = request.angle;
    SpawnShine(p, 0x00C86432u, 3.0f * s, 0x00C83232u, 0.5, 0.0);
    D3DXMATRIX turn;
    // The extra half turn here and the negative factor on v below cancel out, so the fan opens
    // toward the yaw. Change both or neither.
    D3DXMatrixRotationY(&turn, a + kEffectPi);
    for (int j = 1; j <= 4; ++j) {
        const float alpha = static_cast<float>(j) * efEffect::kEighthTurn;
        for (const float side : {-1.0f, 1.0f}) {
            const float g = 2.0f * DrawUnit() + 4.0f;
            // The fan opens from the middle outward, 0.02 s per step, and at j = 4 the cosine is
            // 0, so the last pair goes straight sideways.
            const D3DXVECTOR3 fan(side * std::sin(alpha), 0.0f, 1.7f * std::cos(alpha));
            D3DXVECTOR3 v;
            D3DXVec3TransformNormal(&v, &fan, &turn);
            SpawnCrackle(u"thunder_04", p, v * -g, s, 0.02 * static_cast<double>(j - 1));
        }
    }
    return new efEffect::CLightningVolt(p, s, registered, request.startTime, a, request.param1);
}

std::uint32_t RailgunWaveCount(double duration)
{
    const double n = 0.9 * duration / 0.2;
    // Written negated so that NaN, as well as short or negative durations, gives one wave. A
    // duration of 1 gives 4.5, cut to 4.
    if (!(n >= 1.0)) return 1;
    // The cap is tested before the cast because converting a double too large for the integer type
    // is undefined. A duration of 20 gives 90 and is held to 64.
    return n >= static_cast<double>(kMaxRailgunWaves) ? kMaxRailgunWaves : static_cast<std::uint32_t>(n);
}

efEffect::CRailgun* SpawnRailgun(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    const double d = request.param1;
    const float a = request.angle;
    const bool blue = request.param2 != 0.0f;
    for (const char16_t* name : {blue ? u"ef925c" : u"ef925b", blue ? u"ef077d" : u"ef077c", u"ef048", u"ef082", u"ef153",
                                 u"ef810", u"ef931"})
        PlaySE(name, 100, 0.0);
    for (int i = 0; i < 2; ++i)
        SpawnShine(p, blue ? 0x00643296u : 0x00C86432u, 3.0f * s, blue ? 0x003232C8u : 0x00C83232u, 1.5 * d, 0.0);
    const std::uint32_t waves = RailgunWaveCount(d);
    // All waves are created now and staggered by delay alone, eight runs each, so the cap limits
    // this call to 512 runs.
    for (std::uint32_t i = 0; i < waves; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const float alpha = static_cast<float>(j) * efEffect::kEighthTurn;
            for (const float side : {-1.0f, 1.0f}) {
                const float g = 2.0f * DrawUnit() + 4.0f;
                // The added 0.7 * a keeps even the 90 degree runs moving toward the firing side.
                const D3DXVECTOR3 v((a * std::cos(alpha) + 0.7f * a) * s * g, side * std::sin(alpha) * s * g, 0.0f);
                SpawnCrackle(blue ? u"thunder_00" : u"thunder_04", p, v, s,
                                       0.2 * static_cast<double>(i) + 0.02 * static_cast<double>(j - 1));
            }
        }
    }
    return new efEffect::CRailgun(D3DXVECTOR3(p.x, p.y, p.z - 1.0f), s, blue, d, a, 150.0f);
}
