/*
 * Produces snow storms as timed effects and a frost vortex as a single burst of delayed particles.
 * A storm turns frame time into 0.01 s ticks and spawns streaks and flakes for each, so density
 * does not hang on the frame rate. Whether BoundsParticle exists decides both the storm's shape
 * and what ends it, so the constructor's registered flag governs much of what Update and the
 * spawners do later. The vortex keeps no object: its parts are all created in one call and timed
 * by their delays.
 */
#include "effects/classes/blizzard.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/explode.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/tube_models.h"
#include "framework/scene_links.h"

void CollectHeldBounds(const CBillboard* held, std::vector<BoundsRect>* out)
{
    if (held == nullptr) return;
    float rect[4];
    held->GetScreenRect(rect);
    out->push_back({rect[0], rect[1], rect[2], rect[3]});
}

namespace efEffect {
namespace {

// The slant of the storm's streaks and flakes: 110 degrees.
constexpr float kStormSlant = 1.919862151145935f;

// White with a random alpha from 160 to 239.
std::uint32_t SnowColour() { return ((160u + NextRandom() % 80u) << 24) | 0x00FFFFFFu; }

double DrawSeconds(double a, double b) { return a + (b - a) * Random01(); }

}  // namespace

CBlizzard::CBlizzard(const D3DXVECTOR3& position, bool registered, bool noRing, double duration, double startTime,
                     float ringSize, float spread)
    : CEffect(registered ? 16 : 5, kUpdateOrdinary, 1, startTime, registered ? kRegisterBackOnLayers12 : kRegisterNone),
      Duration(duration),
      Position(position),
      RingSize(ringSize),
      Spread(spread)
{
    // Only a storm kept by an owner gets the held particle; the other methods test this pointer
    // instead of a stored flag.
    if (!registered) {
        BoundsParticle = std::make_unique<CBillboard>(PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), 0xFFFFFFFFu),
                                                      duration, 5);
        SizeTo(*BoundsParticle, ringSize, ringSize, EaseRoot16);
    }
    if (noRing) return;
    auto* ring = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), 0x786464C8u), duration, 5);
    // When the ring cannot start, the storm still runs; the pointer is simply not used again.
    if (StartParticle(u"circle_11", ring) == nullptr) return;
    SizeTo(*ring, ringSize, ringSize, EaseRoot16);
    Envelope(*ring, 0.0f, 0.8f);
}

// Odd and even streaks form two opposed streams: odd ones to the right and raised by 0.3 of the
// spread, even ones to the left, lowered and turned by half a circle.
void CBlizzard::SpawnStreak(std::uint64_t i)
{
    const float w = Spread;
    const bool odd = i % 2 != 0;
    const double lifetime = DrawSeconds(0.3, 0.4);
    const float z = DrawBetween(0.2f, 0.4f) * w;
    const float q = (0.002f + 0.018f * DrawUnit()) * z;
    const std::uint32_t colour = SnowColour();
    const float a = odd ? -kStormSlant : kEffectPi - kStormSlant;
    const float v = 2.0f * DrawUnit() - 1.0f;
    // This gives the registered storm its lens shape. With a spread of 10, a streak at mid height
    // (v = 0) may lie up to 20 to the side, one at the top or bottom (v = 1 or -1) only up to 10.
    // The same factor lengthens the streak.
    const float k = BoundsParticle != nullptr ? 1.0f : 2.0f - std::fabs(v);
    const float x = DrawUnit() * w * k;
    const D3DXVECTOR3 at(Position.x + (odd ? x : -x), Position.y + w * v + (odd ? 0.3f : -0.3f) * w, Position.z);
    const float pivot = DrawBetween(2.7f, 3.2f);
    SpawnSparkBall(at, colour, lifetime, k * z, q, a, pivot);
}

