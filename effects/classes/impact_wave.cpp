/*
 * Turns an impact into short-lived tubes, billboards, streaks and sounds, some made at once and
 * some from later updates. The wave and the directed impact keep counters between frames, and
 * reaching a limit on those counters, not a time limit, ends them. The downward hit lays its main
 * burst in its constructor and uses its updates just to add streaks to a large hit. An update that
 * returns false ends its task. The free functions at the end combine these tasks with the shared
 * spawners and stagger the parts with delays or clocks that start below zero.
 */
#include "effects/classes/impact_wave.h"

#include <cmath>
#include <limits>

#include "effects/classes/explode.h"
#include "effects/classes/slash.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

// The constructor's two extra sounds and the streaks in Update share this threshold, so both
// switch at the same size. A size of exactly 2.5 counts as big.
constexpr float kBigHit = 2.5f;
constexpr std::uint32_t kDirCones = 8;
// Four steps of 0.07 s span 0.28 s and eight cone steps of 0.04 s span 0.32 s, so the lines are
// normally finished before the last cone ends the task.
constexpr std::int32_t kDirLines = 4;
constexpr std::uint32_t kConeRed = 0xFF6446u;

}  // namespace

CWaveImpact::CWaveImpact(const D3DXVECTOR3& position, float size, std::uint32_t colourA, std::uint32_t colourB,
                         double tubeLifetime, double interval, std::int32_t maximum, std::int32_t count)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterBackOnLayers12),
      TubeLifetime(tubeLifetime),
      Interval(interval),
      Position(position),
      Size(size),
      ColourA(colourA),
      ColourB(colourB),
      Maximum(maximum),
      Count(count)
{
}

bool CWaveImpact::Update(double dt)
{
    // Without an interval there are no ticks to count, so the task stays alive idle and does not
    // end by itself.
    if (Interval == 0.0) return true;
    // A long frame can cross several intervals and makes a tube for each. The limit is tested
    // after the tube is made, so a wave whose count already stands at the maximum still makes one;
    // ticks left over when it ends are dropped.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, Interval); n > 0; --n) {
        NewTubeEffect(Position, ColourA, Size, ColourB, 1.0f, TubeLifetime);
        // Saturating: a count that starts at the top ends the wave instead of wrapping round.
        if (Count < std::numeric_limits<std::int32_t>::max()) ++Count;
        if (Count >= Maximum) return false;
    }
    return true;
}

CDownHitEx::CDownHitEx(const D3DXVECTOR3& position, float size) : Position(position), Size(size)
{
    const float s = size;
    NewTubeEffect(position, 0xA06464C8u, 13.0f * s, 0xC8C85032u, 1.0f, 0.9);
    new CExplode(position + D3DXVECTOR3(0.0f, 0.7f * s, 0.0f), 2.24f * s, false, 0x00C85032u, 0xFFFFFFFFu, true, 1.0,
                 1.4f * s, 0.0f);
    // The debris works in half sizes, and h enters the speeds twice: the sideways part grows with
    // its square. At size 2, h is 1, so a ball leaves upward at 7 to 14, give or take 1.8, against
    // a pull of 15.
    const float h = 0.5f * s;
    for (int i = 0; i < 24; ++i) {
        const float a = kEffectTwoPi * DrawBelowOne();
        // The distance is drawn evenly along the radius, not over the area, so the balls start
        // denser near the centre.
        const float k = DrawUnit() * s;
        const D3DXVECTOR3 start = position + D3DXVECTOR3(std::cos(a), 0.0f, std::sin(a)) * k;
        const float w = DrawBetween(0.15f, 0.5f) * h;
        // The alpha falls between 140 and 254, which fits its byte without a clamp.
        const std::uint32_t colour = WithAlpha(0xC86432u, 140u + NextRandom() % 115u);
        const double lifetime = 0.8 + 0.3999999999999999 * Random01();
        auto* ball = new CBillboard(PrimitiveDesc(start, D3DXVECTOR2(w, w), colour), lifetime, 5);
        if (RegisterTexturedPrimitive(u"ball_02", ball) == nullptr) continue;
        // One angle is drawn in its own statement because C++ does not fix the order in which
        // arguments are evaluated; two draws inside the call could swap places between builds.
        const float e = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
        const float m = 1.8f - 1.4f * DrawUnit();
        const float j = (DrawUnit() + 1.0f) * h;
        const float q = 7.0f * DrawUnit() + 7.0f;
        Fly(*ball, D3DXVECTOR3(m * d.x * j * h, (q * h + m * d.y) * h, m * d.z * j * h), D3DXVECTOR3(0.0f, -15.0f * h, 0.0f));
        Envelope(*ball, 0.0f, 0.7f);
    }
    for (const char16_t* sound : {u"ef073", u"ef060", u"ef061"}) PlaySE(sound, 100, 0.0);
    if (s >= kBigHit) {
        PlaySE(u"ef803", 100, 0.0);
        PlaySE(u"ef078b", 100, 0.0);
    }
}

