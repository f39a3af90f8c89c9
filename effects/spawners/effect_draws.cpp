/*
 * Wraps the framework's channel calls so that effect code names a target instead of an animation
 * function and its parameter lists. A channel starts from the value the particle was built with,
 * so the caller sets that first. MoveTo and Fly drive the same position channel, so a particle
 * uses one or the other.
 */
#include "effects/spawners/effect_draws.h"

void SizeTo(CBillboard& particle, float width, float height, EaseFunction ease)
{
    particle.SetChannel(kChannelSize, AnimLerp2, ease, {width, height});
}

void PivotTo(CBillboard& particle, float x, float y, EaseFunction ease)
{
    particle.SetChannel(kChannelPivot, AnimLerp2, ease, {x, y});
}

void MoveTo(CBillboard& particle, const D3DXVECTOR3& to, EaseFunction ease)
{
    particle.SetChannel(kChannelPosition, AnimLerp3, ease, {to.x, to.y, to.z});
}

void ColourTo(CBillboard& particle, std::uint32_t colour, EaseFunction ease)
{
    std::array<float, 4> rgba{};
    ColorToFloats(colour, rgba.data());
    particle.SetChannel(kChannelColor, AnimLerp4, ease, rgba);
}

void Envelope(CBillboard& particle, float fadeIn, float fadeOut)
{
    particle.SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {fadeIn}, {fadeOut});
}

void FlickerAlpha(CBillboard& particle, std::uint32_t level)
{
    // At a level of 200 the peak lies between 100 and 199. Levels above 255 could push it past
    // full alpha.
    const std::uint32_t peak = ((NextRandom() % 127) + 128) * level / 255;
    particle.SetChannel(kChannelAlpha, AnimLerp1, EaseRapidPulse, {static_cast<float>(peak) / 255.0f});
}

void FlyStreak(CPrimitive& streak, const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    MoveTo(streak, to);
    Envelope(streak, 0.2f, 0.8f);
    // The start point gives only the direction, so it should match the particle's own position and
    // differ from the end.
    const D3DXVECTOR3 path = to - from;
    D3DXVec3Normalize(&streak.Orientation, &path);
    // Replaces whatever orientation mode the streak was constructed with.
    streak.OrientMode = kOrientTurnTowards;
    streak.FaceCamera = true;
}

void Fly(CBillboard& particle, const D3DXVECTOR3& velocity, const D3DXVECTOR3& acceleration, EaseFunction ease)
{
    particle.SetChannel(kChannelPosition, AnimBallistic3, ease, {velocity.x, velocity.y, velocity.z},
                        {acceleration.x, acceleration.y, acceleration.z});
}
