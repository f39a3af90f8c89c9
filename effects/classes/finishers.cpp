/*
 * Builds three large attack effects out of rings, sparks, smoke and sounds, timed in two ways.
 * Pieces known up front are made at once, in a constructor or in NewSwordSkill05, and wait behind
 * a negative Elapsed where they start later. Repeating pieces are dropped from Update, where
 * CrossedTicks turns the frame into a number of ticks, so a long frame catches up with several at
 * once. RingCount, SparkCount and SmokeCount carry the progress between frames and decide a
 * colour, a position or the end. Update returns false to end an effect.
 */
#include "effects/classes/finishers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/classes/critical_hit.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/smoke.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thrust.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

constexpr double kChargeStep = 0.15;
constexpr std::array<std::uint32_t, 12> kSparkPalette = {
    0x64FFFFFFu, 0x6464FA14u, 0x6432C832u, 0x646464C8u, 0x643232C8u, 0x64643296u,
    0x64969632u, 0x64C86432u, 0x64C85032u, 0x64C83232u, 0x64C86496u, 0x64FFFFFFu,
};

// Both the charge time and the ring loop take their count from here, so they agree for
// out-of-range input: 40 gives 32 rings and 4.8 s, -3 gives no ring and a charge time of 0.
std::int32_t ChargeRings(std::int32_t count) { return std::clamp(count, 0, kGodPowerMaxChargeRings); }

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

// Start and end of one ring's motion and size; both pairs run over the same lifetime with the same
// ease.
struct god_ring_t {
    D3DXVECTOR3 from;
    D3DXVECTOR3 to;
    D3DXVECTOR3 scale;
    D3DXVECTOR3 endScale;
    double lifetime;
    EaseFunction ease;
};

// A white "effect06" tube ring along the direction, clear inside and faint outside, moving and
// resizing while it fades in and out; null when it cannot be made.
CEffectModel* NewGodRing(const god_ring_t& ring, const D3DXVECTOR3& direction)
{
    EffectModelDesc desc;
    desc.position = ring.from;
    desc.scale = ring.scale;
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    CEffectModel* model = NewAxisTube(ring.lifetime, desc, {32, 1.2f, 0.6f}, u"effect06", direction);
    if (model == nullptr) return nullptr;
    // The start values went in through desc, so the channels carry only the end values.
    model->Channels[kModelPosition] = {AnimLerp3, {ring.ease, 0}, {ring.to.x, ring.to.y, ring.to.z}, {}};
    model->Channels[kModelScale] = {AnimLerp3, {ring.ease, 0}, {ring.endScale.x, ring.endScale.y, ring.endScale.z}, {}};
    FadeModel(*model, 0.1f, 0.7f);
    model->Base.colour0 = WithAlpha(model->Base.colour0, 0);
    model->Base.colour1 = WithAlpha(model->Base.colour1, 0x96);
    return model;
}

}  // namespace

CGodPower::CGodPower(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, std::int32_t count, float size)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      ChargeTime(kChargeStep * ChargeRings(count)),
      Position(position),
      Direction(Normalised(direction)),
      Size(size)
{
    const float b = 3.0f * size;
    for (std::int32_t i = 0; i < ChargeRings(count); ++i) {
        // The ring advances 0.6 sizes along the direction while its width shrinks from 3.6 to 0.6
        // sizes and its length factor goes from -2 to -8. It uses the member Direction, not the
        // parameter, so the length of the caller's vector does not change the distance.
        const god_ring_t ring{position, position + Direction * (0.2f * b), {1.2f * b, -2.0f, 1.2f * b},
                              {0.2f * b, -8.0f, 0.2f * b}, 0.3, EaseSqrt};
        CEffectModel* model = NewGodRing(ring, Direction);
        if (model == nullptr) continue;
        const double delay = kChargeStep * i;
        // Ring i waits 0.15 * i seconds and its two sounds get the same delay, so sight and sound
        // stay together; the third ring starts at 0.3 s. A ring that could not be made is skipped
        // with its sounds, but ChargeTime still counts it.
        model->Elapsed = -delay;
        PlaySE(u"ef109", 100, delay);
        PlaySE(u"ef70z", 100, delay);
    }
}