bool CDownHitEx::Update(double dt)
{
    if (Size < kBigHit) return false;
    const double t = Elapsed;
    // The test looks at the start of the frame, so a frame that straddles 0.25 s still makes the
    // streaks for its later ticks. A 0.1 s frame ending at 0.3 s began at 0.2 s and makes about
    // ten.
    if (t - dt < 0.25) {
        for (std::uint64_t n = CrossedTicks(t, dt, 0.01); n > 0; --n) {
            const float h = 0.7f * Size;
            const double lifetime = 0.4 + 0.09999999999999998 * Random01();
            const float g = DrawBetween(1.6f, 2.6f) * 1.6f;
            const float u = DrawUnit();
            // Squaring u favours the shorter streaks. At size 2.5, h is 1.75 and g lies between
            // 2.56 and 4.16, so w runs from about 2.0 to 5.5; v is then 1 to 10 percent of w.
            const float w = (0.3f * u * u + 0.45f) * g * h;
            const float v = (0.09f * DrawUnit() + 0.01f) * w;
            const std::uint32_t colour = WithAlpha(0xC84146u, 160u + NextRandom() % 80u);
            const float f = (3.0f * DrawUnit() + 3.0f) * g;
            const float theta = kEffectTwoPi * DrawBelowOne();
            // The sideways part has length 1 against a rise of 5 to 10, so after normalising the
            // streak leans outward by only about 6 to 11 degrees from the vertical.
            D3DXVECTOR3 dir(std::cos(theta), 5.0f * DrawUnit() + 5.0f, std::sin(theta));
            D3DXVec3Normalize(&dir, &dir);
            const D3DXVECTOR3 at = Position + D3DXVECTOR3(std::cos(theta), 0.0f, std::sin(theta)) * Size;
            SpawnFlyingStreak(at, colour, w, v, dir, f, lifetime);
        }
    }
    return t < 0.5;
}

CDirImpact::CDirImpact(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size)
    : Position(position), Direction(direction), Size(size)
{
    const float s = size;
    EffectModelDesc desc;
    desc.position = position + direction * (0.5f * s);
    desc.scale = {0.3f * s, -0.5f * s, 0.3f * s};
    desc.colour0 = WithAlpha(kConeRed, 0);
    desc.colour1 = WithAlpha(kConeRed, 150);
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    // This opening cone is not counted in ConesMade, so eight more follow it. It runs from half a
    // size to two sizes ahead while its length grows fourfold and its width shrinks to nothing. If
    // it cannot be built, the sounds still play.
    if (CEffectModel* cone = NewAxisTube(0.56, desc, {32, 1.2f, 0.0f}, u"effect06", direction)) {
        const D3DXVECTOR3 to = position + direction * (2.0f * s);
        cone->Channels[kModelPosition] = {AnimLerp3, {EaseSqrt, 0}, {to.x, to.y, to.z}, {}};
        cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.0f, -2.0f * s, 0.0f}, {}};
        FadeModel(*cone, 0.1f, 0.7f);
        RampModel(*cone, 0xFFE6B4u, 0xC83232u);
    }
    PlaySE(u"ef073", 100, 0.0);
    PlaySE(u"ef044", 100, 0.0);
}

bool CDirImpact::SpawnLine()
{
    const float s = Size;
    const D3DXVECTOR3 b = Position + Direction * (0.2f * s);
    EffectModelDesc desc;
    desc.position = b;
    desc.scale = {0.5f * s, 0.0f, 0.5f * s};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = 0x1E6464C8u;
    desc.colour1 = 0x3C6464C8u;
    desc.uv = {0.0f, 0.01f, 3.0f, 0.8f};
    CEffectModel* line = NewAxisTube(0.4, desc, {16, 1.0f, 1.0f}, u"effect01", Direction);
    // A missing tube is reported as failure and ends the whole task, whereas a missing flash
    // further down is just skipped and the line still counts.
    if (line == nullptr) return false;
    line->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.0f, 3.0f * s, 0.0f}, {}};
    line->Channels[kModelUV] = {AnimLerp4, {EaseSqrt, 0}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
    FadeModel(*line, 0.3f, 0.6f);
    RampModel(*line, 0x6464C8u, 0x6464C8u);
    auto* flash = new CPrimitive(PrimitiveDesc(b, D3DXVECTOR2(0.0f, 0.0f), 0x646464C8u), 5, kOrientTurnTowards, Direction,
                                 static_cast<double>(0.4f));
    if (RegisterTexturedPrimitive(u"circle_11", flash) != nullptr) {
        SizeTo(*flash, 0.65f * s, 0.65f * s, EaseSqrt);
        Envelope(*flash, 0.2f, 0.3f);
    }
    ++LinesMade;
    return true;
}

