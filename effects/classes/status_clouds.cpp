/*
 * Spawns smoke and bubble clouds, either from timed effects or in one call. CBatFailItem emits
 * settling smoke by ticks, while CBatBlind repeats SpawnBubbleCloud with a bubble count of 0 and
 * so gets its smoke alone. SpawnBubbleCloud issues its bubbles at once and staggers them by start
 * delay, so no task is needed to time them.
 */
#include "effects/classes/status_clouds.h"

#include <cmath>

#include "effects/classes/poison.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

void RaiseCloudBubble(const D3DXVECTOR3& p, float size, std::uint32_t colour, std::int32_t i, std::int32_t count)
{
    const float f = static_cast<float>(i) / static_cast<float>(count);
    const float theta = kEffectTwoPi * DrawUnit();
    // The square root spreads the bubbles evenly over the disc's area instead of crowding the
    // centre. With count 60, bubble 15 has f = 0.25 and rho = 2, half the full radius of 4. Size 3
    // leaves these distances unscaled.
    const float rho = 4.0f * std::sqrt(f);
    const D3DXVECTOR3 at = p + D3DXVECTOR3(std::cos(theta) * rho, 2.5f * DrawUnit(), std::sin(theta) * rho) * (size / 3.0f);
    const float w = (0.15f + 0.1f * DrawUnit()) * size / 3.0f;
    const SpriteAnim anim{2, 1.0, 0.5f, 0.5f, 2, 2, 4, 0, EaseLinear};
    CBillboard* bubble =
        StartParticle(u"bubble_00", new CBBSprite(PrimitiveDesc(at, D3DXVECTOR2(w, w), colour), 1.0, 5, anim), 0.02 * i);
    if (bubble == nullptr) return;
    MoveTo(*bubble, at + D3DXVECTOR3(0.0f, (1.5f + DrawUnit()) * size / 6.0f, 0.0f));
    Envelope(*bubble, 0.1f, 0.7f);
}

}  // namespace

namespace efEffect {

CBatFailItem::CBatFailItem(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t smokeColour,
                           std::uint32_t secondColour)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Size(size),
      HeightFactor(heightFactor),
      SmokeColour(smokeColour),
      SecondColour(secondColour)
{
}

bool CBatFailItem::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, 0.01))
        for (const char16_t* name : {u"ef072", u"ef103", u"ef098"}) PlaySE(name, 100, 0.0);
    // The public fields are read at each step, so a changed Position or Size affects later smoke.
    // About 60 steps fit into the run.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02); n > 0; --n)
        SpawnSettlingSmoke(Position, Size, HeightFactor, SmokeColour);
    return Elapsed < 1.2;
}

CBatBlind::CBatBlind(const D3DXVECTOR3& position, float size, std::uint32_t colour)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterBackOnLayers12), Position(position), Size(size), Colour(colour)
{
}

bool CBatBlind::Update(double dt)
{
    // The zero test gives the first wave without waiting for a tick. Several ticks in one frame
    // still yield one wave, so slow frames lengthen the effect rather than bunching waves.
    if (WaveCount == 0 || CrossedTicks(Elapsed, dt, 0.1) > 0) {
        SpawnBubbleCloud(Position, Size, Colour, 0);
        ++WaveCount;
    }
    return WaveCount < 10;
}

}  // namespace efEffect

efEffect::CBatBlind* NewBatBlind(const EffectRequest& request)
{
    return new efEffect::CBatBlind(request.position, request.scale, 0xA0C86432u);
}

void SpawnBubbleCloud(const D3DXVECTOR3& position, float size, std::uint32_t colour, std::int32_t bubbleCount)
{
    // The index sets both radius and delay, so the cloud fills from the centre outwards; with 60
    // bubbles the last starts at 1.18 s. Skipping the loop for a count of 0 also keeps
    // RaiseCloudBubble from dividing by zero.
    for (std::int32_t i = 0; i < bubbleCount; ++i) RaiseCloudBubble(position, size, colour, i, bubbleCount);
    SpawnSmokePair(position, colour, size, nullptr, 0.0);
    for (const float share : {0.6f, 0.8f, 1.0f, 1.0f}) NewRisingSmoke(position, colour, share * size, nullptr, 0.4);
}

void SpawnBubbleBurst(const D3DXVECTOR3& position, float size)
{
    SpawnBubbleCloud(position, size, 0xA032C832u, 60);
    for (const char16_t* name : {u"ef072", u"ef807z", u"ef098", u"ef077b"}) PlaySE(name, 100, 0.0);
}
