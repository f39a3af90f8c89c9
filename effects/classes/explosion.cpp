/*
 * Builds layered explosions from domes, leaning tubes, a ring, a flash and wind streaks, along
 * with looser helpers for smoke, sparks and fire bursts. CExplosion does nothing visible when
 * constructed: its first update fires the whole burst, and later updates only throw wind until it
 * ends. The pieces are registered separately and keep animating after the task is gone. Colours
 * come from a palette of five entries used by position, so one kind number recolours the whole
 * explosion. The blast and fire burst functions put fixed sets of these pieces together with
 * others.
 */
#include "effects/classes/explosion.h"

#include <algorithm>

#include "effects/classes/explode.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

const D3DXVECTOR3 kExplosionUp(0.0f, 1.0f, 0.0f);
// 0.6 pi, or 108 degrees, the sweep of the dome's arc.
constexpr float kDomeSweep = 1.8849558f;
// A tenth of pi, 18 degrees, the turn between neighbouring tubes.
constexpr float kTubeLean = 0.31415927f;

// The colour's red, green and blue under a new alpha byte (values past a byte are held at 255).
std::uint32_t Tinted(std::uint32_t colour, std::uint32_t alpha) { return WithAlpha(colour, std::min(alpha, 255u)); }

// What sets one dome band apart from the next; drift is how far its texture scrolls along the
// second axis, and its sign gives the direction.
struct dome_band_t {
    std::uint32_t colour;
    std::int32_t layer;
    float drift;
};

}  // namespace

// The order of the entries matters: 0 tints the lower-layer wind streak, 1 the ring and flash, 2
// the tubes and the other wind streak, and 1 to 4 the coloured domes. Kinds without a case get
// green. The returned reference stays valid because the palettes are static.
const explosion_palette_t& ExplosionPalette(std::int32_t kind)
{
    static const explosion_palette_t red = {0x64C89664u, 0xC8C86432u, 0xFAC85032u, 0x64643296u, 0x7DC83232u};
    static const explosion_palette_t gold = {0x64502814u, 0xC8FFD700u, 0xFAC86432u, 0x64969632u, 0x7D3C3C14u};
    static const explosion_palette_t pink = {0x64502814u, 0xC8C86496u, 0xFAFFE6B4u, 0x64643296u, 0x7D28143Cu};
    static const explosion_palette_t blue = {0x6428143Cu, 0xC887CDEBu, 0xFA5FBEFFu, 0x646464C8u, 0x7D3232C8u};
    static const explosion_palette_t green = {0x64145014u, 0xC864FA14u, 0xFA32C832u, 0x6464F064u, 0x7D3C3C14u};
    switch (kind) {
    case 1: return red;
    case 4: return gold;
    case 5: return pink;
    case 7: return blue;
    default: return green;
    }
}

namespace efEffect {

// Since the burst waits for the first update, the public fields can still be changed after
// construction and take effect.
CExplosion::CExplosion(const D3DXVECTOR3& position, float size, bool withSound, float flashStrength,
                       std::int32_t paletteKind)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Size(size),
      WithSound(withSound),
      FlashStrength(flashStrength),
      PaletteKind(paletteKind)
{
}

void CExplosion::SpawnDomeBands(const explosion_palette_t& c) const
{
    // Two black bands lie on layer 2 and scroll against the four coloured ones on layer 5. The
    // coloured drifts all differ, so their textures slide over one another.
    const std::array<dome_band_t, 6> bands = {{{0x7D000000u, 2, -0.4f},
                                               {0x64000000u, 2, -0.8f},
                                               {c[3], 5, 1.0f},
                                               {c[1], 5, 1.2f},
                                               {c[2], 5, 1.4f},
                                               {c[4], 5, 1.6f}}};
    for (const dome_band_t& band : bands) {
        EffectModelDesc desc;
        desc.position = Position;
        desc.scale = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        desc.colour0 = band.colour;
        // The second colour is the same hue with no alpha, so each band fades out across its mesh
        // rather than ending in an edge.
        desc.colour1 = WithAlpha(band.colour, 0);
        desc.uv = {0.0f, 0.0f, 1.0f, 3.0f};
        auto* dome = new CEffectModel(1.5, desc, band.layer);
        // Either failure leaves an unusable model, which is deleted here; the other bands are
        // still made.
        if (!dome->Registered() || !dome->Model.CreateArc(16, 16, 0.0f, kDomeSweep)) {
            delete dome;
            continue;
        }
        LoadEffectTexture(dome->Texture, u"effect06");
        // The dome grows from nothing to Size, fast at first. Its alpha is full from the start and
        // falls after 60% of the 1.5 s life, at 0.9 s.
        dome->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {Size, Size, Size}, {}};
        dome->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.0f}, {0.6f}};
        dome->Channels[kModelUV] = {AnimDrift4, {EaseLinear, 0}, {0.1f, band.drift, 0.1f, band.drift}, {}};
    }
}

