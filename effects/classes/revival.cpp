/*
 * Drives two timed effects, a revival and a fortune, plus a one-shot afterglow. The timed effects
 * count the ticks crossed in each frame, so the number of crosses and wind streaks follows elapsed
 * time and not the frame rate. Both share the pillar and falling-cross helpers, which set up
 * particles that then animate without further help from the effect. The revival raises its pillars
 * in its constructor, while the fortune waits for its first update so that a negative start time
 * can hold it back.
 */
#include "effects/classes/revival.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

constexpr double kCrossTick = 0.02;
constexpr double kRevivalCrossEnd = 1.0;
constexpr double kRevivalBurst = 1.2;
constexpr double kWindTick = 0.1;
constexpr std::int32_t kWindSpells = 10;
constexpr double kFortuneCrossEnd = 0.4;

// The position is where the column is anchored; width is its starting width, and target holds the
// final width and height. The height starts at 0, and both callers pass a negative target height.
struct pillar_t {
    double lifetime;
    D3DXVECTOR3 position;
    std::uint32_t colour;
    float width;
    D3DXVECTOR2 target;
};

// Two camera-turned "effect01" columns whose textures drift in opposite senses; null halves
// when a pillar cannot be registered.
std::array<CPrimitive*, 2> SpawnLightPillars(const pillar_t& pillar)
{
    // Value-initialised so that a half skipped by the continue below stays null for the caller to
    // test.
    std::array<CPrimitive*, 2> out{};
    for (int k = 0; k < 2; ++k) {
        PrimitiveDesc desc(pillar.position, D3DXVECTOR2(pillar.width, 0.0f), pillar.colour, {0.0f, 0.01f, 1.0f, 1.0f});
        desc.pivotY = 1.0f;
        auto* column = new CPrimitive(desc, 5, kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), pillar.lifetime);
        column->FaceCamera = true;
        if (StartParticle(u"effect01", column) == nullptr) continue;
        SizeTo(*column, pillar.target.x, pillar.target.y, EaseRoot4);
        const float drift = k == 0 ? 0.5f : -0.5f;
        column->SetChannel(kChannelUV, AnimDrift4, EaseLinear, {drift, 0.0f, drift, 0.0f});
        Envelope(*column, 0.2f, 0.8f);
        out[k] = column;
    }
    return out;
}

// The random turn and the ten-fold alpha swing every falling cross shares; the fall itself is
// eased by the square of its age.
void FallCross(CBillboard& cross, const D3DXVECTOR3& to)
{
    MoveTo(cross, to, EaseSquare);
    // Either direction is equally likely. The turn is a full one when DrawUnit gives 0 and half a
    // turn when it gives 1.
    const float sense = (NextRandom() & 1u) != 0 ? -1.0f : 1.0f;
    cross.SetChannel(kChannelRotation, AnimLerp1, EaseLinear,
                     {cross.StartDesc.rotation + sense * (kEffectTwoPi - kEffectPi * DrawUnit())});
    // The peak alpha lies between 100/255 and 199/255, about 0.39 to 0.78.
    const auto peak = static_cast<float>(NextRandom() % 100 + 100) / 255.0f;
    cross.SetChannel(kChannelAlpha, AnimLerp1, EaseRapidPulse, {peak});
    cross.DepthTest = true;
}

// A channel float (0..1, shifted) as a colour byte.
std::uint32_t ChannelByte(float c)
{
    // The range tests come before the cast because converting an out-of-range float to an integer
    // is undefined. The negated comparison also sends a value that is not a number to 0. An input
    // of 0.5 gives 128.
    if (c >= 1.0f) return 255;
    if (!(c > 0.0f)) return 0;
    return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
}

void ShiftedChannels(std::uint32_t colour, float* out)
{
    // The array must hold four floats, though just the first three are lifted. A channel of 0xC8
    // becomes about 1.08 and is capped later by ChannelByte, not here.
    ColorToFloats(colour, out);
    for (int i = 0; i < 3; ++i) out[i] += 0.3f;
}

}  // namespace

