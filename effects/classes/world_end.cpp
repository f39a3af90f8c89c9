/*
 * Plays a long finale at one point: sparks gather and pillars rise, three tube rings follow, then
 * a burst and a screen fade. Update drives it all from a clock running at twice the normal speed,
 * comparing the start and end of each frame to find which moments were crossed. The helpers are
 * const and only spawn things; phase_ and the clock are the state that changes. The first colour
 * tints the particles and rings, the second the last ring of the burst and the fade.
 */
#include "effects/classes/world_end.h"

#include <array>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/special_draws.h"

namespace efEffect {
namespace {

constexpr double kBuildUpEnd = 3.0;
constexpr double kPillarPhase = 1.0;
constexpr std::array<double, 3> kTubeRingTimes{3.8, 4.0, 4.2};

// A billboard of render type 2 from its start size, registered with depth off; null when it
// could not be registered.
CBillboard* NewWorldEndBillboard(std::u16string_view texture, const D3DXVECTOR3& at, double lifetime, float width,
                                 float height, std::uint32_t colour, double delay = 0.0)
{
    return StartParticle(texture, new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(width, height), colour), lifetime, 2),
                         delay);
}

}  // namespace

CWorldEnd::CWorldEnd(const D3DXVECTOR3& position, std::uint32_t firstColour, std::uint32_t secondColour, float size)
    : position_(position), size_(size), first_(firstColour), second_(secondColour)
{
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef104", 100, 0.0);
}

// Makes one spark per tick on a random direction, 10 to 15 sizes away, and draws it into the
// centre. A spark that cannot be registered is skipped and the remaining ticks still run.
void CWorldEnd::Gather(std::uint64_t ticks) const
{
    for (; ticks > 0; --ticks) {
        const double lifetime = Random01() * 0.19999999999999996 + 0.8;
        const float side = (DrawUnit() * 1.8f + 1.8f) * size_;
        const float distance = (DrawUnit() * 5.0f + 10.0f) * size_;
        const D3DXVECTOR3 dir = DrawSphereDirection();
        CBillboard* spark =
            NewWorldEndBillboard(u"ball_02", position_ + dir * distance, lifetime, side, side, WithAlpha(first_, 0xC8));
        if (spark == nullptr) continue;
        MoveTo(*spark, position_, EaseSquare);
        Envelope(*spark, 0.2f, 0.9f);
    }
}

void CWorldEnd::Glow(double e, double previous) const
{
    // True just in the frame that crosses 0.5, so the pair of glows is made once.
    if (!(e >= 0.5 && previous < 0.5)) return;
    for (const float reach : {5.0f, 10.0f}) {
        CBillboard* glow = NewWorldEndBillboard(u"ball_03", position_, 4.2, 0.0f, 0.0f, WithAlpha(first_, 0xFF));
        if (glow == nullptr) continue;
        SizeTo(*glow, reach * size_, reach * size_, EaseSqrt);
        Envelope(*glow, 0.4f, 0.9f);
    }
}

void CWorldEnd::Pillars(double e, std::uint64_t ticks) const
{
    // The reach grows with the clock: for a size of 1 it is 2.5 when the pillars begin at 1.0 and
    // about 3.3 at 3.0.
    const float reach = (static_cast<float>(e - kPillarPhase) / 6.0f + size_) * 2.5f;
    const D3DXVECTOR3 base = position_ + D3DXVECTOR3(0.0f, -2.0f * size_, 0.0f);
    for (std::uint64_t j = 0; j < 2 * ticks; ++j) {
        const double lifetime = Random01() * 0.30000000000000004 + 1.0;
        const float w = (DrawUnit() * 0.20000005f + 0.9f) * reach;
        PrimitiveDesc desc(base, D3DXVECTOR2(0.5f * w, 0.0f), WithAlpha(first_, 0xC8));
        desc.pivotY = -1.0f;
        CBillboard* pillar = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 2));
        if (pillar == nullptr) continue;
        SizeTo(*pillar, 1.25f * w, 5.0f * w);
        // Each tick makes two pillars, the even one turning by minus pi and the odd one by plus
        // pi, so they twist in opposite directions.
        pillar->SetChannel(kChannelRotation, AnimLerp1, EaseSqrt, {j % 2 == 1 ? kEffectPi : -kEffectPi});
        Envelope(*pillar, 0.4f, 0.9f);
    }
}

