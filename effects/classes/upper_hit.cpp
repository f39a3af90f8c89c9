/*
 * Plays upward and downward hit effects built from bombs, sparks, streaks, smoke and sound. The
 * two hit classes do their one-time work in the constructor; CUpperChain::Update then calls their
 * SpawnBomb and SpawnStreak, and each bomb is a CTwinkleBom that runs independently. The Play
 * functions instead create everything in one call from a request, and the larger ones include a
 * smaller one. Delays are made by starting a particle's clock below zero.
 */
#include "effects/classes/upper_hit.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

// Radians in a degree.
constexpr float kDegrees = 0.017453292f;
// A fifth of pi, or 36 degrees: the largest tilt a streak gets on top of its base rotation.
constexpr float kStreakTilt = 0.6283185f;
constexpr double kStreakSeconds = 0.25;

// An alpha of base + (a draw of the shared engine mod spread) over the RGB.
std::uint32_t DrawnAlpha(std::uint32_t rgb, std::uint32_t base, std::uint32_t spread)
{
    // Base plus spread must not pass 256, or the alpha would leave its byte: 140 and 115 reach 254
    // at most, 160 and 80 reach 239.
    return WithAlpha(rgb, base + NextRandom() % spread);
}

struct upper_sparks_t {
    float ringRadius;
    std::uint32_t rgb;
    float sideways;  // added to the x speed before the spread
    float rise;      // +1 up, -1 down
    float spread;    // share of the random sideways speed
};

// Twenty-four sparks thrown up (or down) from a disc, falling back under gravity.
void SpawnUpperSparks(const D3DXVECTOR3& p, float w, const upper_sparks_t& s)
{
    for (int i = 0; i < 24; ++i) {
        const float a = kEffectTwoPi * DrawBelowOne();
        const float r = DrawUnit() * s.ringRadius;
        const D3DXVECTOR3 start = p + D3DXVECTOR3(r * std::cos(a), 0.0f, r * std::sin(a));
        // Between 0.15 and 0.5 of w.
        const float size = (0.15f + 0.35f * DrawUnit()) * w;
        const std::uint32_t colour = DrawnAlpha(s.rgb, 140u, 115u);
        const double lifetime = 0.8 + 0.4 * Random01();
        CBillboard* spark = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(start, D3DXVECTOR2(size, size), colour), lifetime, 5));
        if (spark == nullptr) continue;
        const float e = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
        const float k = 1.8f - 1.4f * DrawUnit();
        const float m = (1.0f + DrawUnit()) * w;
        // The drift along x is the product of sideways and spread, so a zero in either removes it.
        // The random direction adds scatter on each axis.
        const D3DXVECTOR3 velocity((s.sideways * s.spread + k * d.x * m) * w,
                                   (s.rise * (7.0f + 7.0f * DrawUnit()) * w + k * d.y) * w, k * d.z * m * w);
        // Gravity pulls down whatever the sign of rise. With w 1, an upward spark leaves at about
        // 7 to 14 and peaks after roughly 0.5 to 0.9 s of a life of 0.8 to 1.2 s; a downward one
        // just speeds up.
        Fly(*spark, velocity, D3DXVECTOR3(0.0f, -15.0f * w, 0.0f));
        Envelope(*spark, 0.0f, 0.7f);
    }
}

// One spark streak of the upper hits, turned by the base rotation and a random tilt.
void SpawnUpperStreak(const D3DXVECTOR3& p, float widthScale, std::uint32_t rgb, float baseRotation)
{
    const double lifetime = 0.4 + 0.1 * Random01();
    const float m = (1.6f + 0.9999999f * DrawUnit()) * 1.6f;
    const float u = DrawUnit();
    // One squared draw sets both tilt and length, which crowds the streaks around the base
    // rotation and shortens those that lean away. A draw of 0.5 gives 0.25: 9 degrees of tilt and
    // 0.9 of the length; a draw of 1 gives 36 degrees and 0.6.
    const float v = u * u;
    const float width = (1.0f - 0.39999998f * v) * m * widthScale;
    // The height is 0.2 to 2 percent of the width, so the width is the streak's visible length.
    const float height = (0.002f + 0.018f * DrawUnit()) * width;
    const std::uint32_t colour = DrawnAlpha(rgb, 160u, 80u);
    const float tilt = (NextRandom() & 1u) != 0 ? -kStreakTilt : kStreakTilt;
    const float pivot = 2.7f + 0.5f * DrawUnit();
    SpawnSparkBall(p, colour, lifetime, width, height, baseRotation + tilt * v, pivot);
}

}  // namespace