CRevival::CRevival(const D3DXVECTOR3& position, float scale, std::int32_t sparklePairs, float sparkleSize,
                   bool alternateColours)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      position_(position),
      scale_(scale),
      sparklePairs_(sparklePairs),
      sparkleSize_(sparkleSize),
      alternate_(alternateColours)
{
    const D3DXVECTOR3 top(position.x, position.y + 9.6f * scale, position.z);
    SpawnLightPillars({1.8, top, alternate_ ? 0x50FFFFFFu : 0x505A5AE6u, 0.5f * scale,
                       D3DXVECTOR2(1.2f * scale, -6.0f * scale)});
    PlaySE(u"ef107", 100, 0.0);
}

void CRevival::SpawnCross() const
{
    const double lifetime = 1.2 + 0.6 * Random01();
    const float k = (0.15f + 0.15f * DrawUnit()) * scale_;
    const float turn = kEffectTwoPi * DrawUnit();
    const float a = kEffectTwoPi * DrawUnit();
    // The radius runs from 0.1 to 0.6 of the scale, which leaves the exact centre free of crosses.
    const float r = 0.6f * scale_ - 0.5f * scale_ * DrawUnit();
    const D3DXVECTOR3 start(position_.x + r * std::cos(a), position_.y + (5.0f + DrawUnit()) * scale_,
                            position_.z + r * std::sin(a));
    const PrimitiveDesc desc(start, D3DXVECTOR2(k, k), alternate_ ? 0xC86464C8u : 0xC83232C8u, {0.0f, 0.0f, 1.0f, 1.0f},
                             turn);
    CBillboard* cross = RegisterTexturedPrimitive(u"cross_00", new CBillboard(desc, lifetime, 5));
    if (cross == nullptr) return;
    // Start height and fall are drawn separately, each 5 to 6 times the scale, so crosses finish
    // at different levels around the position: a start at 5.2 with a fall of 5.8 ends 0.6 scales
    // below it.
    FallCross(*cross, D3DXVECTOR3(start.x, start.y - (5.0f + DrawUnit()) * scale_, start.z));
}