void CExplosion::SpawnTubes(const explosion_palette_t& c) const
{
    for (int j = 0; j < 3; ++j) {
        const float theta = kEffectTwoPi * DrawUnit();
        // The tubes are 1, 0.8 and 0.6 of Size tall, and the lower ones are slightly wider in the
        // mesh, 1.3, 1.37 and 1.43.
        const float h = static_cast<float>(5 - j) / 5.0f * Size;
        EffectModelDesc desc;
        desc.position = Position;
        desc.scale = D3DXVECTOR3(0.0f, h, 0.0f);
        desc.angle = theta;
        desc.colour0 = WithAlpha(c[2], 0);
        desc.colour1 = WithAlpha(c[2], 0x78);
        desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
        auto* tube = new CEffectModel(1.5, desc, 5);
        if (!tube->Registered() || !tube->Model.CreateTube(12, 1.3f + static_cast<float>(j) / 15.0f, 1.0f)) {
            delete tube;
            continue;
        }
        LoadEffectTexture(tube->Texture, u"effect09");
        // Each tube spreads from zero width to Size while sinking to half its height.
        tube->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {Size, h / 2.0f, Size}, {}};
        // The first tube turns back by 18 degrees, the middle one keeps its random angle and the
        // last turns forward by 18, so they shear apart.
        tube->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {theta + static_cast<float>(j - 1) * kTubeLean}, {}};
        tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.6f}};
    }
}

void CExplosion::SpawnFlash(const explosion_palette_t& c) const
{
    // A strength of 0.5 gives alpha 127 here and 30 for the tube's second colour. Above 1 the
    // first stays at 255, while the second goes on rising until a strength of 4.25.
    const std::uint32_t alpha = SaturatingWord(255.0f * FlashStrength);
    NewBillboard(u"circle_11", Position, 1.05, 1.65f * Size, Tinted(c[1], alpha), 5);
    NewTubeEffectFlagged(Position, Tinted(c[1], alpha), 3.3f * Size, Tinted(0x6464C8u, SaturatingWord(60.0f * FlashStrength)),
                         1.0f, 0.9);
}

void CExplosion::Burst(const explosion_palette_t& c) const
{
    SpawnDomeBands(c);
    auto* ring = new CPrimitive(PrimitiveDesc(Position, D3DXVECTOR2(0.0f, 0.0f), c[1]), 5, kOrientSpin, kExplosionUp, 1.5);
    // If the ring is refused only its animation is skipped; tubes, flash and sounds still follow.
    if (RegisterTexturedPrimitive(u"circle_18", ring) != nullptr) {
        SizeTo(*ring, 1.6f * Size, 1.6f * Size, EaseSqrt);
        Envelope(*ring, 0.0f, 0.7f);
    }
    SpawnTubes(c);
    // A strength of zero or less leaves out the flash altogether.
    if (FlashStrength > 0.0f) SpawnFlash(c);
    if (WithSound)
        for (const char16_t* name : {u"ef929b", u"ef078b", u"ef079"}) PlaySE(name, 100, 0.0);
}

void CExplosion::ThrowWind(const explosion_palette_t& c) const
{
    // Lifetime and width are drawn once and shared, so the two streaks match as a pair. The second
    // is 1.2 times as tall, lies on layer 2 and keeps the palette's own alpha.
    const double lifetime = 1.4 + 0.4 * Random01();
    const float w = (0.9f + 0.3f * DrawUnit()) * 1.5f * Size;
    SpawnWindStreak(Position, WithAlpha(c[2], 0x64), lifetime, 0.2f * w, w, 5);
    SpawnWindStreak(Position, c[0], lifetime, 0.2f * w, 1.2f * w, 2);
}

bool CExplosion::Update(double dt)
{
    // Looked up in every frame, so changing PaletteKind recolours later wind but not the burst
    // already made.
    const explosion_palette_t& c = ExplosionPalette(PaletteKind);
    if (!Started) {
        Started = true;
        Burst(c);
    }
    // Wind is thrown for each 0.1 s passed, including in the burst frame if it crosses a tick. The
    // task ends at 0.75 s, well before the 1.5 s domes and tubes.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) ThrowWind(c);
    return Elapsed < 0.75;
}

}  // namespace efEffect

