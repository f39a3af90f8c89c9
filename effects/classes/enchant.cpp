/*
 * Makes the rising streaks of an enchantment, a star flash and an element gather. CEffectEnchant
 * is only a clock: on each tick it calls SpawnEnchantStreak, which sets up one independent streak
 * that its emitter no longer follows. Colours without red, green and blue are filled in from a
 * palette whose position is a single variable shared by every caller, so emitters running together
 * take turns through the cycle. The star flash builds its pieces from small records, and the
 * gather combines rings with CConcentrate emitters.
 */
#include "effects/classes/enchant.h"

#include <array>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

constexpr double kStreakTick = 0.05;

// Red, orange, olive, green, sky blue, blue, purple.
constexpr std::array<std::uint32_t, 7> kEnchantPalette = {0xC83232u, 0xC86432u, 0x969632u, 0x32C832u,
                                                           0x5FBEFFu, 0x3232C8u, 0x643296u};
// Lives for the whole program and is never reset, so the first colour of a new enchantment depends
// on what was spawned before.
std::uint32_t enchantColourIndex = 0;

// A colour without colour bits takes the next colour of the cycle and keeps its alpha.
std::uint32_t EnchantColour(std::uint32_t colour)
{
    // Black counts as no colour, so it cannot be asked for. 0x64000000 becomes 0x64C83232 at index
    // 0, and the next such call gives 0x64C86432.
    if ((colour & 0x00FFFFFFu) != 0) return colour;
    const std::uint32_t rgb = kEnchantPalette[enchantColourIndex];
    enchantColourIndex = (enchantColourIndex + 1) % kEnchantPalette.size();
    return (colour & 0xFF000000u) | rgb;
}

// One piece of the star flash; fadeIn is a share of the lifetime, while lifetime and delay are in
// seconds.
struct star_piece_t {
    const char16_t* texture;
    double lifetime;
    float startSize[2];
    float endSize[2];
    float rotation;
    float fadeIn;
    double delay;
};

// One billboard of a star flash, swelling from its start size to its end size.
void SpawnStarPiece(const D3DXVECTOR3& p, std::uint32_t colour, const star_piece_t& piece)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(piece.startSize[0], piece.startSize[1]), colour, {0.0f, 0.0f, 1.0f, 1.0f},
                             piece.rotation);
    CBillboard* star = StartParticle(piece.texture, new CBillboard(desc, piece.lifetime, 5), piece.delay);
    if (star == nullptr) return;
    // This ease falls back to 0 at the end, so a piece reaches its end size at 15% of its life,
    // holds it to 60%, then shrinks to its start size again.
    SizeTo(*star, piece.endSize[0], piece.endSize[1], EaseSwellHoldFade);
    Envelope(*star, piece.fadeIn, 0.6f);
}

std::uint32_t GatherColour(std::int32_t element)
{
    // The alpha differs between elements as well as the hue, and the white used for other values
    // is the strongest at 0xC8.
    switch (element) {
    case 1: return 0x64C85050u;
    case 2: return 0x646464C8u;
    case 3: return 0x5064FA14u;
    case 4: return 0x64969632u;
    case 5: return 0x78643296u;
    case 6: return 0x64C86432u;
    default: return 0xC8FFFFFFu;
    }
}

}  // namespace

namespace efEffect {

CEffectEnchant::CEffectEnchant(const D3DXVECTOR3& position, std::uint32_t colour, float size)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterNone), position_(position), size_(size), colour_(colour)
{
}

bool CEffectEnchant::Update(double dt)
{
    // A long frame makes up the ticks it covered. The stored colour is passed on unchanged, so a
    // colourless one picks a new palette entry for every streak. The size serves as both ring
    // radius and streak size.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kStreakTick); n > 0; --n)
        SpawnEnchantStreak(position_, colour_, size_, size_);
    return true;
}

}  // namespace efEffect