CTwinkleBom::CTwinkleBom(const D3DXVECTOR3& position, std::uint32_t colour, float radius, double lifetime, float size)
    : Lifetime(lifetime), Position(position), Size(size), Colour(colour), Radius(radius)
{
}

// A glint moves outward along a random direction from 0.5 to 0.9 of its drawn distance while
// doubling in size. The square root favours larger distances: a draw of 0.25 already gives half
// the radius.
void CTwinkleBom::SpawnGlint() const
{
    const float e = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 d = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
    const float r = std::sqrt(DrawUnit()) * Radius;
    const float k = (0.05f + 0.35f * DrawUnit()) * Size;
    auto* glint = new CBillboard(PrimitiveDesc(Position + d * (0.5f * r), D3DXVECTOR2(0.5f * k, 0.5f * k), Colour),
                                 static_cast<double>(0.6f) * Lifetime, 5);
    if (StartParticle(u"ball_02", glint) == nullptr) return;
    MoveTo(*glint, Position + d * (0.9f * r));
    SizeTo(*glint, k, k, EaseSqrt);
    Envelope(*glint, 0.1f, 0.7f);
}

bool CTwinkleBom::Update(double dt)
{
    const double t = Elapsed;
    // The two puffs are made on the first update rather than in the constructor. They differ in
    // their random rotation, so they do not cover each other exactly.
    if (!Begun) {
        Begun = true;
        for (int i = 0; i < 2; ++i) {
            const PrimitiveDesc desc(Position, D3DXVECTOR2(0.5f * Size, 0.5f * Size), Colour, {0.0f, 0.0f, 1.0f, 1.0f},
                                     DrawUnit() * kEffectTwoPi);
            CBillboard* puff = StartParticle(u"explo_00", new CBillboard(desc, Lifetime, 5));
            if (puff == nullptr) continue;
            SizeTo(*puff, Size, Size, EaseSqrt);
            Envelope(*puff, 0.2f, 0.7f);
        }
    }
    // For a lifetime of 0.4 s the glints begin at 0.24 s, in groups of twenty every 0.06 s. A
    // lifetime of 0 would make the period 0, which is kept away from CrossedTicks.
    const double period = static_cast<double>(0.15f) * Lifetime;
    if (t >= static_cast<double>(0.6f) * Lifetime && period != 0.0)
        for (std::uint64_t n = CrossedTicks(t, dt, period); n > 0; --n)
            for (int i = 0; i < 20; ++i) SpawnGlint();
    // Ends at 0.9 of the lifetime, after this frame's glints are out. Those last another 0.6 of
    // the lifetime on their own.
    return t < static_cast<double>(0.9f) * Lifetime;
}

// Drives both hit classes: a bomb every 0.05 s until progress reaches 1, and a streak every 0.01 s
// during the first quarter second.
bool CUpperChain::Update(double dt)
{
    const double t = Elapsed;
    for (std::uint64_t n = CrossedTicks(t, dt, 0.05); n > 0; --n) {
        // Progress is twice the sum of the frame's start time and 0.05 for each bomb made. With
        // 0.05 s frames it runs about 0, 0.2, 0.4 and so on. If one long frame crosses several
        // ticks, the bomb count alone sets them 0.1 apart.
        const auto progress = static_cast<float>(2.0 * ((t - dt) + 0.05 * static_cast<double>(BombsMade)));
        SpawnBomb(progress);
        // Tested after spawning, so the last bomb gets a progress of 1 or more, and SpawnBomb must
        // accept values above 1. Returning here also skips that frame's streaks.
        if (progress >= 1.0f) return false;
        ++BombsMade;
    }
    // The test uses the frame's start, so a frame that begins before the limit still emits all its
    // ticks.
    if (t - dt < kStreakSeconds)
        for (std::uint64_t n = CrossedTicks(t, dt, 0.01); n > 0; --n) SpawnStreak();
    return true;
}

CUpperHitEx::CUpperHitEx(const D3DXVECTOR3& position, int, bool smokeForm, bool orange, float sideways, float scale)
    : CUpperChain(position, scale), Sideways(sideways), SmokeForm(smokeForm), Orange(orange)
{
    const float s = scale;
    NewQuickBillboard(u"circle_11", position, 0.7, 3.0f * s, orange ? 0xC8C86432u : 0xC8643296u, 5);
    if (smokeForm) NewSmokeBurst(position + D3DXVECTOR3(0.0f, 0.125f * s, 0.0f), 0xA0F0F0F0u, s);
    // The values follow the field order of upper_sparks_t. The smoke form throws its sparks up
    // with 0.7 of the sideways drift, the other form throws them down with all of it.
    const upper_sparks_t sparks{0.5f * s, orange ? 0xC86432u : 0x643296u, s * sideways, smokeForm ? 1.0f : -1.0f,
                                smokeForm ? 0.7f : 1.0f};
    SpawnUpperSparks(position, 0.25f * s, sparks);
    for (const char16_t* sound : {u"ef073", u"ef060", u"ef061", u"ef064", u"ef933"}) PlaySE(sound, 100, 0.0);
}