void CGodPower::Release() const
{
    efCatalogue::SpawnSparkBurst(Position, 0, Size);
    new CHitThrust2(Position, Direction, true, 0.5f * Size);
    for (const char16_t* sound : {u"ef044", u"ef048", u"ef082", u"ef703", u"ef931", u"ef933"}) PlaySE(sound, 100, 0.0);
}

void CGodPower::SpawnSpark() const
{
    // SparkCount is the index of the spark being made, so 24 sparks walk the 12 colours twice.
    // Update must raise the counter after this call, or the first colour would be passed over.
    const std::uint32_t colour = kSparkPalette[static_cast<std::size_t>(SparkCount) % kSparkPalette.size()];
    auto* spark = new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(Size, Size), colour), 0.4, 5);
    if (StartParticle(u"ball_02", spark) == nullptr) return;
    MoveTo(*spark, Position + Direction * (5.0f * Size));
    Envelope(*spark, 0.1f, 0.7f);
}

void CGodPower::SpawnReleaseRing() const
{
    // The reverse of a charge ring: it starts 0.8 sizes out, moves back to Position and widens
    // from 0.8 to 4.8 sizes. For a direction of exactly +y it starts at Position and only changes
    // size.
    const float b = 4.0f * Size;
    const float q = 0.2f * b;
    const D3DXVECTOR3 from = Direction.y == 1.0f ? Position : Position + Direction * q;
    NewGodRing({from, Position, {q, -8.0f, q}, {1.2f * b, -2.0f, 1.2f * b}, 0.4, EaseSquare}, Direction);
}

bool CGodPower::Update(double dt)
{
    const double e = Elapsed;
    if (e < ChargeTime) return true;
    if (CrossedMoment(e, dt, ChargeTime)) Release();
    // Ticks are counted on the effect's own Elapsed, not from the release, and the cap cuts off
    // what a long frame has left over. The counter rises even if no spark could be made, so a
    // failed spawn cannot keep the effect alive.
    for (std::uint64_t n = CrossedTicks(e, dt, 0.02); n > 0 && SparkCount < kGodPowerSparks; --n) {
        SpawnSpark();
        ++SparkCount;
    }
    for (std::uint64_t n = CrossedTicks(e, dt, 0.1); n > 0 && RingCount < kGodPowerReleaseRings; --n) {
        SpawnReleaseRing();
        ++RingCount;
    }
    // The 24 sparks take about 0.48 s and the three rings about 0.3 s, so the sparks normally
    // decide the end.
    return SparkCount < kGodPowerSparks || RingCount < kGodPowerReleaseRings;
}

CSwordSkill04::CSwordSkill04(const D3DXVECTOR3& position, float size)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Position(position), Size(size)
{
    // Size is a divisor here and must not be zero. Duration goes to the pillar alone; the task
    // itself ends by its ring count.
    const pillar_t pillar{u"beam_02", Duration, 0.25f * size, 20.0f / size, 0xA0C85032u, 1.2f, 0.0f, 0.0f};
    SpawnLightPillar(position, size, pillar, 0.0, true);
    for (const char16_t* sound : {u"ef909", u"ef077", u"ef933", u"ef931", u"ef803", u"ef063", u"ef064", u"ef072"})
        PlaySE(sound, 100, 0.0);
}

