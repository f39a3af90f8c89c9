/*
 * Layers rings, flashes, sparks, streaks, blades and sounds into knife strikes. The helpers at the
 * top each lay one kind of layer, and the public functions stack them with their own colours and
 * sizes. A whole series of cuts is laid out in a single call: its parts are created immediately
 * and wait on delays or negative clocks. The two task classes cover what has to happen on a later
 * update, the repeated blade flash and the postponed burst. Counts and intervals that come from
 * callers are bounded before they drive a loop.
 */
#include "effects/classes/knife_skill.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/framework/particle_kinds.h"

namespace {

// Request-derived cut counts are held to a few dozen.
constexpr int kMaxKnifeCuts = 48;

std::uint32_t HalfAlpha(std::uint32_t c) { return WithAlpha(c, (c >> 24) / 2); }
// Dividing before multiplying rounds the alpha down to a multiple of four: 200 gives 160, and 204
// gives 160 as well. The result cannot exceed the alpha passed in.
std::uint32_t FourFifthsAlpha(std::uint32_t c) { return WithAlpha(c, 4 * ((c >> 24) / 5)); }
std::uint32_t ThreeFifthsAlpha(std::uint32_t c) { return WithAlpha(c, 3 * ((c >> 24) / 5)); }

void PlayAll(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names) PlaySE(name, 100, 0.0);
}

// Ring billboards of one look, each starting the step later than the one before.
void SpawnRings(std::u16string_view texture, const D3DXVECTOR3& p, double lifetime, std::uint32_t colour, float size,
                std::int32_t renderType, int count, double firstDelay, double step)
{
    // The start time follows from the index, so a ring that could not be made leaves a gap and
    // does not pull the later ones forward. A first delay of 0.2 s with steps of 0.05 s gives
    // clocks of -0.2, -0.25 and -0.3.
    for (int i = 0; i < count; ++i)
        if (CBillboard* ring = NewBillboard(texture, p, lifetime, size, colour, renderType))
            ring->Elapsed = -(firstDelay + step * i);
}

void SpawnHitFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), 0.2, 5);
    if (StartParticle(u"hit1", flash, delay) == nullptr) return;
    SizeTo(*flash, 1.6f * size, 1.6f * size, EaseSqrt);
    Envelope(*flash, 0.0f, 0.7f);
}

// 32 sparks thrown from halfway out; each waits its own start time.
template <class StartTime>
void SpawnSlashSparks(const D3DXVECTOR3& p, std::uint32_t colour, float size, StartTime startTime)
{
    for (int i = 0; i < 32; ++i) {
        const float beta = kEffectTwoPi * DrawBelowOne();
        const float alpha = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 u = DirectionFromAngles(beta, alpha);
        // The square root pushes the sparks toward the outer part of the burst. With size 1 and a
        // draw of 0.25, r is 0.4 and the spark travels from 0.2 to 0.36. The spark's own width z
        // does not depend on the size.
        const float r = std::sqrt(DrawUnit()) * 0.8f * size;
        const float z = DrawBetween(0.15f, 1.2f);
        auto* spark = new CBillboard(PrimitiveDesc(p + u * (r / 2.0f), D3DXVECTOR2(z / 2.0f, z / 2.0f), colour), 0.4, 5);
        if (StartParticle(u"ball_02", spark) == nullptr) continue;
        MoveTo(*spark, p + u * (0.9f * r));
        SizeTo(*spark, z, z, EaseSqrt);
        Envelope(*spark, 0.1f, 0.7f);
        // Called anew for each spark that was made, so the sparks do not all burst at the same
        // moment.
        spark->Elapsed = startTime();
    }
}

void SpawnSlashRingsAndStreaks(const D3DXVECTOR3& p, std::uint32_t sprayColour, std::uint32_t streakColour, float size,
                               double delay)
{
    SpawnBallSpray(p, sprayColour, size, delay);
    // The delay is passed on as the first ring's wait, which keeps the rings in step with the
    // spray and the streaks.
    SpawnRings(u"circle_30", p, 0.3, 0x64C86496u, 1.6f * size, 5, 3, delay, 0.05);
    SpawnHitStreaks(p, streakColour, 1.4f * size, 24, 1.0f, 1.2, delay);
}

