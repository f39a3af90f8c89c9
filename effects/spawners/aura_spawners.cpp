/*
 * Spawns the particles of battle auras: rings, wind streaks, smoke puffs and homing glows. The
 * ring functions choose a look and pass it to AuraRing, which scatters points on a circle and
 * calls SpawnAuraParticle for each look. A single spawner builds its particle, registers it with a
 * texture, and sets up its motion, size and fading only if registration succeeded. Sizes,
 * directions and speeds come from random draws, so two calls with equal arguments differ.
 */
#include "effects/spawners/aura_spawners.h"

#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

// A colour with the render type it is drawn with; the two are chosen together.
struct aura_look_t {
    std::uint32_t colour;
    std::int32_t renderType;
};

// Packed as alpha, red, green, blue. Entry 0 is fully clear, and entry 5 is black with alpha 100.
constexpr std::uint32_t kPulseColours[] = {0x00000000u, 0xB43232C8u, 0x64C86432u, 0x78643296u,
                                           0x6432C832u, 0x64000000u, 0x64969632u, 0x78C85032u};

// An index outside 0 to 7 falls back to entry 0. Only the black of entry 5 gets render type 2:
// index 5 gives {0x64000000, 2}, while index 9 gives {0, 5}.
aura_look_t PulseLook(std::int32_t index)
{
    const std::uint32_t colour = kPulseColours[index >= 0 && index <= 7 ? index : 0];
    return {colour, colour == 0x64000000u ? 2 : 5};
}

// Elements 2 and 7 share one look, 12 is black with render type 2, and a number not listed, 0
// included, becomes white with alpha 50.
aura_look_t ElementLook(std::int32_t element)
{
    switch (element) {
    case 1: return {0x3CC85032u, 5};
    case 2:
    case 7: return {0x503232C8u, 5};
    case 3: return {0x3232C832u, 5};
    case 4: return {0x32969632u, 5};
    case 5: return {0x46643296u, 5};
    case 6: return {0x3CC86432u, 5};
    case 12: return {0x3C000000u, 2};
    default: return {0x32FFFFFFu, 5};
    }
}

// Ten points on the circle; each gets the given looks, one particle per look, in order.
void AuraRing(const D3DXVECTOR3& centre, float radius, float size, float lift, std::initializer_list<aura_look_t> looks,
              std::initializer_list<std::uint32_t> endColours)
{
    for (int i = 0; i < 10; ++i) {
        // Each angle is drawn independently, so the ten points are not evenly spaced and may bunch
        // together.
        const float theta = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 at(centre.x + radius * std::cos(theta), centre.y + lift, centre.z + radius * std::sin(theta));
        // Starts again at every point and advances with the looks, without a bounds check: a
        // caller must pass at least as many end colours as looks.
        auto end = endColours.begin();
        for (const aura_look_t& look : looks) SpawnAuraParticle(at, size, look.colour, *end++, look.renderType, 1.0);
    }
}

// The outward push the aura and flame particles share: direction, speed and braking.
struct push_t {
    D3DXVECTOR3 v;
    float k;
};

// A random horizontal push of up to five sizes. The factor k lies between -1.3 and -1.6; callers
// multiply it by v to get an acceleration against the motion, which slows the particle.
push_t DrawPush(float size)
{
    const float theta = kEffectTwoPi * DrawUnit();
    const float speed = 5.0f * DrawUnit();
    const D3DXVECTOR3 v(speed * std::cos(theta) * size, 0.0f, speed * std::sin(theta) * size);
    return {v, DrawBetween(-1.3f, -1.6f)};
}

// Shared end of the homing spawners. They pass a particle whose own alpha is zero, and the alpha
// channel brings it up to that of the full colour: 0xC8 gives 200 / 255, about 0.78. Returning the
// particle's own type lets SpawnHomingCross go on using its CBBAfter.
template <class Particle>
Particle* Homing(Particle* particle, std::u16string_view texture, const D3DXVECTOR3& target, std::uint32_t colour,
                 EaseFunction blink)
{
    if (RegisterTexturedPrimitive(texture, particle) == nullptr) return nullptr;
    MoveTo(*particle, target, EaseSqrt);
    particle->SetChannel(kChannelAlpha, AnimLerp1, blink, {static_cast<float>(colour >> 24) / 255.0f});
    return particle;
}

}  // namespace