// The chain curves because x grows with p and height with its square root. In the smoke form at
// scale 1 and sideways 1, p 0.25 puts the bomb 0.14 aside and 0.75 up. The other form goes down
// and further aside.
void CUpperHitEx::SpawnBomb(float p) const
{
    const float s = Scale;
    const float e = std::sqrt(p);
    const D3DXVECTOR3 centre(Position.x + s * Sideways * (SmokeForm ? 0.55f : 1.5f) * p,
                             Position.y + (SmokeForm ? 1.0f : -1.0f) * 1.5f * s * e, Position.z);
    const float z = s * (0.75f - 0.4f * p);
    // No pointer is kept: the bomb plays out by itself even after the chain has ended. Its size
    // falls from 0.75 to 0.35 of the scale as p goes from 0 to 1.
    new CTwinkleBom(centre, Orange ? 0x80C84146u : 0x80964B96u, 1.1f * z, 0.4, z);
}

void CUpperHitEx::SpawnStreak() const
{
    // 20 degrees for the smoke form and 140 for the downward one; the sign of Sideways mirrors the
    // lean.
    const float turn = (SmokeForm ? 20.0f : 140.0f) * kDegrees * Sideways;
    SpawnUpperStreak(Position, 0.35f * Scale, Orange ? 0xC84146u : 0x964B96u, turn);
}

CUpperHitEx2::CUpperHitEx2(const D3DXVECTOR3& position, int, bool blue, float scale)
    : CUpperChain(position, scale), Blue(blue)
{
    const float s = scale;
    NewQuickBillboard(u"circle_11", position, 0.7, 10.0f * s, blue ? 0xC86464C8u : 0xC8C86432u, 5);
    NewSmokeBurst(position + D3DXVECTOR3(0.0f, s / 3.0f, 0.0f), 0xA0C8C8C8u, 2.0f * s);
    // No sideways drift, so these sparks scatter evenly around a straight rise.
    SpawnUpperSparks(position, 0.5f * s, {s, blue ? 0x6464C8u : 0xC86432u, 0.0f, 1.0f, 0.0f});
    for (const char16_t* sound : {u"ef073", u"ef060", u"ef061", u"ef803", u"ef064", u"ef077"}) PlaySE(sound, 100, 0.0);
}

// Unlike CUpperHitEx, the bombs climb straight and evenly, to three scales at p 1, and shrink from
// 1.5 to 0.7 of the scale.
void CUpperHitEx2::SpawnBomb(float p) const
{
    const float z = Scale * (1.5f - 0.8f * p);
    new CTwinkleBom(Position + D3DXVECTOR3(0.0f, 3.0f * Scale * p, 0.0f), Blue ? 0x804641C8u : 0x80C84146u, 1.1f * z,
                    0.4, z);
}

void CUpperHitEx2::SpawnStreak() const { SpawnUpperStreak(Position, 0.7f * Scale, Blue ? 0x4641C8u : 0xC84146u, 0.0f); }

}  // namespace efEffect

