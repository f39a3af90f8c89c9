/*
 * Animates talisman cards and composes two quick hit effects. SpawnTalismanSeal throws one card,
 * then starts either the seal or the drop at the moment the throw ends, and returns that moment
 * for the caller to chain on. The follow-up is a new card that takes over the thrown card's final
 * size, angle and colour, so these values have to agree between the functions. The flash triplet
 * and the lightning hit are independent of the cards.
 */
#include "effects/spawners/seal_spawners.h"

#include <array>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/slash_impacts.h"

namespace {

// Both the thrown card's lifetime and the offset of what follows; using one constant keeps the
// handover free of a gap.
constexpr double kThrowTime = 0.7;

struct talisman_t {
    D3DXVECTOR3 position;
    D3DXVECTOR2 size;
    float rotation;
    std::uint32_t colour;
    double lifetime;
    double delay;
};

// A "fuda" card drawn over everything that fades in over the first share of its life and out
// from the second.
CBillboard* SpawnTalisman(const talisman_t& card, float fadeIn, float fadeOut)
{
    const PrimitiveDesc desc(card.position, card.size, card.colour, {0.0f, 0.0f, 1.0f, 1.0f}, card.rotation);
    CBillboard* fuda = StartParticle(u"fuda", new CBillboard(desc, card.lifetime, 2), card.delay);
    if (fuda != nullptr) Envelope(*fuda, fadeIn, fadeOut);
    return fuda;
}

void Seal(const D3DXVECTOR3& position, float size, std::uint32_t colour, double at)
{
    const D3DXVECTOR2 card(0.5f * size, size);
    SpawnTalisman({position, card, -kEffectPi / 4.0f, colour, 0.7, at}, 0.0f, 0.7f);
    const std::uint32_t glowColour = WithAlpha(colour, 0x80);
    // The glow is the same card at half alpha, growing to 1.4 times the size behind the fade.
    if (CBillboard* glow = SpawnTalisman({position, card, -kEffectPi / 4.0f, glowColour, 0.7, at}, 0.0f, 0.7f))
        SizeTo(*glow, 1.4f * card.x, 1.4f * card.y, EaseSqrt);
    for (int i = 0; i < 2; ++i)
        if (CBillboard* cross = NewBillboard(u"cross_01", position, 0.4, 3.0f * size, glowColour, 5))
            cross->Elapsed = -(at + 0.08 * i);
}

void DropAway(const D3DXVECTOR3& position, float size, std::uint32_t colour, double at)
{
    CBillboard* fuda =
        SpawnTalisman({position, D3DXVECTOR2(0.5f * size, size), -kEffectPi / 4.0f, colour, 0.8, at}, 0.0f, 0.7f);
    if (fuda == nullptr) return;
    // Falls one and a half card heights while tipping from -45 to -90 degrees.
    MoveTo(*fuda, position - D3DXVECTOR3(0.0f, 1.5f * size, 0.0f), EaseSquare);
    fuda->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {-kEffectPi / 2.0f});
}

}  // namespace

std::uint32_t TalismanColour(std::int32_t element)
{
    constexpr std::array<std::uint32_t, 7> kColours = {0xFFFA5A32u, 0xFF5A5AFFu, 0xFF6EDC6Eu, 0xFFF0F032u,
                                                       0xFF7832F0u, 0xFFFAA032u, 0xFF64B4FAu};
    // The range test must come before the lookup: element 7 reads index 6, the last entry, while 0
    // or 8 would fall outside the array.
    if (element < 1 || element > 7) return 0xFFFFFFFFu;
    return kColours[static_cast<std::size_t>(element - 1)];
}

double SpawnTalismanSeal(const D3DXVECTOR3& position, float size, std::int32_t element, bool sealed, double delay)
{
    const std::uint32_t colour = TalismanColour(element);
    // Starts three times as large as it ends and turns from 2.75 pi to -0.25 pi, one and a half
    // turns backwards.
    const talisman_t thrown{position, D3DXVECTOR2(1.5f * size, 3.0f * size), 2.75f * kEffectPi, colour,
                            kThrowTime, delay};
    // A fade-out share of 1.0 holds the card visible to the end of the throw, when the next card
    // replaces it.
    if (CBillboard* fuda = SpawnTalisman(thrown, 0.1f, 1.0f)) {
        SizeTo(*fuda, 0.5f * size, size);
        fuda->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {-kEffectPi / 4.0f});
    }
    if (sealed)
        Seal(position, size, colour, delay + kThrowTime);
    else
        DropAway(position, size, colour, delay + kThrowTime);
    return delay + kThrowTime;
}

void SpawnFlashTriplet(const D3DXVECTOR3& position, float size)
{
    const auto flash = [&](const char16_t* texture, std::uint32_t colour, double delay) {
        const PrimitiveDesc desc(position, D3DXVECTOR2(size, size), colour);
        if (CBillboard* glow = StartParticle(texture, new CBillboard(desc, 0.13, 5), delay))
            Envelope(*glow, 0.2f, 0.9f);
    };
    for (int i = 0; i < 3; ++i) {
        // The step is a third of the 0.13 s life, so neighbouring flashes overlap. The second
        // picture joins at 0.104 s, before the first series has finished.
        flash(u"circle_02", 0xFFFFFFFFu, 0.043333 * i);
        flash(u"circle_11", 0xA0FFFFFFu, 0.104 + 0.043333 * i);
    }
}

void SpawnLightningHit(const D3DXVECTOR3& position, float size, double delay)
{
    // Tubes, flashes, burst and sounds share this start time. The shapes and colours match what
    // SpawnImpactCore draws for the golden set of SpawnSparkImpact.
    const double t0 = delay + 0.1;
    for (int j = 0; j < 2; ++j)
        if (CEffectModel* tube = NewTubeEffectFlagged(position, 0x506464C8u, 2.0f * size, 0x64969632u, 1.0f, 0.4))
            tube->Elapsed = -(t0 + 0.07 * j);
    for (int j = 0; j < 2; ++j) {
        const PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, 0.0f), 0xC8A0A032u);
        if (CBillboard* hit = StartParticle(u"hit1", new CBillboard(desc, 0.2, 5), t0 + 0.05 * j)) {
            SizeTo(*hit, 1.4f * size, 1.4f * size, EaseSqrt);
            Envelope(*hit, 0.0f, 0.7f);
        }
    }
    SpawnHitBurst(position, 0xC8FFD700u, 0.1f, 0.7f * size, 1.0, t0);
    SpawnLightningRuns(position, 0.6f * size, t0, 0.1);
    PlaySE(u"ef044", 100, t0);
    PlaySE(u"ef048", 100, t0);
}