void CWorldEnd::TubeRing() const
{
    EffectModelDesc desc;
    desc.position = position_;
    desc.scale = {40.0f * size_, 0.0f, 40.0f * size_};
    desc.colour0 = WithAlpha(first_, 0xFF);
    desc.colour1 = WithAlpha(first_, 0x00);
    desc.uv = {0.0f, 0.0f, 8.0f, 1.0f};
    auto* ring = new CEffectModel(0.5, desc, 2);
    // Until this check passes the ring is still this method's to delete; the texture, channels and
    // flags are set only on a ring that was registered and has its mesh.
    if (!ring->Registered() || !ring->Model.CreateTube(32, 0.3f, 1.0f)) {
        delete ring;
        return;
    }
    LoadEffectTexture(ring->Texture, u"effect06");
    // The channel's target is zero, so the ring closes in from 40 sizes to its centre over its 0.5
    // s.
    ring->Channels[kModelScale] = {AnimLerp3, {EaseSquare, 0}, {0.0f, 0.0f, 0.0f}, {}};
    float opaque[4], clear[4];
    ColorToFloats(desc.colour0, opaque);
    ColorToFloats(desc.colour1, clear);
    ring->Model.SetColorRamp(opaque, clear, EaseLinear);
    ring->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.3f}, {1.0f}};
    ring->FaceCamera = true;
    ring->DepthTest = false;
}

// Most of the flash waits 1.0 s. The glow delayed by just 0.1 s swells from nothing to 30 sizes
// over its one second, so it nears full size about when the waiting glow of 30 sizes appears.
void CWorldEnd::Burst() const
{
    const float s = size_;
    const std::uint32_t bright = WithAlpha(first_, 0xFF);
    for (const float thickness : {s, 4.0f * s})
        if (CBillboard* streak = NewWorldEndBillboard(u"ball_02", position_, 1.0, 120.0f * s, thickness, bright, 1.0))
            SizeTo(*streak, 120.0f * s, 0.0f);
    if (CBillboard* glow = NewWorldEndBillboard(u"ball_03", position_, 1.0, 15.0f * s, 15.0f * s, bright, 1.0))
        Envelope(*glow, 0.0f, 0.2f);
    if (CBillboard* glow = NewWorldEndBillboard(u"ball_03", position_, 1.0, 30.0f * s, 30.0f * s, bright, 1.0))
        SizeTo(*glow, 36.0f * s, 0.0f);
    if (CBillboard* glow = NewWorldEndBillboard(u"ball_03", position_, 1.0, 0.0f, 0.0f, bright, 0.1))
        SizeTo(*glow, 30.0f * s, 30.0f * s);
    NewQuickBillboard(u"circle_17", position_, 0.6, 60.0f * s, WithAlpha(first_, 0xC8), 2);
    NewQuickBillboard(u"ring00", position_, 2.0, 50.0f * s, WithAlpha(second_, 0x64), 2);
    PlaySE(u"ef933", 100, 0.1);
}

bool CWorldEnd::Update(double dt)
{
    // The task table has added dt once; the effect's own clock runs twice as fast.
    Elapsed += dt;
    // Every crossing test needs the frame's length on the doubled clock, so step is 2 dt. The
    // moments below therefore come in half the time they state: the build-up ends after 1.5 s, the
    // burst comes at 2.25 s and the task ends at about 3.25 s.
    const double step = 2.0 * dt;
    const double e = Elapsed;
    const double previous = e - step;
    // Tested against the frame's start, so the frame that passes 3.0 still spawns its sparks and
    // pillars.
    if (previous < kBuildUpEnd) {
        Gather(CrossedTicksFloored(e, step, 0.03));
        if (phase_ == 0) {
            // Glow runs before the phase changes, so one long frame that crosses both 0.5 and 1.0
            // still makes the glows. The separate phase test after it lets the pillars start in
            // that same frame.
            Glow(e, previous);
            if (CrossedMoment(e, step, kPillarPhase)) phase_ = 1;
        }
        if (phase_ == 1) Pillars(e, CrossedTicksFloored(e, step, 0.3));
        if (CrossedMoment(e, step, 1.0) || CrossedMoment(e, step, 2.0)) PlaySE(u"ef104", 100, 0.0);
        return true;
    }
    for (const double moment : kTubeRingTimes)
        if (CrossedMoment(e, step, moment)) {
            TubeRing();
            PlaySE(u"ef082", 100, 0.0);
            return true;
        }
    if (CrossedMoment(e, step, 4.5)) {
        Burst();
        return true;
    }
    if (CrossedMoment(e, step, 5.5)) {
        NewScreenFade(WithAlpha(second_, 0xFF), 1.5, 0.333f, 0.666f);
        return true;
    }
    return e < 6.5;
}

}  // namespace efEffect