namespace {

// Twelve white streaks leaning by the angle over a disc pushed sideways by the angle value.
void SpawnSlashStreaks(const D3DXVECTOR3& q, float s, float g, float theta)
{
    for (int i = 0; i < 12; ++i) {
        const double lifetime = 0.4 + 0.1 * Random01();
        const float width = (1.0f - 0.39999998f * theta) * (1.6f + 0.9999999f * DrawUnit()) * 1.6f * 0.35f * s;
        const float height = (0.002f + 0.018f * DrawUnit()) * width;
        const std::uint32_t colour = WithAlpha(0xFFFFFFu, 160u + NextRandom() % 80u);
        const float a = kEffectTwoPi * DrawBelowOne();
        const float r = 3.0f * DrawUnit();
        // The disc reaches 3 units whatever the scale; only its shift of 1.5 along x follows the
        // angle value.
        const D3DXVECTOR3 at = q + D3DXVECTOR3(1.5f * g + r * std::cos(a), 0.0f, r * std::sin(a));
        const float pivot = 2.7f + 0.5f * DrawUnit();
        // Starts are spread over up to 0.2 s so the twelve streaks do not flash together.
        if (CBillboard* streak = SpawnSparkBall(at, colour, lifetime, width, height, theta, pivot))
            streak->Elapsed = -0.2 * Random01();
    }
}

void PlayUpperSlashAt(const EffectRequest& request, bool smoke, float degrees)
{
    const float s = request.scale;
    const D3DXVECTOR3 q = request.position + D3DXVECTOR3(0.0f, 0.3f, 0.0f);
    NewTubeEffect(q, 0x506464C8u, 3.0f * s, 0x64C85032u, 1.0f, 0.4);
    // The same tube again, 0.07 s later, as an echo of the first.
    if (CEffectModel* late = NewTubeEffect(q, 0x506464C8u, 3.0f * s, 0x64C85032u, 1.0f, 0.4)) late->Elapsed = -0.07;
    if (smoke) NewSmokeBurst(q + D3DXVECTOR3(0.0f, 0.125f * s, 0.0f), 0xA0F0F0F0u, 0.8f * s);
    // The request's angle works as a signed factor, not as degrees: 1 leans the streaks by the
    // given degrees, -1 by the same to the other side.
    SpawnSlashStreaks(q, s, request.angle, request.angle * degrees * efEffect::kDegrees);
    PlaySE(u"ef061", 100, 0.0);
    PlaySE(u"ef933", 100, 0.0);
}

}  // namespace

void PlayUpperSlash(const EffectRequest& request) { PlayUpperSlashAt(request, true, 25.0f); }

void PlayUpperSlashWide(const EffectRequest& request) { PlayUpperSlashAt(request, false, 115.0f); }

void PlayThunderUpperSlash(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float h = 0.5f * request.scale;
    const float f = request.param1;
    const double delay = request.param2;
    // The shift along x comes to one scale times the angle value, since h is half the scale.
    const D3DXVECTOR3 b(p.x + 2.0f * h * request.angle, p.y, p.z - 1.0f);
    SpawnShine(b, 0xC86432u, 3.0f * h, 0xC83232u, 0.5, delay);
    for (int j = 1; j <= 4; ++j) {
        // Four angles from 22.5 to 90 degrees off vertical, mirrored to both sides, make a fan of
        // eight crackles. The 0.7 added to the cosine keeps even the outermost pair rising.
        const float beta = static_cast<float>(j) * kEffectPi / 8.0f;
        for (const float side : {-1.0f, 1.0f}) {
            const float r = 4.0f + 2.0f * DrawUnit();
            SpawnCrackle(u"thunder_04", b, D3DXVECTOR3(side * std::sin(beta) * r, (std::cos(beta) + 0.7f) * r, 0.0f), h, delay);
        }
    }
    const D3DXVECTOR3 top(b.x, p.y + f, b.z), middle(b.x, (b.y + p.y + f) / 2.0f, b.z);
    // Three bolts share one path from the base through its midpoint to a height of param1; the
    // first is more than twice as wide as the other two. A param1 of 10 passes 5 and 0.2 as the
    // last two arguments.
    for (int i = 0; i < 3; ++i) {
        CLightningRun* run = NewLightningRun(u"thunder_04", b, 0.1f * f, middle, top, (i == 0 ? 0.35f : 0.15f) * h, 0.9f * h,
                                             SaturatingInt(f) / 2, 0.02 * static_cast<double>(f));
        run->Taper = true;
        run->Elapsed = -delay;
    }
    PlaySE(u"ef153", 100, 0.0);
    PlaySE(u"ef931", 100, 0.0);
    // The delay applies to the shine, crackles and bolts only; the sounds and this slash start at
    // once, at the unshifted position.
    PlayUpperSlash(request);
}

void PlayStoneBurst(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    for (int i = 0; i < 12; ++i) {
        const float b = (0.1f + 0.1f * DrawUnit()) * s;
        const double lifetime = 0.4 + 0.1 * Random01();
        const PrimitiveDesc desc(p, D3DXVECTOR2(b, b), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, DrawUnit() * kEffectTwoPi);
        CBillboard* stone = StartParticle(u"stone_01", new CBillboard(desc, lifetime, 5));
        if (stone == nullptr) continue;
        const float a = kEffectTwoPi * DrawBelowOne();
        const float v = (0.8f + 0.40000004f * DrawUnit()) * s;
        // The targets lie on a circle whose lowest point is the hit itself, so no stone ends below
        // it: an angle of pi stays put and 0 rises by twice v. All of them stay at the hit's
        // depth.
        MoveTo(*stone, D3DXVECTOR3(p.x + std::sin(a) * v, p.y + (std::cos(a) + 1.0f) * v, p.z), EaseSqrt);
        Envelope(*stone, 0.1f, 0.7f);
        stone->Elapsed = -0.2 * Random01();
    }
    NewSmokeBurst(D3DXVECTOR3(p.x, p.y + 0.3f + 0.125f * s, p.z), 0xA0F0F0F0u, 0.8f * s);
    for (const char16_t* sound : {u"ef060", u"ef061", u"ef803"}) PlaySE(sound, 100, 0.0);
}