void CRevival::SpawnSparkles() const
{
    if (sparkleSize_ > 0.0f)
        SpawnCrossSparkle(D3DXVECTOR3(position_.x, position_.y + 0.5f * scale_, position_.z), 0xC8FFFFFFu, 1.5,
                          sparkleSize_ * 4.0f, 0.0f, 0.0);
    // This height and the distance m below are in world units and do not follow scale_; the
    // sparkle size does.
    const D3DXVECTOR3 centre(position_.x, position_.y + 2.5f, position_.z);
    for (std::int32_t i = 0; i < sparklePairs_; ++i) {
        // Each pair has one sparkle twice the nominal size of the other. Both share the delay, so
        // pair index 3 appears 0.15 s after the first.
        for (const float k : {2.0f, 4.0f}) {
            const double lifetime = 1.0 + 0.5 * DrawUnit();
            const float b = kEffectTwoPi * DrawUnit();
            const float a = kEffectTwoPi * DrawUnit();
            // The two angles give a vector of length 1, so m alone sets the distance from the
            // centre, 3 to 6 units.
            const D3DXVECTOR3 d(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            const float m = 3.0f * (1.0f + DrawUnit());
            const float size = (0.8f + 0.4f * DrawUnit()) * k * scale_ * 0.3f;
            SpawnCrossSparkle(centre + d * m, 0xFF6464C8u, lifetime, size, kEffectPi / 4.0f, 0.05 * i);
        }
    }
    if (sparklePairs_ == 0) return;
    PlaySE(u"ef108", 100, 0.0);
    PlaySE(u"ef112", 100, 0.0);
}

void CRevival::SpawnWind() const
{
    const double lifetime = 0.7 + 0.2 * Random01();
    // One width and one lifetime are drawn for both streaks, so the narrower one stays nested in
    // the wider and they fade out together.
    const float w = 2.5f * scale_ * (0.8f + 0.4f * DrawUnit());
    const D3DXVECTOR3 at(position_.x, position_.y + 0.1f, position_.z);
    const std::uint32_t colour = alternate_ ? 0x506464C8u : 0x503232C8u;
    SpawnWindStreak(at, colour, lifetime, 0.4f * w, w, 5);
    SpawnWindStreak(at, colour, lifetime, 0.2f * w, 0.7f * w, 5);
}

bool CRevival::Update(double dt)
{
    // Elapsed already includes dt, so a frame that ends past the limit spawns no crosses, even for
    // ticks it crossed before the limit.
    if (Elapsed <= kRevivalCrossEnd)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kCrossTick); n > 0; --n) SpawnCross();
    if (CrossedMoment(Elapsed, dt, kRevivalBurst)) SpawnSparkles();
    if (Elapsed < kRevivalBurst) return true;
    // Only the ticks from the burst on count: a long frame that crosses it starts there.
    const double since = std::min(dt, Elapsed - kRevivalBurst + 1e-9);
    // A 0.5 s frame ending at 1.45 s is cut to its last 0.25 s, so the boundaries at 1.0 s and 1.1
    // s bring no wind. The added 1e-9 moves the window's start just before the burst, so that a
    // boundary falling on it is not lost to rounding.
    for (std::uint64_t n = CrossedTicks(Elapsed, since, kWindTick); n > 0; --n) {
        SpawnWind();
        // Returning from inside the loop drops whatever ticks a long frame has left after the
        // tenth spell.
        if (++windTicks_ >= kWindSpells) return false;
    }
    return true;
}

CFortune::CFortune(const D3DXVECTOR3& position, float scale, std::uint32_t firstColour, std::uint32_t secondColour,
                   double pillarLifetime, double elapsed)
    : CEffect(16, kUpdateOrdinary, 1, elapsed, kRegisterSlot),
      pillarLifetime_(pillarLifetime),
      position_(position),
      scale_(scale),
      firstColour_(firstColour),
      secondColour_(secondColour)
{
    // The shifted colours are worked out once here because SpawnCross blends between them for each
    // cross.
    ShiftedChannels(firstColour, first_);
    ShiftedChannels(secondColour, second_);
}

void CFortune::SpawnCross() const
{
    const double lifetime = 1.2 + 0.6 * Random01();
    const float k = (0.15f + 0.15f * DrawUnit()) * 0.25f * scale_;
    const float turn = kEffectTwoPi * DrawUnit();
    const float v = DrawUnit();
    std::uint32_t colour = 0xC8000000u;
    // One draw v serves the three channels, so the result lies on the straight blend between the
    // two colours. The shifts 16, 8 and 0 place red, green and blue under the fixed alpha.
    for (int i = 0; i < 3; ++i) colour |= ChannelByte(first_[i] + (second_[i] - first_[i]) * v) << (16 - 8 * i);
    const float a = kEffectTwoPi * DrawUnit();
    const float r = 1.2f * scale_ - 1.0f * scale_ * DrawUnit();
    const D3DXVECTOR3 start(position_.x + r * std::cos(a), position_.y + (5.0f + DrawUnit()) * 0.25f * scale_,
                            position_.z + r * std::sin(a));
    const PrimitiveDesc desc(start, D3DXVECTOR2(k, k), colour, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    CBillboard* cross = RegisterTexturedPrimitive(u"cross_00", new CBillboard(desc, lifetime, 5));
    if (cross == nullptr) return;
    FallCross(*cross, D3DXVECTOR3(start.x, start.y - (5.0f + DrawUnit()) * 0.25f * scale_, start.z));
}

bool CFortune::Update(double dt)
{
    // This stands ahead of the end test, so a first update that already lies beyond the last cross
    // still raises the pillars and plays the sound.
    if (!started_) {
        started_ = true;
        const D3DXVECTOR3 top(position_.x, position_.y + 2.4f * scale_, position_.z);
        for (CPrimitive* column : SpawnLightPillars({pillarLifetime_, top, firstColour_, 0.5f * scale_,
                                                     D3DXVECTOR2(1.2f * scale_, -1.5f * scale_)}))
            if (column != nullptr) ColourTo(*column, secondColour_);
        PlaySE(u"ef107", 100, 0.0);
    }
    // Also ends on a time that is not a number: nothing would ever be spawned again.
    if (!(Elapsed <= kFortuneCrossEnd)) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kCrossTick); n > 0; --n) SpawnCross();
    return true;
}

}  // namespace efEffect

