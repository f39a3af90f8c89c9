// The random draws and particle set-up the spawners and effect classes share. Every draw comes
// from the global engine, so the order of calls belongs to an effect's behaviour.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/random.h"
#include "effects/framework/billboard.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/vertex_manager.h"

// One draw over [0, 1).
inline float DrawUnit() { return random_float_in_range({0.0f, 1.0f}); }
// One draw over [0, 0.99999994): never a whole turn.
inline float DrawBelowOne() { return random_float_in_range(UniformFloat01Range); }
// a + (b - a) u, one draw, the difference in single precision.
inline float DrawBetween(float a, float b) { return a + (b - a) * DrawUnit(); }

inline constexpr float kEffectTwoPi = 6.2831855f;
inline constexpr float kEffectPi = 3.1415927f;

// A float truncated to an unsigned word: negative values and NaN give 0, huge ones the largest.
constexpr std::uint32_t SaturatingWord(float value)
{
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

// A float truncated toward zero to an integer: NaN gives 0, values beyond the integers the
// nearest end.
constexpr std::int32_t SaturatingInt(float value)
{
    if (value != value) return 0;
    if (value >= 2147483648.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

// A time that can pace an effect: positive and finite.
inline bool UsableSeconds(double t) { return t > 0.0 && std::isfinite(t); }

// The colour with its alpha byte halved.
constexpr std::uint32_t HalveAlpha(std::uint32_t colour) { return (colour & 0x00FFFFFFu) | ((colour >> 1) & 0x7F000000u); }
constexpr std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha)
{
    return (alpha << 24) | (colour & 0x00FFFFFFu);
}

// Registers a particle and loads its texture; the particle starts after the delay and ignores
// depth. Null (the particle deleted) when it cannot be registered.
template <class Particle>
Particle* StartParticle(std::u16string_view texture, Particle* particle, double delay = 0.0)
{
    if (RegisterTexturedPrimitive(texture, particle) == nullptr) return nullptr;
    particle->Elapsed = -delay;
    particle->DepthTest = false;
    return particle;
}

// The channel set-ups the effect code uses most.
void SizeTo(CBillboard& particle, float width, float height, EaseFunction ease = EaseLinear);
void PivotTo(CBillboard& particle, float x, float y, EaseFunction ease = EaseLinear);
void MoveTo(CBillboard& particle, const D3DXVECTOR3& to, EaseFunction ease = EaseLinear);
void ColourTo(CBillboard& particle, std::uint32_t colour, EaseFunction ease = EaseLinear);
void Envelope(CBillboard& particle, float fadeIn, float fadeOut);
// Ten blinks over the life up to a random peak of 128..254 / 255 of the level (0..255), one
// draw of the global engine; the particle's own colour word carries alpha 0.
void FlickerAlpha(CBillboard& particle, std::uint32_t level);
// A streak flying from `from` to `to`, fading in and out, turned along its path to the camera.
void FlyStreak(CPrimitive& streak, const D3DXVECTOR3& from, const D3DXVECTOR3& to);
void Fly(CBillboard& particle, const D3DXVECTOR3& velocity, const D3DXVECTOR3& acceleration,
         EaseFunction ease = EaseLinear);