CBillboard* SpawnAuraParticle(const D3DXVECTOR3& p, float size, std::uint32_t startColour, std::uint32_t endColour,
                              std::int32_t renderType, double lifetime)
{
    const float s = DrawBetween(0.8f, 1.0f) * size;
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(p, D3DXVECTOR2(s, s), startColour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* particle = new CBillboard(desc, lifetime, renderType);
    if (RegisterTexturedPrimitive(u"ball_02", particle) == nullptr) return nullptr;
    const push_t push = DrawPush(size);
    const auto l = static_cast<float>(lifetime);
    const float rise = DrawBetween(7.5f, 12.0f) * size;
    // Speeds are divided by the lifetime and accelerations by its square, so a longer life slows
    // the flight but keeps its shape: doubling it halves the speeds and quarters the
    // accelerations.
    Fly(*particle, {push.v.x / l, size / l, push.v.z / l},
        {push.k * push.v.x / (l * l), rise / (l * l), push.k * push.v.z / (l * l)});
    // Grows from the randomly drawn s, not from size, so particles keep their differences as they
    // swell.
    SizeTo(*particle, 1.6f * s, 1.6f * s);
    ColourTo(*particle, endColour);
    Envelope(*particle, 0.2f, 0.6f);
    return particle;
}

void SpawnRedAuraRing(const D3DXVECTOR3& centre, float radius, float size)
{
    AuraRing(centre, radius, size, 0.0f, {{0x3CC85032u, 5}}, {0u});
}

void SpawnDustRing(const D3DXVECTOR3& centre, float radius, float size)
{
    // Two particles at each point: first a type 2 one with alpha 100 that turns to black with
    // alpha 50, then a fainter type 5 one that fades to nothing. The lift of 0.6 does not scale
    // with size.
    AuraRing(centre, radius, size, 0.6f, {{0x646464C8u, 2}, {0x1E6464C8u, 5}}, {0x32000000u, 0u});
}

void SpawnWateryAuraRing(const D3DXVECTOR3& centre, float radius, float size)
{
    AuraRing(centre, radius, size, 0.0f, {{0x506464C8u, 5}}, {0u});
}

void SpawnBlueDustRing(const D3DXVECTOR3& centre, float radius, float size)
{
    AuraRing(centre, radius, size, 0.6f, {{0x643232C8u, 2}, {0x1E3232C8u, 5}}, {0x32000000u, 0u});
}

void SpawnAuraMotes(const D3DXVECTOR3& centre, float radius, float size)
{
    // The end colour has alpha 0 but white channels, so the motes grow paler as they vanish; an
    // end colour of 0 would darken them.
    AuraRing(centre, radius, size, 0.0f, {{0x500000FFu, 5}}, {0x00FFFFFFu});
}

void SpawnPulseAuraRing(const D3DXVECTOR3& centre, std::int32_t colourIndex, float radius, float size)
{
    AuraRing(centre, radius, size, 0.0f, {PulseLook(colourIndex)}, {0u});
}

void SpawnElementAuraRing(const D3DXVECTOR3& centre, std::int32_t element, float radius, float size)
{
    AuraRing(centre, radius, size, 0.0f, {ElementLook(element)}, {0u});
}

CPrimitive* SpawnWindStreak(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float startSize,
                            float endSize, std::int32_t renderType)
{
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(p, D3DXVECTOR2(startSize, startSize), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* streak = new CPrimitive(desc, renderType, kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"wind_00", streak) == nullptr) return nullptr;
    SizeTo(*streak, endSize, endSize, EaseSqrt);
    // The lowest random bit picks the spin direction, and the draw after it sets the amount, 0.5
    // to 1.0.
    const float sign = (NextRandom() & 1u) != 0 ? 1.0f : -1.0f;
    streak->SetChannel(kChannelRotation, AnimDrift1, EaseLinear, {sign * DrawBetween(0.5f, 1.0f)});
    Envelope(*streak, 0.2f, 0.6f);
    streak->DepthTest = true;
    return streak;
}

CBillboard* SpawnFlameSmoke(const D3DXVECTOR3& p, std::uint32_t colour, float size, float rise, double lifetime)
{
    const float s = DrawBetween(0.4f, 0.6f) * size;
    auto* puff = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(s, s), colour), lifetime, 5);
    if (RegisterTexturedPrimitive(u"smoke_00", puff) == nullptr) return nullptr;
    const push_t push = DrawPush(size);
    const float lift = DrawBetween(2.0f, 2.5f) * size;
    const float a = kEffectTwoPi * DrawUnit();
    const float b = kEffectTwoPi * DrawUnit();
    // Adds a random drift to the push. Only x and z of it are used below; the upward speed comes
    // from rise alone.
    const D3DXVECTOR3 d = DirectionFromAngles(a, b);
    const auto l = static_cast<float>(lifetime);
    Fly(*puff, {(d.x * size + push.v.x) / l, 0.8f * rise / l, (d.z * size + push.v.z) / l},
        {push.k * push.v.x / (l * l), lift / (l * l), push.k * push.v.z / (l * l)});
    SizeTo(*puff, 2.4f * s, 2.4f * s);
    Envelope(*puff, 0.2f, 0.6f);
    return puff;
}

CBillboard* SpawnHomingBall(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour, double lifetime,
                            float size)
{
    // The mask removes the alpha, so the ball starts invisible and Homing controls how it shows.
    auto* ball = new CBillboard(PrimitiveDesc(start, D3DXVECTOR2(size, size), colour & 0x00FFFFFFu), lifetime, 5);
    return Homing(ball, u"ball_02", target, colour, EaseRandomBlink);
}

CBillboard* SpawnHomingCross(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour,
                             double lifetime, float size)
{
    auto* cross = new CBBAfter(PrimitiveDesc(start, D3DXVECTOR2(size, size), colour & 0x00FFFFFFu), lifetime, 5);
    cross->AfterimageInterval = 0.10000000149011612;
    // An afterimage lives as long as the cross itself, so one left late in the flight can outlast
    // it.
    cross->AfterimageLifetime = lifetime;
    CBBAfter* flying = Homing(cross, u"cross_00", target, colour, EaseRapidPulse);
    // Homing returns null when registration fails, so the flag is set only on a registered cross.
    if (flying != nullptr) flying->DepthTest = false;
    return flying;
}