void CSwordSkill04::SpawnSmoke() const
{
    const float s = Size;
    // Picks a point in a flat ring around Position, never nearer than half of z as long as the
    // draw is not negative. With size 10 and both DrawUnit calls giving 0.5, z is 3.6, the
    // distance r is 1.8 + 0.9 = 2.7 and the puff size is 1.2.
    const float z = (0.4f + 0.099999994f * DrawUnit()) * 0.8f * s;
    const float a = kEffectTwoPi * DrawBelowOne();
    const float r = z / 2.0f + DrawUnit() * (z / 2.0f);
    const D3DXVECTOR3 at = Position + D3DXVECTOR3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    SpawnRisingSmoke(at, 0x64C83232u, 0.4, z / 3.0f, 4.0f * s, 10.0f);
}

bool CSwordSkill04::Update(double dt)
{
    const float s = Size;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        NewWideningRing(Position, {0.3f * s, 1.2f * s, 0.3f * s}, {s, 0.3f * s, s}, 0x78C85032u);
        // Returning inside the loop drops any ticks left, so a long frame cannot make a seventh
        // ring. It also skips the smoke of that last frame.
        if (++RingCount >= 6) return false;
    }
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.01); n > 0; --n) SpawnSmoke();
    return true;
}

CSwordSkill05::CSwordSkill05(const D3DXVECTOR3& position, float size)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Size(size),
      SmokeSize(0.2f * size)
{
}

bool CSwordSkill05::Update(double dt)
{
    // Turns divides the step, so it must not be zero; with 2 turns a pair falls every 0.005 s,
    // about 200 pairs in the second.
    const double step = 0.01 / Turns;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, step); n > 0; --n) {
        // The place on the spiral comes from the number of pairs laid, not from Elapsed, so puffs
        // stay evenly spaced when frames are uneven. For SmokeCount 50, t is 0.25, the radius
        // 0.625 sizes and the angle half a turn, which puts the pair at z -0.625 and +0.625 sizes.
        const auto t = static_cast<float>(SmokeCount * step / Duration);
        const float r = (0.5f * t + 0.5f) * Size;
        const float a = Turns * kEffectTwoPi * t;
        const D3DXVECTOR3 o(std::sin(a) * r, 0.0f, std::cos(a) * r);
        for (const D3DXVECTOR3& at : {Position + o, Position - o})
            SpawnSpreadSmoke(at, 0xC8C85032u, 0.5, SmokeSize, false, 0.0, 5.0f, 5);
        ++SmokeCount;
    }
    return Elapsed < Duration;
}

}  // namespace efEffect

// Starts the pieces together and staggers the repeats by negative Elapsed: the second "circle_11"
// ring comes 0.08 s after the first, and the six tubes start from 0 to 1.0 s, the last one as the
// spiral's one second runs out. Only the spiral is returned, so the caller gets no hold on the
// other pieces.
efEffect::CSwordSkill05* NewSwordSkill05(const D3DXVECTOR3& position, float size)
{
    const float s = size;
    for (int i = 0; i < 2; ++i)
        if (CPrimitive* ring = NewPrimitive(u"circle_11", position, 0.4, 2.0f * s, 0x64C86432u, nullptr)) ring->Elapsed = -0.08 * i;
    NewPrimitive(u"circle_04", position, 0.4, 4.0f * s, 0x64FFFFFFu, nullptr);
    new efEffect::CRotateAttack(position, 0xC8C83232u, 0xC8C84132u, 0xC8C83232u, 1.3, s / 3.0f, s);
    auto* spiral = new efEffect::CSwordSkill05(position, size);
    for (int i = 0; i < 6; ++i)
        if (CEffectModel* tube = NewTubeEffect(position, 0x64969632u, 4.0f * s, 0x64C83232u, 1.0f, 0.5)) tube->Elapsed = -0.2 * i;
    for (const char16_t* sound : {u"ef060", u"ef073", u"ef704", u"ef810"}) PlaySE(sound, 100, 0.0);
    PlaySE(u"ef810", 100, 0.3);
    PlaySE(u"ef810", 100, 0.6);
    for (const char16_t* sound : {u"ef933", u"ef063", u"ef064", u"ef072"}) PlaySE(sound, 100, 0.0);
    return spiral;
}