// The rings under a heavy hit: six blue and dark pairs, then four white flashes.
void SpawnHeavyRings(const D3DXVECTOR3& p, float size)
{
    // Both rings of a pair get the same clock and so stay together; either may be missing without
    // affecting the other. The last pair starts at 0.25 s, about when the last white flash does at
    // 0.24 s.
    for (int i = 0; i < 6; ++i) {
        if (CBillboard* ring = NewBillboard(u"circle_11", p, 0.4, 2.2f * size, 0x50644BC8u, 5)) ring->Elapsed = -0.05 * i;
        if (CBillboard* dark = NewBillboard(u"circle_02", p, 0.4, 2.2f * size, 0x80808080u, 6)) dark->Elapsed = -0.05 * i;
    }
    SpawnRings(u"circle_04", p, 0.4, 0x50FFFFFFu, 2.6f * size, 5, 4, 0.0, 0.08);
}

// Two "hit1" flashes 0.05 s apart after the delay.
void SpawnCutFlashes(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    for (int j = 0; j < 2; ++j) {
        auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), 0.2, 5);
        if (StartParticle(u"hit1", flash, 0.05 * j + delay) == nullptr) continue;
        SizeTo(*flash, 2.0f * size, 2.0f * size, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
}

// A thin blade flash task waiting the delay.
void StartCutBlade(const D3DXVECTOR3& p, float length, std::uint32_t colour, float rotation, double delay)
{
    auto* blade = new efEffect::CKnifeSkill(p, length, colour, rotation, 0.7f);
    // The constructor starts the clock at zero, so the wait has to be set here, before the task's
    // first update.
    blade->Elapsed = -delay;
}

}  // namespace

bool AnimOrbit2(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                const float* a, const float*)
{
    // The angle and the radius move together by the same eased fraction. The swirl below runs its
    // angle from a quarter turn to five quarters at a steady radius of 0.5, so the offset goes
    // from (0.5, 0) through (0, 0.5) and back to (0.5, 0). The lifetime is a divisor and must not
    // be zero.
    const float x = ease(elapsed / lifetime);
    const float phi = start[0] + (start[1] - start[0]) * x;
    const float rho = a[0] + (a[1] - a[0]) * x;
    out[0] = rho * std::sin(phi);
    out[1] = -rho * std::cos(phi);
    return true;
}

namespace efEffect {

CKnifeSkill04::CKnifeSkill04(const D3DXVECTOR3& position, float size)
    : CEffect(16, kUpdateOrdinary, 1, -0.15, kRegisterSlot), Position(position), Size(size)
{
}

bool CKnifeSkill04::Update(double)
{
    SpawnRings(u"circle_11", Position, 0.4, 0x50644BC8u, 2.2f * Size, 5, 3, 0.0, 0.05);
    SpawnRings(u"circle_04", Position, 0.4, 0x50FFFFFFu, 2.6f * Size, 5, 2, 0.0, 0.08);
    PlayAll({u"ef909", u"ef933", u"ef044", u"ef703"});
    SpawnSlashRingsAndStreaks(Position, 0xC8C86432u, 0x646464C8u, Size, 0.0);
    // The sparks are created now but start spread over the next 0.2 s. The task can end straight
    // away because each spark carries its own clock.
    SpawnSlashSparks(Position, 0xC86464C8u, Size, [] { return UniformReal({-0.2, 0.0}); });
    return false;
}

}  // namespace efEffect

namespace efEffect {

CKnifeSkill::CKnifeSkill(const D3DXVECTOR3& position, float length, std::uint32_t colour, float rotation, float thickness)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Length(length),
      Colour(colour),
      Rotation(rotation),
      Thickness(thickness)
{
}

bool CKnifeSkill::Update(double dt)
{
    // The number of flashes ends the task, not the time, so one long frame may lay several flashes
    // at once and still stop at three.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        // Each flash starts with no width and a height of a twentieth of the length, then
        // stretches to the full length while it thins to nothing. A length of 7.5 at thickness 1
        // starts 0.375 high.
        const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, Length / 20.0f * Thickness), Colour, {0.0f, 0.0f, 1.0f, 1.0f},
                                 Rotation);
        if (CBillboard* flash = StartParticle(u"ball_03", new CBillboard(desc, 0.2, 5))) {
            SizeTo(*flash, Length, 0.0f);
            Envelope(*flash, 0.1f, 0.7f);
        }
        // Counts the attempt even when no particle could be started, so the task is sure to end.
        if (++Flashes == 3) return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnKnifeHit(const D3DXVECTOR3& p, std::uint32_t colour, float size)
{
    // The layers take their strength from the colour's alpha: with 200 the rings get 100, the
    // flashes 160 and the blade 120. The burst keeps its fixed colour whatever is passed in.
    SpawnRings(u"circle_11", p, 0.4, HalfAlpha(colour), 1.6f * size, 5, 2, 0.0, 0.05);
    SpawnHitFlash(p, FourFifthsAlpha(colour), size, 0.0);
    SpawnHitFlash(p, FourFifthsAlpha(colour), size, 0.05);
    SpawnHitBurst(p, 0xC8C86432u, 0.1f, 0.8f * size, 1.0, 0.0);
    new efEffect::CKnifeSkill(p, 6.0f * size, ThreeFifthsAlpha(colour), -0.1f, 1.0f);
    PlayAll({u"ef908", u"sb020"});
}

