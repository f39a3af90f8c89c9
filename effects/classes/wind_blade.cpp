/*
 * Fires a wind blade along a horizontal direction. SpawnShingaryusen starts the arrow, sparks,
 * thrust and sounds together with a task that adds balls and streaks in fixed 0.01 s steps. The
 * steps are counted from the clock, so their number does not depend on the frame rate, and both
 * kinds of particle are placed along the same line of five times Size.
 */
#include "effects/classes/wind_blade.h"

#include <cmath>

#include "effects/classes/arrow.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/thrust.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr std::int32_t kBalls = 36;
constexpr double kStep = 0.01;

}  // namespace

CShingaryusen::CShingaryusen(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Origin(origin)
{
    D3DXVec3Normalize(&Direction, &direction);
}

// Balls take 36 steps, about 0.36 s, while streaks stop at 0.15 s, so the task ends once both are
// finished. Streak positions are worked out from the frame's start: with before at 0.05, step i =
// 1 gives 0.06 / 0.15 = 0.4 of the way.
bool CShingaryusen::Update(double dt)
{
    const double before = Elapsed - dt;
    const std::uint64_t steps = CrossedTicks(Elapsed, dt, kStep);
    for (std::uint64_t i = 0; i < steps && Emitted < kBalls; ++i) {
        EmitBall();
        ++Emitted;
    }
    if (before < Duration) {
        for (std::uint64_t i = 0; i < steps; ++i) {
            const auto along = static_cast<float>((before + kStep * static_cast<double>(i)) / Duration);
            // The fraction only grows with i, so the first step past the end finishes the loop.
            if (!(along < 1.0f)) break;
            LayStreak(along);
        }
    }
    return !(Emitted >= kBalls && before >= Duration);
}

void CShingaryusen::EmitBall() const
{
    auto* ball = new CBillboard(PrimitiveDesc(Origin, D3DXVECTOR2(Size, Size), 0x646464C8u), Duration, 5);
    if (StartParticle(u"ball_02", ball) == nullptr) return;
    MoveTo(*ball, Origin + Direction * (5.0f * Size));
    Envelope(*ball, 0.1f, 0.7f);
}

void CShingaryusen::LayStreak(float along) const
{
    const D3DXVECTOR3 at = Origin + Direction * (along * 5.0f * Size);
    const float a = kEffectTwoPi * DrawUnit();
    auto* streak = new CPrimitive(PrimitiveDesc(at, D3DXVECTOR2(0.0f, 0.0f), 0x5087CDEBu, {0.0f, 0.0f, 1.0f, 1.0f}, a),
                                  5, kOrientTurnTowards, Direction, 0.8);
    if (StartParticle(u"wind_00", streak) == nullptr) return;
    streak->DepthTest = true;
    // Before the random factor, the width falls from 24 at the origin to 7.2 at the far end for a
    // Size of 6.
    const float w = DrawBetween(0.8f, 1.2f) * ((1.0f - along) * 0.7f + 0.3f) * 4.0f * Size;
    SizeTo(*streak, w, w, EaseSqrt);
    streak->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {a + DrawBetween(-0.8f, 0.8f)});
    Envelope(*streak, 0.1f, 0.2f);
}

}  // namespace efEffect

void SpawnShingaryusen(const D3DXVECTOR3& position, float angle)
{
    const D3DXVECTOR3 direction(std::sin(angle), 0.0f, std::cos(angle));
    SpawnArrowShot2(position, position + direction * 24.0f, 3.0f, true, 0.15);
    new efEffect::CShingaryusen(position, direction);
    efCatalogue::SpawnSparkBurst(position, 0, 9.0f);
    new efEffect::CHitThrust2(position, direction, true, 7.5f);
    for (const char16_t* name : {u"ef044", u"ef048", u"ef082", u"ef703", u"ef704", u"ef931", u"ef933"})
        PlaySE(name, 100, 0.0);
}
