/*
 * Rains streaks down through a point, with sounds, to show a lowered stat. CDowner spawns the
 * streaks on a fixed tick until its count is full, and each then runs on its own. The free
 * functions start one in a given colour, and SpawnStatDownCrosses also places delayed crosses.
 */
#include "effects/classes/downer.h"

#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

// At one streak per 0.015 s, the task lasts about 0.9 s.
constexpr std::int32_t kDownerStreaks = 60;
constexpr float kCrossTurn = 0.7853982f;

}  // namespace

namespace efEffect {

CDowner::CDowner(const D3DXVECTOR3& position, float heightUnit, float radius, std::uint32_t colour)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      HeightUnit(heightUnit),
      Radius(radius),
      Colour(colour)
{
    PlaySE(u"ef064", 100, 0.0);
    PlaySE(u"ef098", 100, 0.0);
}

void CDowner::SpawnStreak() const
{
    const float k = (0.4f + 0.4f * DrawUnit()) * Radius;
    const float m = 0.3f + 0.7f * DrawUnit();
    const float theta = kEffectTwoPi * DrawUnit();
    const float c = std::cos(theta), s = std::sin(theta);
    // A streak starts 3 to 3.5 height units above the point and ends 1 to 1.5 below it, drawn in
    // to 0.75 of its starting radius. With a unit of 3 that is from 9 to 10.5 above down to 3 to
    // 4.5 below.
    const D3DXVECTOR3 from(Position.x + m * Radius * c, Position.y + (3.0f + 0.5f * DrawUnit()) * HeightUnit,
                           Position.z + m * Radius * s);
    const D3DXVECTOR3 to(Position.x + 0.75f * m * Radius * c, Position.y - (1.0f + 0.5f * DrawUnit()) * HeightUnit,
                         Position.z + 0.75f * m * Radius * s);
    D3DXVECTOR3 fall;
    const D3DXVECTOR3 path = to - from;
    // The direction orients the streak along its path. The path spans at least four height units,
    // so a nonzero unit leaves a length to normalise.
    D3DXVec3Normalize(&fall, &path);
    auto* streak = new CPrimitive(PrimitiveDesc(from, D3DXVECTOR2(0.4f * k, 2.0f * k), Colour), 2, kOrientTurnTowards,
                                  fall, 0.8);
    if (RegisterTexturedPrimitive(u"ball_02", streak) == nullptr) return;
    MoveTo(*streak, to);
    Envelope(*streak, 0.2f, 0.8f);
}

bool CDowner::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.015); n > 0; --n) {
        SpawnStreak();
        // The return inside the loop stops a long frame from passing the limit.
        if (++StreakCount >= kDownerStreaks) return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnStatDown(const D3DXVECTOR3& position, float scale)
{
    // The radius is scale + 1, so a scale of 0 still gives a radius of 1; the height does not
    // change with the scale.
    new efEffect::CDowner(position, 3.0f, scale + 1.0f, 0xC8C83232u);
}

void SpawnStatDownOrange(const D3DXVECTOR3& position, float scale)
{
    new efEffect::CDowner(position, 3.0f, scale + 1.0f, 0xC8C86432u);
}

void SpawnStatDownCrosses(const D3DXVECTOR3& p, float scale)
{
    for (int i = 0; i < 40; ++i) {
        const float f = static_cast<float>(i) / 40.0f;
        const float theta = kEffectTwoPi * DrawUnit();
        const float d = 1.3f * scale * std::sqrt(DrawUnit());
        const float lift = 3.2f + 0.8f * DrawUnit();
        // Later crosses sit lower, so the group sinks as it appears: at scale 1 the first lies
        // 2.56 to 4.8 above the point, and number 20, starting at 0.4 s, 1.44 to 3.4.
        const float y = (0.4f * DrawUnit() - 0.2f + 1.0f - 0.7f * f) * lift * scale;
        const float w = (0.15f + 0.15f * DrawUnit()) * scale;
        const D3DXVECTOR3 at(p.x + d * std::cos(theta), p.y + y, p.z + d * std::sin(theta));
        const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), 0xB46464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, kCrossTurn);
        if (CBillboard* cross = StartParticle(u"cross_01", new CBillboard(desc, 0.3, 5), 0.02 * i))
            Envelope(*cross, 0.4f, 0.6f);
    }
    new efEffect::CDowner(p, 3.0f, scale + 1.0f, 0xC86464C8u);
}