void SpawnKnifeHitBlue(const D3DXVECTOR3& p, float size) { SpawnKnifeHit(p, 0xC86464C8u, size); }

void SpawnKnifeSlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, float length, float rotation)
{
    // The streaks get half the alpha, while the sparks keep the colour as given. The blade's
    // length is separate from the size, so callers can scale the two independently.
    SpawnSlashRingsAndStreaks(p, 0xC8C86432u, HalfAlpha(colour), size, 0.0);
    SpawnSlashSparks(p, colour, size, [] { return RandomBetween(0.0, -0.2); });
    new efEffect::CKnifeSkill(p, length, ThreeFifthsAlpha(colour), rotation, 1.0f);
}

void SpawnKnifeSlashDelayed(const D3DXVECTOR3& p, float size, double delay)
{
    SpawnSlashRingsAndStreaks(p, 0xC8C86432u, 0x646464C8u, size, delay);
    // The delay is taken off each random start: with 0.3 s the clocks lie between -0.5 and -0.3,
    // so the sparks appear from 0.3 to 0.5 s.
    SpawnSlashSparks(p, 0xC86464C8u, size, [delay] { return UniformReal({-0.2, 0.0}) - delay; });
}

void SpawnKnifeCut(const D3DXVECTOR3& p, std::uint32_t colour, float size, float rotation)
{
    SpawnRings(u"circle_11", p, 0.4, 0x50644BC8u, 2.2f * size, 5, 3, 0.0, 0.05);
    SpawnRings(u"circle_04", p, 0.4, 0x50FFFFFFu, 2.6f * size, 5, 2, 0.0, 0.08);
    PlayAll({u"ef909", u"ef933", u"ef044", u"ef703"});
    SpawnKnifeSlash(p, colour, size, 7.5f * size, rotation);
}

float KnifeCutRadians(float degrees, float mirror)
{
    // A negative angle gets one full turn added before mirroring. For example, -30 becomes 330,
    // and mirrored it becomes 30, about 0.52 radians. A mirror value of zero leaves the angle as
    // it is.
    float a = degrees < 0.0f ? degrees + 360.0f : degrees;
    if (mirror < 0.0f) a = 360.0f - a;
    return a * 0.0174532924f;
}

void SpawnKnifeCutBlue(const D3DXVECTOR3& p, float size, float degrees, float mirror)
{
    SpawnKnifeCut(p, 0xC86464C8u, size, KnifeCutRadians(degrees, mirror));
}

void SpawnKnifeCutRed(const D3DXVECTOR3& p, float size, float degrees, float mirror)
{
    SpawnKnifeCut(p, 0xDCC85032u, size, KnifeCutRadians(degrees, mirror));
}

void SpawnHeavyHit(const D3DXVECTOR3& p, float size)
{
    SpawnHeavyRings(p, size);
    for (int twice = 0; twice < 2; ++twice) {
        SpawnBallScatter(p, 0xC8C86432u, 0.6f * size);
        SpawnRingFlash(p, 0xF0C83232u, 0.6f * size, 2, 1.4f, 0.0);
        SpawnHitStreaks(p, 0xF0C83232u, 0.72f * size, 12, 1.0f, 0.8, 0.0);
    }
    PlayAll({u"sb005", u"sb001", u"sb006", u"ef933", u"ef044", u"ef703"});
}

void SpawnCrossSlash(const D3DXVECTOR3& p, float size)
{
    SpawnHeavyRings(p, size);
    // The angle is a quarter turn plus 0.1 radians, taken negative. Both blades lie on top of each
    // other and strengthen the cut, while the sparks are drawn afresh for each slash.
    for (int twice = 0; twice < 2; ++twice) SpawnKnifeSlash(p, 0xC8643296u, size, 7.5f * size, -1.67079639f);
    PlayAll({u"sb006", u"ef908", u"ef909", u"ef933", u"ef044", u"ef703"});
}