void SpawnEnchantStreak(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float size)
{
    const float w = (0.4f + 0.4f * DrawUnit()) * size;
    const float k = 0.5f + 0.3f * DrawUnit();
    const float a = DrawBelowOne() * kEffectTwoPi;
    const D3DXVECTOR3 s(p.x + k * radius * std::cos(a), p.y + 0.5f * DrawUnit() * radius, p.z + k * radius * std::sin(a));
    // The palette step happens here, before registration, so a streak that cannot be registered
    // still uses up a colour.
    const PrimitiveDesc desc(s, D3DXVECTOR2(0.8f * w, 2.0f * w), EnchantColour(colour));
    auto* streak = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.4);
    if (RegisterTexturedPrimitive(u"ball_02", streak) == nullptr) return;
    const D3DXVECTOR3 e(p.x + 1.25f * k * radius * std::cos(a), p.y + (1.0f + 0.5f * DrawUnit()) * radius,
                        p.z + 1.25f * k * radius * std::sin(a));
    // The flight goes 1.8 times the way from s to e. With radius 1, k 0.8, a start height of 0 and
    // an end height of 1, it runs from 0.8 out to 1.16 out and 1.8 up. Both points use the same
    // angle, so the streak leans outward without circling.
    const D3DXVECTOR3 target = e + (e - s) * 0.8f;
    MoveTo(*streak, target);
    Envelope(*streak, 0.3f, 0.7f);
    // The streak stands along its flight.
    const D3DXVECTOR3 path = target - s;
    D3DXVec3Normalize(&streak->Orientation, &path);
    streak->OrientMode = kOrientTurnTowards;
    streak->FaceCamera = true;
}

float EaseSwellHoldFade(double t)
{
    // The parts meet at 1 on both joins, so the size does not jump; at 0.8 the value is 0.5. The
    // input is a share of life from 0 to 1, and past 1 the result turns negative.
    if (t < 0.15) return static_cast<float>(std::sqrt(t / 0.15));
    if (t < 0.6) return 1.0f;
    return static_cast<float>(1.0 - (t - 0.6) / 0.4);
}

void SpawnStarFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size)
{
    const float b = size;
    const float quarter = kEffectPi / 4.0f;
    // Halo and ring follow the alpha of the colour: 200 gives 66 for the halo and 100 for the
    // white ring.
    const std::uint32_t halo = WithAlpha(colour, (colour >> 24) / 3);
    const std::uint32_t ring = WithAlpha(0xFFFFFFu, (colour >> 24) / 2);
    SpawnStarPiece(p, colour, {u"cross_01", 1.0, {0.0f, 0.0f}, {1.2f * b, 1.2f * b}, quarter, 0.1f, 0.0});
    SpawnStarPiece(p, colour, {u"shine_00", 1.0, {0.0f, 0.0f}, {0.3f * b, b}, quarter, 0.1f, 0.0});
    SpawnStarPiece(p, colour, {u"shine_00", 1.0, {0.0f, 0.0f}, {0.3f * b, b}, -quarter, 0.1f, 0.0});
    SpawnStarPiece(p, halo, {u"circle_01", 1.0, {0.2f * b, 0.2f * b}, {0.3f * b, 0.3f * b}, 0.0f, 0.1f, 0.0});
    SpawnStarPiece(p, ring, {u"ring00", 0.9, {0.8f * b, 0.8f * b}, {0.9f * b, 0.9f * b}, 0.0f, 0.3f, 0.05});
    PlaySE(u"ef906", 100, 0.0);
}

void SpawnElementGather(const D3DXVECTOR3& p, std::int32_t element)
{
    const std::uint32_t colour = GatherColour(element);
    for (int i = 0; i < 3; ++i) {
        for (const float size : {26.6f, 13.3f}) {
            // Pairs of a large and a small ring start at 0, 0.06 and 0.12 s.
            if (CBillboard* ring = NewBillboard(u"circle_04", p, 0.4, size, colour, 5)) ring->Elapsed = -0.06 * i;
        }
    }
    // Two white gathers and one in the element's colour run at the same point, each emitting for
    // 0.15 s at 0.005 s steps, about thirty streaks.
    for (const std::uint32_t gather : {0x78FFFFFFu, 0x78FFFFFFu, colour})
        new efEffect::CConcentrate(p, gather, 5, 0.15, 0.005, 63.0f, 0.2f);
    PlaySE(u"ef906", 88, 0.0);
    PlaySE(u"ef802", 100, 0.0);
}

efEffect::CEffectEnchant* NewEnchantFromRequest(const EffectRequest& request)
{
    // The colour has alpha only, which is what makes the streaks cycle. The caller must update and
    // delete the result.
    return new efEffect::CEffectEnchant(request.position, 0x64000000u, request.param2 * request.scale);
}

void PlayEnchantStreakPair(const EffectRequest& request)
{
    // Both colours are given in full, so the shared cycle does not move.
    SpawnEnchantStreak(request.position, 0x64C86432u, request.scale, request.param2);
    SpawnEnchantStreak(request.position, 0x64969632u, request.scale, request.param2);
}