void PlayUpperSmokeColumn(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    const float g = request.angle;
    const float b = 0.4f * request.param1;
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<float>(i);
        // Four puffs step aside and shrink. With param1 10 and angle 1, b is 4: they sit at 0,
        // 2.4, 4.8 and 7.2 along x with sizes 2.8, 2.4, 2.0 and 1.6.
        NewSmokeBurst(D3DXVECTOR3(p.x + b * g * 0.6f * k, p.y + 0.05f * b * k - 2.0f, p.z), 0xA0F0F0F0u, (0.7f - 0.1f * k) * b);
    }
    // Up to a scale of 4 the streaks stay at the position; beyond it they start further back
    // against the angle's direction, by 4 units at scale 6 and angle 1.
    const float x = p.x - 2.0f * std::max(0.0f, s - 4.0f) * g;
    for (int i = 0; i < 12; ++i) {
        const double lifetime = 0.3 + 0.05 * Random01();
        const float width = (1.6f + 0.9999999f * DrawUnit()) * 1.2f * 0.35f * s;
        // An angle of 1 or -1 turns the streaks a quarter turn to either side.
        const float theta = g * kEffectPi / 2.0f;
        const float height = (0.002f + 0.018f * DrawUnit()) * width;
        const std::uint32_t colour = WithAlpha(0xFFFFFFu, 160u + NextRandom() % 80u);
        const float a = kEffectTwoPi * DrawBelowOne();
        const float r = 3.0f * DrawUnit();
        // This disc stands upright across the x axis, unlike the flat one of the slash streaks.
        const D3DXVECTOR3 at(x, p.y + r * std::sin(a), p.z + r * std::cos(a));
        const float pivot = 2.7f + 0.5f * DrawUnit();
        if (CBillboard* streak = SpawnSparkBall(at, colour, lifetime, width, height, theta, pivot))
            streak->Elapsed = -0.1 * Random01();
    }
    PlaySE(u"ef061", 100, 0.0);
    PlaySE(u"ef933", 100, 0.0);
}

// Adds a shine, four tubes and a row of bombs to the smoke column, and returns just the lightning
// volt; the other particles are left to themselves.
efEffect::CLightningVolt* PlayUpperSmokeTwinkle(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    const float f = request.param1;
    const float g = request.angle;
    PlayUpperSmokeColumn(request);
    SpawnShine(p, 0xC86432u, 0.7f * s, 0xC83232u, 0.3, 0.0);
    for (int i = 0; i < 2; ++i) {
        for (const double lead : {0.0, 0.07})
            if (CEffectModel* tube = NewTubeEffectFlagged(p, 0x50C86432u, 1.3f * s, 0x64C83232u, 1.0f, 0.4))
                tube->Elapsed = -lead - 0.15 * i;
    }
    // A huge length would make a row without end: the row is capped.
    const std::int32_t k = std::min(SaturatingInt(f / 3.0f), kMaxTwinkleRow);
    const float q = 0.2f * s;
    for (std::int32_t m = 0; m < k; ++m) {
        // One bomb for every 3 units of param1 until the cap, after which the gaps widen. With
        // param1 9 and angle 1, three bombs stand at 0, 3 and 6 along x. Below 3 the loop does not
        // run, so the division by k never meets 0.
        const D3DXVECTOR3 at(p.x + f * g * static_cast<float>(m) / static_cast<float>(k), p.y + q * DrawUnit() - 0.5f * q, p.z);
        auto* bomb = new efEffect::CTwinkleBom(at, 0x80C86432u, 1.1f * q, 0.4, q);
        // Each bomb starts 0.04 s after its neighbour, so the row goes off outward from the
        // position.
        bomb->Elapsed = -0.04 * m;
    }
    return new efEffect::CLightningVolt(D3DXVECTOR3(p.x, p.y, p.z - 1.0f), 0.25f * s, true, request.startTime, g, f);
}