void NewKnifeSkill04(const D3DXVECTOR3& p, float size, float angle)
{
    PrimitiveDesc desc(p, D3DXVECTOR2(0.3f * size, 0.3f * size), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f},
                       angle + kEffectPi / 2.0f);
    // These two fields hold angles here, not an offset: AnimOrbit2 reads them as its start and
    // end, a quarter turn and five quarters, which makes one full circle. Setting them without the
    // pivot channel below would shift the swirl instead.
    desc.pivotX = kEffectPi / 2.0f;
    desc.pivotY = 7.853981971740723f;
    auto* swirl = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.3);
    if (StartParticle(u"wind_00", swirl) != nullptr) {
        SizeTo(*swirl, size, size);
        swirl->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {angle + kEffectPi / 2.0f - kEffectTwoPi});
        swirl->SetChannel(kChannelPivot, AnimOrbit2, EaseLinear, {0.5f, 0.5f});
        Envelope(*swirl, 0.1f, 0.7f);
    }
    // Made even when the swirl failed. Its 0.15 s wait is half the swirl's 0.3 s life, so the
    // burst lands while the swirl is still turning.
    new efEffect::CKnifeSkill04(p + D3DXVECTOR3(std::sin(angle), 0.0f, std::cos(angle)) * (0.8f * size), size);
    PlaySE(u"ef907", 100, 0.0);
}

void SpawnKnifeSlashes(const D3DXVECTOR3& p, int count, float size, double interval)
{
    const int n = count <= 0 ? 2 : std::min(count, kMaxKnifeCuts);
    // A value that is not a number fails the first comparison and infinity fails the second;
    // either would otherwise spoil the start times, since zero times infinity is not a number.
    const double step = interval > 0.0 && std::isfinite(interval) ? interval : 0.2;
    for (int i = 0; i < n; ++i) {
        const double t = i * step;
        SpawnCutFlashes(p, 0xA06464C8u, size, t);
        SpawnHitBurst(p, 0xC8C86432u, 0.1f, size, 1.0, t);
        // The blades start at 45 degrees and turn by 90 each time, so the default two form a cross
        // and the fifth repeats the first angle.
        StartCutBlade(p, 7.5f * size, 0x786464C8u, static_cast<float>(i) * kEffectPi / 2.0f + kEffectPi / 4.0f, t);
        PlaySE(u"ef908", 100, t);
    }
}

void SpawnKnifeCuts(const D3DXVECTOR3& p, int count, float size, bool streaks, std::uint32_t colour, double interval)
{
    const std::uint32_t faint = WithAlpha(colour, 3 * (colour >> 24) / 4);
    // An interval that is not a number of seconds lays the cuts at once.
    const double step = std::isfinite(interval) ? interval : 0.0;
    for (int i = 0; i < std::min(count, kMaxKnifeCuts); ++i) {
        const double t = i * step;
        // The angle is kept in a variable because the sine and cosine must use the same draw. The
        // cuts lie on a level circle of 1.4 sizes, 0.7 sizes above the point; the blade's own turn
        // is drawn separately.
        const float a = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 x = p + D3DXVECTOR3(1.4f * size * std::cos(a), 0.7f * size, 1.4f * size * std::sin(a));
        SpawnCutFlashes(x, colour, size, t);
        SpawnHitBurst(x, 0xC8C86432u, 0.1f, size, 1.0, t);
        if (streaks) SpawnHitStreaks(x, faint, 0.8f * size, 16, 0.7f, 0.8, t);
        StartCutBlade(x, 7.5f * size, faint, kEffectTwoPi * DrawUnit(), t);
        PlaySE(u"ef908", 100, t);
    }
}

void SpawnKnifeCutFlurry(const D3DXVECTOR3& p, float size) { SpawnKnifeCuts(p, 16, size, false, 0xA06464C8u, 0.03); }

void SpawnKnifeCutsOr6(const D3DXVECTOR3& p, int count, float size, double interval)
{
    // Zero, negative or non-numeric intervals become 0.06 s, so six default cuts start within 0.3
    // s. An infinite interval passes this test and is turned to zero in SpawnKnifeCuts, which lays
    // the cuts together.
    SpawnKnifeCuts(p, count > 0 ? count : 6, size, false, 0xA06464C8u, interval > 0.0 ? interval : 0.06);
}

void SpawnKnifeCutsOr16(const D3DXVECTOR3& p, int count, float size, double interval)
{
    SpawnKnifeCuts(p, count > 0 ? count : 16, size, false, 0xA06464C8u, interval > 0.0 ? interval : 0.03);
}