bool CDirImpact::SpawnCone()
{
    const float s = Size;
    const auto j = static_cast<float>(ConesMade);
    // The number of cones made so far places and sizes the next one. The first has its base at
    // 0.25 sizes with g at 1; the eighth, with j at 7, has it at 1.125 sizes with g at 5/12. Each
    // starts 0.4 sizes ahead of its base and slides back to it while widening sixfold.
    const D3DXVECTOR3 base = Position + Direction * ((j + 2.0f) * 0.125f * s);
    const float g = (12.0f - j) / 12.0f;
    EffectModelDesc desc;
    desc.position = base + Direction * (0.4f * s);
    desc.scale = {0.2f * s * g, -8.0f * g, 0.2f * s * g};
    desc.colour0 = WithAlpha(kConeRed, 0);
    desc.colour1 = WithAlpha(kConeRed, 150);
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    CEffectModel* cone = NewAxisTube(0.4, desc, {32, 1.2f, 0.6f}, u"effect06", Direction);
    if (cone == nullptr) return false;
    cone->Channels[kModelPosition] = {AnimLerp3, {EaseSqrt, 0}, {base.x, base.y, base.z}, {}};
    cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {1.2f * s * g, -2.0f * g, 1.2f * s * g}, {}};
    FadeModel(*cone, 0.1f, 0.7f);
    RampModel(*cone, 0xFFE6B4u, 0xC83232u);
    ++ConesMade;
    return true;
}

bool CDirImpact::Update(double dt)
{
    // The cap is part of the loop condition, so ticks beyond the fourth line are ignored while the
    // cones carry on.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.07); n > 0 && LinesMade < kDirLines; --n)
        if (!SpawnLine()) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        if (!SpawnCone()) return false;
        // Leaving inside the loop stops a long frame from making a ninth cone.
        if (ConesMade >= kDirCones) return false;
    }
    return true;
}

}  // namespace efEffect

efEffect::CWaveImpact* SpawnWaveImpact(const EffectRequest& request)
{
    PlaySE(u"ef073", 100, 0.0);
    auto* wave = new efEffect::CWaveImpact(request.position, request.scale, 0x4B6464C8u, 0x5AC86432u, 0.4, 0.1, 3, 1);
    // The first ring is made here so that it shows at once instead of one interval later.
    NewTubeEffect(wave->Position, wave->ColourA, wave->Size, wave->ColourB, 1.0f, wave->TubeLifetime);
    // Replaces the 1 given to the constructor and leaves Update one ring to make: that one raises
    // the count from 2 to 3, which meets the maximum and ends the wave.
    wave->Count = 2;
    return wave;
}

void SpawnOrangeImpactRings(const D3DXVECTOR3& point, float size)
{
    const float s = size == 0.0f ? 6.0f : size;
    const float h = 0.7f * s;
    for (int j = 1; j <= 3; ++j) {
        const float radius = static_cast<float>(j) * s;
        const double delay = 0.15 * j;
        // The middle ring is turned by 22.5 degrees, half the 45 degree spacing, so its impacts
        // sit between those of its neighbours. With the default size of 6 the rings lie at 6, 12
        // and 18 and start at 0.15, 0.30 and 0.45 s.
        const float phase = j == 2 ? kEffectPi / 8.0f : 0.0f;
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * kEffectPi / 4.0f + phase;
            const D3DXVECTOR3 q = point + D3DXVECTOR3(std::cos(a), 0.0f, std::sin(a)) * radius;
            SpawnOrangeImpactStreaks(q, h, 0.0f, delay);
            SpawnRingFlash(q, 0xDCC85032u, h, 2, 1.0f, delay);
        }
    }
    SpawnOrangeImpactStreaks(point, s, 0.0f, 0.0);
    SpawnRingFlash(point, 0xDCC85032u, s, 2, 1.0f, 0.0);
    // Halving the size means the hit counts as big from s of 5 upward; the default of 6 gives 3,
    // so it includes the rising streaks.
    new efEffect::CDownHitEx(point, 0.5f * s);
}

void SpawnTubeFlashImpact(const D3DXVECTOR3& point, float size)
{
    const float s = size;
    for (int k = 0; k < 2; ++k) {
        auto* flash = new CBillboard(PrimitiveDesc(point, D3DXVECTOR2(0.0f, 0.0f), 0xA06464C8u), 0.2, 5);
        if (StartParticle(u"hit1", flash, 0.05 * k) == nullptr) continue;
        SizeTo(*flash, 2.0f * s, 2.0f * s, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
    SpawnBallSpray(point, 0xC8C86432u, s, 0.0);
    // A clock set below zero makes the copy wait: the three rings start at 0, 0.05 and 0.1 s, and
    // the second tube below starts 0.1 s after the first.
    for (int k = 0; k < 3; ++k)
        if (CBillboard* ring = NewBillboard(u"circle_30", point, 0.3, 1.5f * s, 0x64C86496u, 5)) ring->Elapsed = -0.05 * k;
    SpawnHitSparks(point, 0x64C86496u, 2.5f * s, 16, 1.0f, 1.2, 0.0);
    SpawnGlowBall(point, s, 0xC8C86496u);
    for (int k = 0; k < 2; ++k)
        if (CEffectModel* tube = NewTubeEffectFlagged(point, 0x32C86496u, 5.0f * s, 0x64C86496u, 0.4f, 0.6))
            tube->Elapsed = -0.1 * k;
    for (const char16_t* sound : {u"ef061", u"sb006", u"sb023"}) PlaySE(sound, 100, 0.0);
}