void CBlizzard::SpawnFlake()
{
    const float w = Spread;
    const double lifetime = DrawSeconds(0.6, 0.8);
    const float f = DrawBetween(0.05f, 0.1f) * w;
    const std::uint32_t colour = SnowColour();
    const float v = 2.0f * DrawUnit() - 1.0f;
    const bool even = BoundsParticle != nullptr;
    const float kx = even ? 1.0f : 1.2f;
    // For a registered storm the reach peaks at 1.5 for v = 0.4 and sinks to about 0.71 at v = -1,
    // which bulges the upper half more than the lower.
    const float ky = even ? 1.0f : 1.0f + 0.5f * std::cos((0.5f * v - 0.2f) * kEffectPi);
    const D3DXVECTOR3 s(Position.x + w * ky, Position.y + w * kx * v + 0.3f * w, Position.z);
    const PrimitiveDesc desc(s, D3DXVECTOR2(f, 0.5f * f), colour, {0.0f, 0.0f, 1.0f, 1.0f}, -kStormSlant);
    CBillboard* flake = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 5));
    if (flake == nullptr) return;
    // The target lies along the slant, twice the reach away. For an even storm with spread 10 the
    // flake starts 10 to the right of the centre, and the target is about 18.8 further left and
    // 6.8 lower.
    MoveTo(*flake, s + D3DXVECTOR3(std::sin(-kStormSlant), std::cos(-kStormSlant), 0.0f) * (2.0f * w * ky), EaseSineArch);
    Envelope(*flake, 0.1f, 0.9f);
}

bool CBlizzard::Update(double dt)
{
    // The held particle is advanced first, so on the frame where it ends the storm returns before
    // spawning anything. A registered storm takes dt as given and tests its duration after
    // spawning.
    if (BoundsParticle != nullptr) {
        if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
        BoundsParticle->Elapsed += dt;
        if (!BoundsParticle->Update(dt)) return false;
    }
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, 0.01);
    // The index restarts at 0 on each update, yet four streaks per tick is an even number, so both
    // streams get equal shares. A step crossing 5 ticks gives 20 streaks and 5 flakes.
    for (std::uint64_t i = 0; i < 4 * ticks; ++i) SpawnStreak(i);
    for (std::uint64_t i = 0; i < ticks; ++i) SpawnFlake();
    return BoundsParticle != nullptr || Duration > Elapsed;
}

void CBlizzard::CollectBounds(std::vector<BoundsRect>* out) { CollectHeldBounds(BoundsParticle.get(), out); }

namespace {

// Storms of widening spread for i = 0, 1 at each size.
void SpawnStorms(const D3DXVECTOR3& p, float scale, bool ring, bool large)
{
    for (int i = 0; i < 2; ++i) {
        const float widen = 1.0f + 0.3f * static_cast<float>(i);
        // The storms register themselves, so the pointers are not kept. At scale 1 the spreads are
        // 12 and 15.6, and the large pair adds 16.5 and 21.45; the rings do not widen with i.
        new CBlizzard(p, true, !ring, 3.0, 0.0, 8.0f * scale, 12.0f * widen * scale);
        if (large) new CBlizzard(p, true, !ring, 3.0, 0.0, 11.0f * scale, 16.5f * widen * scale);
    }
}

void PlayStormSounds()
{
    PlaySE(u"ef077b", 100, 0.0);
    PlaySE(u"ef117c", 100, 0.0);
    PlaySE(u"ef121", 100, 0.0);
}

// A ring of the vortex: a flat annulus shrinking to nothing.
void SpawnVortexRing(const D3DXVECTOR3& p, float scale, double delay)
{
    SpawnShrinkingTube(p, 4.0f * scale, 0x506464C8u, 0x783232C8u, {32, 0.5f, 1.0f}, delay);
}

void SpawnVortexPuff(const D3DXVECTOR3& p, float scale, float phase, double delay)
{
    const float z = DrawBetween(0.3f, 0.45f) * scale;
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(p, D3DXVECTOR2(z, z), 0x78F0F0F0u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* puff = new CBillboard(desc, 0.8, 2);
    if (RegisterTexturedPrimitive(u"smoke", puff) == nullptr) return;
    // The three values are read by SpiralRiseMotion in this order: phase, start radius, height.
    // Each puff therefore begins on a circle of radius 6 and ends on the axis 5 higher, both times
    // the scale.
    puff->SetChannel(kChannelPosition, SpiralRiseMotion, EaseLinear, {phase, 6.0f * scale, 5.0f * scale});
    SizeTo(*puff, 1.5f * z, 1.5f * z, EaseSqrt);
    Envelope(*puff, 0.15f, 0.7f);
    // The end grey is 70 to 100 percent of the starting 240, as a fraction of 255; the alpha
    // target of 120 equals the starting 0x78, so this channel darkens the puff without changing
    // its alpha.
    const float g = DrawBetween(0.7f, 1.0f) * 240.0f / 255.0f;
    puff->SetChannel(kChannelColor, AnimLerp4, EaseSquare, {g, g, g, 120.0f / 255.0f});
    puff->Elapsed = -delay;
}

void SpawnVortexCross(const D3DXVECTOR3& p, float scale, int j)
{
    const float f = static_cast<float>(j) / 25.0f;
    const float theta = kEffectTwoPi * DrawUnit();
    const float k = DrawBetween(0.9f, 1.1f);
    const float r = (1.0f - EaseRoot4(f)) * 6.0f * scale * k;
    const float h = DrawBetween(0.7f, 1.3f) * 5.0f * scale * f;
    const float size = DrawBetween(0.15f, 0.3f) * scale;
    const D3DXVECTOR3 at(p.x + r * std::cos(theta), p.y + h, p.z + r * std::sin(theta));
    const PrimitiveDesc desc(at, D3DXVECTOR2(size, size), 0xFFFFFFFFu, {0.0f, 0.0f, 1.0f, 1.0f}, kEffectPi / 4.0f);
    // Crosses higher up appear later: j = 20 gives f = 0.8, a height of 4 times the scale before
    // the random factor, and a start at 1.2 s.
    CBillboard* cross = StartParticle(u"cross_01", new CBillboard(desc, 0.3, 5), 0.4 + 0.04 * static_cast<double>(j));
    if (cross != nullptr) Envelope(*cross, 0.4f, 0.6f);
}

}  // namespace
}  // namespace efEffect

