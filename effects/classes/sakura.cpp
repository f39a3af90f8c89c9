/*
 * Scatters flat textured petals from a point at a fixed rate until a total is reached, then ends
 * while the petals play out their own motion. Update turns the time passed into ticks and calls
 * SpawnPetal for each petal due; SpawnPetal draws random values, registers a primitive and sets
 * its motion channels, after which the effect keeps no hold on it. The maple functions layer such
 * bursts with hit flashes.
 */
#include "effects/classes/sakura.h"

#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

// Together a thousand petals a second: a total of 30 is out after three ticks, 0.03 s.
constexpr std::int32_t kPetalsPerTick = 10;
constexpr double kPetalTick = 0.01;

// Out and mostly level, always upward.
D3DXVECTOR3 PetalDirection()
{
    const float u = kEffectTwoPi * DrawBelowOne();
    const float elevation = kEffectTwoPi * DrawUnit();
    DrawUnit();  // the azimuth of the same random direction, which the height does not use
    // The level part has length 0.7 whatever the angle, so the vector cannot be zero when it is
    // normalised. With the height at its largest, 1, the petal leaves at about 55 degrees; at
    // height 0 it leaves level.
    D3DXVECTOR3 d(0.7f * std::cos(u), std::fabs(std::sin(elevation)), 0.7f * std::sin(u));
    D3DXVec3Normalize(&d, &d);
    return d;
}

}  // namespace

CSakura::CSakura(std::u16string_view texture, const D3DXVECTOR3& position, float petalSize, std::uint32_t colour,
                 float spread, std::int32_t total, float floorHeight, std::int32_t renderType, bool flutter,
                 double baseLifetime, double delay)
    : CEffect(-delay),
      texture_(texture),
      baseLifetime_(baseLifetime),
      position_(position),
      petalSize_(petalSize),
      colour_(colour),
      spread_(spread),
      total_(total),
      floorHeight_(floorHeight),
      renderType_(renderType),
      flutter_(flutter)
{
}

void CSakura::SpawnPetal()
{
    const double lifetime = baseLifetime_ * UniformReal({0.9, 1.1});
    const D3DXVECTOR3 d = PetalDirection();
    const D3DXVECTOR3 s = position_ + d;
    const float f = petalSize_ * DrawBetween(0.75f, 1.25f);
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(s, D3DXVECTOR2(f, f), colour_, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* petal = new CPrimitive(desc, renderType_, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    const bool registered = RegisterTexturedPrimitive(texture_, petal) != nullptr;
    const float k = spread_ * DrawBetween(0.6f, 0.9f);
    const std::int32_t seed = RandomInt({0, 2147483647}) % 100;
    const float r5 = DrawUnit();
    const float r6 = DrawUnit();
    // The draws above come before this exit, so a petal that fails to register uses up as many
    // random numbers as one that succeeds.
    if (!registered) return;
    // The first target lies at 70 % of the level distance, 0.91 being 0.7 of 1.3, and the second
    // is on the floor. With a spread of 2.4 and a draw of 0.75, k is 1.8, so the level factors are
    // 1.638 and 2.34.
    MotionChannel& move = petal->SetChannel(kChannelPosition, flutter_ ? AnimRushSettle3 : AnimRushSettle3B, nullptr,
                                            {s.x + 0.91f * k * d.x, s.y + 0.7f * k * d.y, s.z + 0.91f * k * d.z},
                                            {s.x + 1.3f * k * d.x, floorHeight_, s.z + 1.3f * k * d.z});
    move.ease.seed = seed;
    petal->SetChannel(kChannelSize, flutter_ ? AnimRushSettle2 : AnimRushSettle2B, nullptr, {0.0f, f},
                      {(0.6f * r5 - 0.3f) * kEffectPi, (16.0f * r6 - 8.0f) * kEffectPi});
    Envelope(*petal, 0.0f, 0.9f);
}

bool CSakura::Update(double dt)
{
    // Tested before any spawning so that a total of zero or less ends at once; the test inside the
    // loop stops a long frame from overshooting the total.
    if (spawned_ >= total_) return false;
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, kPetalTick);
    for (std::uint64_t i = 0; i < ticks * kPetalsPerTick; ++i) {
        SpawnPetal();
        if (++spawned_ >= total_) return false;
    }
    return true;
}

}  // namespace efEffect

efEffect::CSakura* NewSakura(std::u16string_view texture, const D3DXVECTOR3& position, float petalSize,
                             std::uint32_t colour, float spread, std::int32_t total, float floorHeight,
                             std::int32_t renderType, double baseLifetime, double delay)
{
    return new efEffect::CSakura(texture, position, petalSize, colour, spread, total, floorHeight, renderType, false,
                                 baseLifetime, delay);
}

void SpawnMapleBurst(const D3DXVECTOR3& p, float size)
{
    const float s = 0.7f * size;
    SpawnHitBurst(p, 0xC8C83232u, 0.15f, 1.4f * s, 0.6, 0.0);
    SpawnShine(p, 0xC86432u, 1.5f * s, 0x00C83232u, 0.2, 0.0);
    SpawnShine(p, 0xC86432u, 2.0f * s, 0x00C83232u, 0.2, 0.0);
    SpawnRingFlash(p, 0xF0C85032u, s, 1, 1.0f, 0.0);
    SpawnMapleShower(p, size, 0.0);
}

void SpawnMapleShower(const D3DXVECTOR3& p, float size, double delay)
{
    const struct {
        std::uint32_t colour;
        std::int32_t renderType;
    } leaves[] = {{0xC8FFFFFFu, 3}, {0xC8FFFFFFu, 5}, {0xFFC83232u, 3}, {0xFFC83232u, 5}};
    // Four bursts of 30 make 120 leaves, settling one size below the point.
    for (const auto& leaf : leaves)
        new efEffect::CSakura(u"maple", p, 0.08f * size, leaf.colour, 2.4f * size, 30, p.y - size, leaf.renderType, false,
                              1.5, delay);
}
