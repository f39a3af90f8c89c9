/*
 * Scatters slanted black drops over a disc and builds each one complete at the moment it is
 * spawned. The rain's Update does nothing but choose landing points; SpawnCurseDrop then creates
 * the falling streak together with its puffs, splashes and rings, which wait out the fall on a
 * delay. No later step links the streak to its impact, so the shared landing time is what keeps
 * them together.
 */
#include "effects/classes/curse_rain.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

// One drop can make up to fifteen objects, so this rate means about 5,250 new objects a second;
// raise it with care.
constexpr double kDropTick = 1.0 / 350.0;
constexpr float kRainRadius = 22.0f;

}  // namespace

CCurseRain::CCurseRain(const D3DXVECTOR3& position, float scale, bool lean)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), position_(position), scale_(scale), lean_(lean)
{
}

bool CCurseRain::Update(double dt)
{
    // The angle is measured in the x-y plane, where 1.5 pi points straight down. The two cases,
    // 1.6 pi and 1.4 pi, slant 18 degrees towards +x and -x.
    const float tilt = (lean_ ? 1.5f + 0.1f : 1.5f - 0.1f) * kEffectPi;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kDropTick); n > 0; --n) {
        const float a = kEffectTwoPi * DrawUnit();
        // The square root keeps the density even across the disc. The radius does not follow
        // scale_, which changes the drops' size alone.
        const float r = kRainRadius * std::sqrt(DrawUnit());
        const D3DXVECTOR3 at(position_.x + r * std::cos(a), position_.y, position_.z + r * std::sin(a));
        SpawnCurseDrop(at, 10.0f * scale_, tilt, 30.0f, 0.75, 0.0);
        // Stops in the middle of a long frame once the limit is reached, dropping the ticks left
        // over. Drops already made finish by themselves.
        if (++drops_ >= kCurseRainDrops) return false;
    }
    return true;
}

}  // namespace efEffect

namespace {

const D3DXVECTOR3 kPuffAxis(0.0f, 1.0f, 0.0f);

// The point is where the streak lands: it starts length back along the fall and arrives as its
// life of fallTime ends. With a tilt of 1.6 pi and a length of 30 it starts about 9.3 to the -x
// side and 28.5 up. On the way it stretches from no length and thins to a third of its width.
void SpawnCurseStreak(const D3DXVECTOR3& point, float s, const D3DXVECTOR3& fall, float length, double fallTime,
                      double delay)
{
    const float w = DrawBetween(0.04f, 0.06f) * s;
    const float l = DrawBetween(0.8f, 1.2f) * s;
    auto* streak = new CPrimitive(PrimitiveDesc(point - fall * length, D3DXVECTOR2(w, 0.0f), 0xC8000000u), 2,
                                  kOrientTurnTowards, -fall, fallTime);
    if (StartParticle(u"hit2", streak, delay) == nullptr) return;
    streak->FaceCamera = true;
    MoveTo(*streak, point);
    SizeTo(*streak, w / 3.0f, l);
    Envelope(*streak, 0.0f, 0.8f);
}

void SpawnCurseSplashes(const D3DXVECTOR3& point, float s, double delay)
{
    const float side = DrawBetween(0.02f, 0.03f) * s;
    for (int i = 0; i < 4; ++i) {
        const float elevation = kEffectTwoPi * DrawUnit();
        const float azimuth = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 v = DirectionFromAngles(elevation, azimuth);
        const float r = s * (0.12f - 0.096f * DrawUnit());
        const float w = side * DrawBetween(0.3f, 0.9f);
        // The draw gives 70 to 130, and shifting it into the top byte leaves the RGB black.
        const auto alpha = std::min(255u, static_cast<std::uint32_t>(DrawBetween(0.7f, 1.3f) * 100.0f));
        const double lifetime = 0.4 + 0.2 * Random01();
        auto* ball = new CBillboard(PrimitiveDesc(point + v * r, D3DXVECTOR2(w, w), alpha << 24), lifetime, 2);
        const float out = 1.0f + DrawUnit();
        const float up = 0.8f * s * (1.0f + DrawUnit());
        if (RegisterTexturedPrimitive(u"ball_03", ball) == nullptr) continue;
        ball->Elapsed = -delay;
        // Speeds and downward pull all scale with s, so a larger drop splashes along the same
        // shape of path in the same time.
        Fly(*ball, D3DXVECTOR3(out * r * v.x, r * v.y + up, out * r * v.z), D3DXVECTOR3(0.0f, -1.6f * s, 0.0f));
        Envelope(*ball, 0.0f, 0.7f);
    }
}

}  // namespace

// Returns the puff so that a caller can adjust it further, or null if it could not be registered.
CPrimitive* SpawnSpinningPuff(const D3DXVECTOR3& point, float size, std::uint32_t colour, std::int32_t renderType,
                              double delay)
{
    const float rotation = kEffectTwoPi * DrawUnit();
    const float rate = DrawBetween(0.5f, 1.0f);
    // The random sign makes neighbouring puffs turn in different directions.
    const float turn = (NextRandom() & 1u) != 0 ? rate : -rate;
    auto* puff = new CPrimitive(PrimitiveDesc(point, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation),
                                renderType, kOrientTurnTowards, kPuffAxis, 0.5);
    if (RegisterTexturedPrimitive(u"wind_00", puff) == nullptr) return nullptr;
    puff->Elapsed = -delay;
    SizeTo(*puff, 4.0f * size, 4.0f * size, EaseSqrt);
    puff->SetChannel(kChannelRotation, AnimDrift1, EaseLinear, {turn});
    Envelope(*puff, 0.2f, 0.6f);
    return puff;
}

void SpawnCurseDrop(const D3DXVECTOR3& point, float size, float tilt, float length, double fallTime, double delay)
{
    const D3DXVECTOR3 fall(std::cos(tilt), std::sin(tilt), 0.0f);
    SpawnCurseStreak(point, size, fall, length, fallTime, delay);
    // What follows must use this sum and not fallTime alone, or a delayed drop would splash before
    // its streak arrives. In the rain it is 0.75 s.
    const double landing = fallTime + delay;
    for (int i = 0; i < 6; ++i) SpawnSpinningPuff(point, DrawBetween(0.1f, 0.15f) * size, 0x32000000u, 2, landing);
    SpawnCurseSplashes(point, size, landing);
    struct curse_ring_t {
        std::uint32_t colour;
        float startSize, endSize, vExtent;
    };
    // Two ring shapes, each made once at alpha 0x32 and again, much fainter, at 0x06. For a size
    // of 10 they grow from 0.4 to 8 and from 0.5 to 4.
    for (const curse_ring_t& ring : {curse_ring_t{0x32000000u, 0.04f, 0.8f, 1.0f}, {0x32000000u, 0.05f, 0.4f, 2.0f},
                                     {0x06000000u, 0.04f, 0.8f, 1.0f}, {0x06000000u, 0.05f, 0.4f, 2.0f}})
        SpawnTubeRing(point, ring.colour, ring.startSize * size, ring.endSize * size, ring.vExtent, 2, 0.4, landing);
}