// Halfway (e = 0.5) the radius is down to about 16 percent, the angle has gained half a turn and
// the rise is an eighth of the height. The lifetime must not be zero, and the easing must not go
// negative, since the fourth root would then be no number.
bool SpiralRiseMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                      const float* a, const float*)
{
    const float e = ease(elapsed / lifetime);
    const float r = a[1] * (1.0f - std::pow(e, 0.25f));
    const float theta = a[0] + 12.566370964050293f * e * e;
    out[0] = start[0] + r * std::sin(theta);
    out[1] = start[1] + a[2] * e * e * e;
    out[2] = start[2] + r * std::cos(theta);
    return true;
}

efEffect::CBlizzard* NewBlizzard(const EffectRequest& request)
{
    const D3DXVECTOR3 at(request.position.x, request.position.y, request.position.z - 1.0f);
    // The request's scale serves as both ring size and spread, so the snow fills about the width
    // of its ring.
    return new efEffect::CBlizzard(at, false, false, request.param1, request.startTime, request.scale, request.scale);
}

void SpawnBlizzardPair(const D3DXVECTOR3& position, float scale)
{
    efEffect::SpawnStorms(position, scale, true, false);
    efEffect::PlayStormSounds();
}

void SpawnBlizzardPairQuiet(const D3DXVECTOR3& position, float scale)
{
    efEffect::SpawnStorms(position, scale, false, false);
}

// Four storms run at once here, which comes to about 2000 new particles a second for three
// seconds.
void SpawnBlizzardStorm(const D3DXVECTOR3& position, float scale)
{
    efEffect::SpawnStorms(position, scale, true, true);
    efEffect::PlayStormSounds();
    PlaySE(u"ef075", 100, 0.0);
}

void SpawnBlizzardStormQuiet(const D3DXVECTOR3& position, float scale)
{
    efEffect::SpawnStorms(position, scale, false, true);
}

void SpawnFrostVortex(const D3DXVECTOR3& position, float scale)
{
    for (int i = 0; i < 10; ++i) efEffect::SpawnVortexRing(position, scale, 0.1 * i);
    // Six arms of 50 puffs make 300 particles created in this one call. Within an arm the phase is
    // fixed and the starts are 0.02 s apart, so the puffs follow one another along the same
    // spiral; the last begins at 0.98 s and ends at 1.78 s.
    for (int m = 0; m < 6; ++m)
        for (int j = 0; j < 50; ++j)
            efEffect::SpawnVortexPuff(position, scale, static_cast<float>(m) * 1.0471975803375244f, 0.02 * j);
    for (int j = 0; j < 25; ++j) efEffect::SpawnVortexCross(position, scale, j);
    for (const char16_t* name : {u"ef048", u"ef075", u"ef098", u"ef112", u"ef077"}) PlaySE(name, 100, 0.0);
}