void SpawnExplosionSmoke(const D3DXVECTOR3& position, float scale, double lifetime, double startTime)
{
    for (int i = 0; i < 20; ++i) {
        // Each of the twenty puffs draws its own factor, so sizes vary by a fifth either way
        // around scale.
        const float u = random_float_in_range({0.8f, 1.2f});
        SpawnSpreadSmoke(position, 0xA0C85032u, lifetime, u * scale, false, startTime - 0.4, 5.0f, 5);
    }
}

void SpawnExplosionSparks(const D3DXVECTOR3& position, float speed)
{
    for (int i = 0; i < 20; ++i) {
        // The first ten sparks are 0.28 to 0.42 across, the other ten half that. The speed
        // argument does not change their size.
        const float f = i < 10 ? 1.0f : 0.5f;
        const float size = (1.4f + 0.7f * DrawUnit()) * 0.4f * 0.5f * f;
        // The negative distance sends a spark opposite to its drawn direction, which still covers
        // all directions. Speed is really a reach: at 1 a spark travels 1.68 to 2.52 units, always
        // within 0.49 s, so a longer way means a faster spark.
        const float d = -(1.2f + 0.6f * DrawUnit()) * 1.4f * speed;
        const float pitch = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 direction = DirectionFromAngles(pitch, kEffectTwoPi * DrawUnit());
        // A separate delay of up to 0.07 s for each spark keeps them from leaving as one shell.
        const double delay = 0.07 * Random01();
        CBillboard* spark = StartParticle(
            u"ball_02", new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(size, size), 0xA0C85032u), 0.49, 5), delay);
        if (spark == nullptr) continue;
        MoveTo(*spark, position + direction * d, EaseSqrt);
        Envelope(*spark, 0.0f, 0.9f);
    }
}

void SpawnExplosionBlast(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float g = request.scale;
    NewRingBillboard(u"circle_11", p, 0.7, 2.0f * g, 0xC8C85032u, 5);
    // Two equal glows lie on the same spot, so their light stacks; losing one leaves the other
    // working.
    for (int i = 0; i < 2; ++i) {
        auto* glow = new CPrimitive(PrimitiveDesc(p, D3DXVECTOR2(0.28f * g, 0.28f * g), 0xFFC86432u), 5, kOrientSpin,
                                    kExplosionUp, 0.66);
        if (RegisterTexturedPrimitive(u"ball_03", glow) != nullptr) Envelope(*glow, 0.1f, 0.8f);
    }
    // Palette kind 1 is the red one; sound is on and the flash is at full strength.
    new efEffect::CExplosion(p, g, true, 1.0f, 1);
}

namespace efCatalogue {

namespace {

// Shared body of both fire bursts; streaked adds the hit streaks and one more sound and changes
// nothing else.
void SpawnFireBurstPieces(const D3DXVECTOR3& p, float g, bool streaked)
{
    SpawnImpactFlash(p, 0xDCC83232u, g, 0.0);
    SpawnBallStreaks(p, 0x8CC85032u, 0.15f, 1.1f * g, 8, 0.6, 0.0);
    if (streaked) SpawnHitStreaks(p, 0xF0C83232u, 1.2f * g, 12, 0.5f, 0.8, 0.0);
    NewBillboard(u"circle_11", p, 0.4, 1.2f * g, 0x64C85032u, 5);
    // A second flash follows 0.05 s behind the first, and is skipped if it could not be made.
    if (CBillboard* late = NewBillboard(u"circle_11", p, 0.4, 1.2f * g, 0x64C85032u, 5)) late->Elapsed = -0.05;
    // At 0.6 g the sparks reach about 1 to 1.5 times g.
    SpawnExplosionSparks(p, 0.6f * g);
    // Spherical puffs spread from 0.3 g to 0.8 g over 0.4 s, with the depth test on, unlike those
    // of SpawnExplosion.
    new efEffect::CExplode(p, 0.8f * g, true, 0x00C85032u, kAllBits, true, 0.4, 0.3f * g, 0.3f * g);
    for (const char16_t* name : {u"sb002", u"sb005", u"ef061"}) PlaySE(name, 100, 0.0);
    if (streaked) PlaySE(u"ef060", 100, 0.0);
}

}  // namespace

void SpawnFireBurst(const D3DXVECTOR3& position, float size) { SpawnFireBurstPieces(position, size, false); }

void SpawnFireBurstStreaked(const D3DXVECTOR3& position, float size) { SpawnFireBurstPieces(position, size, true); }

}  // namespace efCatalogue
