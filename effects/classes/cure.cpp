/*
 * Emits pairs of sparkles on a fixed tick until a fixed end time. Update turns crossed ticks into
 * SpawnPair calls, and SpawnPair asks DrawPoint for a separate place for each sparkle. Spread
 * decides both the shape of the cloud and the number of pairs. The rain function reuses the same
 * class and times everything by giving objects a negative Elapsed.
 */
#include "effects/classes/cure.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

constexpr double kCureTick = 0.4 / 17.0;
// The end is 17.5 ticks in, half a tick clear of its neighbours, which leaves room for 17 ticks.
constexpr double kCureEnd = 7.0 / 17.0;
constexpr float kThreeTurns = 18.849556f;
const D3DXVECTOR3 kCureUp(0.0f, 1.0f, 0.0f);

}  // namespace

namespace efEffect {

// The test for Coloured masks out the alpha, so 0x78000000 still counts as black.
CCureBadStatus::CCureBadStatus(const D3DXVECTOR3& position, float size, std::uint32_t colour, float spread)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      QuarterSize(size / 4.0f),
      Spread(spread),
      Colour(colour),
      Coloured((colour & 0x00FFFFFFu) != 0)
{
    Resources.Texture(u"ball_03");
    Resources.Texture(u"cross_00");
    PlaySE(u"ef109", 100, 0.0);
}

// Spread is a radius in world units, not a multiple of the size, and exactly 1 still gives the
// ball. The square root on the disc's radius spreads points evenly instead of crowding the middle.
// For a size of 4 the disc's points lie 2.8 to 6.8 above the position, the ball's from 1.2 below
// it to 6.8 above.
D3DXVECTOR3 CCureBadStatus::DrawPoint() const
{
    const float h = 4.0f * QuarterSize;
    D3DXVECTOR3 point;
    if (Spread > 1.0f) {
        const float theta = kEffectTwoPi * DrawUnit();
        const float rho = std::sqrt(DrawUnit()) * Spread;
        const float up = DrawUnit();
        point = Position + D3DXVECTOR3(rho * std::cos(theta), up * std::sqrt(DrawUnit()) * h, rho * std::sin(theta));
    } else {
        const float pitch = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 d = DirectionFromAngles(pitch, kEffectTwoPi * DrawUnit());
        point = Position + d * (std::sqrt(DrawUnit()) * h);
    }
    return point + D3DXVECTOR3(0.0f, 0.7f * h, 0.0f);
}

void CCureBadStatus::SpawnPair() const
{
    const double lifetime = (0.4 + 0.2 * Random01()) / 1.7;
    const float z = (0.5f + 0.2f * DrawUnit()) * QuarterSize;
    for (int k = 0; k < 2; ++k) {
        const D3DXVECTOR3 at = DrawPoint();
        const float w = k == 0 ? 2.0f * z : 0.5f * z;
        auto* sparkle = new CBBAfter(PrimitiveDesc(at, D3DXVECTOR2(w, w), Colour), lifetime, Coloured ? 5 : 2);
        // Sparkles live about 0.24 to 0.35 s, which is four to six of these intervals.
        sparkle->AfterimageInterval = 1.0 / 17.0;
        sparkle->AfterimageLifetime = lifetime;
        const float rise = (4.0f + 2.0f * DrawUnit()) * QuarterSize;
        if (StartParticle(k == 0 ? u"cross_00" : u"ball_03", sparkle) == nullptr) continue;
        MoveTo(*sparkle, at + D3DXVECTOR3(0.0f, rise, 0.0f), EaseSquare);
        sparkle->SetChannel(kChannelRotation, AnimLerp1, EaseSquare, {kThreeTurns});
        Envelope(*sparkle, 0.2f, 0.7f);
    }
}

bool CCureBadStatus::Update(double dt)
{
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, kCureTick);
    for (std::uint64_t n = Spread > 1.0f ? 3 * ticks : ticks; n > 0; --n) SpawnPair();
    // A negative Elapsed is also below the end, so a delayed cure stays alive while it waits.
    return Elapsed < kCureEnd;
}

}  // namespace efEffect

void SpawnCureShine(const D3DXVECTOR3& position, float size)
{
    new efEffect::CCureBadStatus(position, size, 0x78FFFFFFu, 1.0f);
}

// Drops start 0.01 s apart and fall for 0.7 s, so the first lands at 0.7 s and the last at 1.29 s.
void SpawnCureRain(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 60; ++i) {
        const float theta = kEffectTwoPi * DrawUnit();
        // The square root spreads the drops evenly over the disc.
        const float d = size * std::sqrt(DrawUnit());
        const D3DXVECTOR3 ground(p.x + d * std::cos(theta), p.y, p.z + d * std::sin(theta));
        const float rise = (1.2f + 0.3f * DrawUnit()) * size;
        const float z = (0.02f + 0.02f * DrawUnit()) * size;
        auto* drop = new CPrimitive(PrimitiveDesc(ground + D3DXVECTOR3(0.0f, rise, 0.0f), D3DXVECTOR2(z, 2.0f * z), 0x786464C8u),
                                    5, kOrientTurnTowards, kCureUp, 0.7);
        if (RegisterTexturedPrimitive(u"ball_02", drop) == nullptr) continue;
        MoveTo(*drop, ground, EaseSquare);
        SizeTo(*drop, 3.0f * z, 12.0f * z);
        ColourTo(*drop, 0xC86464C8u);
        Envelope(*drop, 0.1f, 0.7f);
        drop->Elapsed = -0.01 * i;
    }
    // The full size becomes the spread, and a quarter of it, at least 1, the sparkle size. A rain
    // of size 8 gives a cure of size 2 over a radius of 8. The constructor calls PlaySE at once,
    // so the 0.6 s delay set below does not hold back the sound.
    auto* cure = new efEffect::CCureBadStatus(p, std::max(1.0f, size / 4.0f), 0x78FFFFFFu, size);
    cure->Elapsed = -0.6;
}