void SpawnFortune(const D3DXVECTOR3& position, float scale)
{
    // Three colours go round: each is the starting colour of one blessing and the final colour of
    // another. The pointers are not kept, since the effects register themselves.
    new efEffect::CFortune(position, scale, 0x50C83232u, 0x50969632u, 0.8, 0.0);
    new efEffect::CFortune(position, scale, 0x503232C8u, 0x50C83232u, 0.8, -0.3);
    new efEffect::CFortune(position, scale, 0x50969632u, 0x503232C8u, 0.8, -0.6);
}

namespace {

void SpawnAfterglowCross(const D3DXVECTOR3& p, float s, const D3DXMATRIX& toCamera)
{
    const double lifetime = 0.7 + 0.4 * Random01();
    const float w = (0.04f + 0.04f * DrawUnit()) * s;
    const float d = (0.8f + 0.6f * DrawUnit()) * s;
    // The cross starts with zero alpha and becomes visible through the blinking alpha channel set
    // further down.
    auto* cross = new CBBAfter(PrimitiveDesc(p, D3DXVECTOR2(w, w), 0x00FFFFFFu), lifetime, 5);
    cross->AfterimageInterval = 0.1;
    if (RegisterTexturedPrimitive(u"cross_00", cross) == nullptr) return;
    const float a1 = kEffectTwoPi * DrawBelowOne();
    const float a2 = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 q = DirectionFromAngles(a1, a2);
    // Only the half-space on the camera's side: the crosses never fly behind the ring.
    const D3DXVECTOR3 local(q.x * d, std::fabs(q.y * d), q.z * d);
    D3DXVECTOR3 offset;
    // Transforming as a normal applies the rotation without any translation, so the result stays
    // an offset that can be added to p.
    D3DXVec3TransformNormal(&offset, &local, &toCamera);
    MoveTo(*cross, p + offset, EaseSqrt);
    cross->SetChannel(kChannelAlpha, AnimLerp1, EaseRandomBlink, {0.7f + 0.2f * DrawUnit()});
    // Each afterimage lasts a third of the cross's life: 0.3 s for a 0.9 s cross, or about three
    // intervals of 0.1 s.
    cross->AfterimageLifetime = lifetime / 3.0;
}

}  // namespace

void PlayCrossAfterglow(const D3DXVECTOR3& position, float size)
{
    auto* ring = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), 0x64FFFFFFu), 0.7, 5);
    if (StartParticle(u"circle_11", ring) != nullptr) {
        SizeTo(*ring, size, size, EaseRoot4);
        Envelope(*ring, 0.0f, 0.8f);
    }
    SpawnCrossSparkle(position, 0xF0FFFFFFu, 1.25, 1.2f * size, kEffectPi / 4.0f, 0.0);
    // Turns the up axis to point against the view direction, which is why the crosses fold their
    // local y to be positive. It is computed once and shared by the whole flock.
    const D3DXMATRIX toCamera = RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), -EffectView::Instance().Direction);
    for (int i = 0; i < 32; ++i) SpawnAfterglowCross(position, size, toCamera);
    PlaySE(u"ef906", 100, 0.0);
    PlaySE(u"se070", 100, 0.08);
}
