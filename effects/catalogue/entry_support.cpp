/*
 * Turns the loose floats of a request into counts, directions and start delays, and layers shared
 * effects out of the hit and explosion spawners. Nothing here keeps state between calls.
 */
#include "effects/catalogue/entry_support.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/cutin.h"
#include "effects/classes/explosion.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

void PlaySounds(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names) PlaySE(name, 100, 0.0);
}

std::int32_t RequestCount(float value, std::int32_t most) { return std::clamp(SaturatingInt(value), 0, most); }

// The angle is in radians: 0 faces +z, pi/2 faces +x.
D3DXVECTOR3 Facing(const EffectRequest& r) { return D3DXVECTOR3(std::sin(r.angle), 0.0f, std::cos(r.angle)); }

void Delay(CBillboard* particle, double seconds)
{
    // Overwrites the clock instead of adding to it, so a second call replaces the first delay.
    if (particle != nullptr) particle->Elapsed = -seconds;
}

void SpawnFireBlast(const D3DXVECTOR3& position, float scale, bool streaks)
{
    SpawnImpactFlash(position, 0xdcc83232u, /*size=*/scale, /*delay=*/0.0);
    SpawnBallStreaks(position, 0x8cc85032u, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * scale, /*count=*/8,
                     /*duration=*/0.6, /*delay=*/0.0);
    if (streaks)
        SpawnHitStreaks(position, 0xf0c83232u, /*size=*/1.2f * scale, /*count=*/12, /*widthFactor=*/0.5f,
                        /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingPulse(position, 0xc8c85032u, /*size=*/0.8f * scale, /*delay=*/0.0);
    // Offsets and sizes grow with scale while times stay fixed: at scale 2 the smoke starts 0.3
    // lower.
    SpawnExplosionSmoke(position - D3DXVECTOR3(0.0f, 0.15f * scale, 0.0f), /*scale=*/0.3f * scale,
                        /*lifetime=*/0.5, /*startTime=*/0.3);
    SpawnExplosionSparks(position, /*speed=*/0.6f * scale);
}

void PlayCharacterCutIn(const EffectRequest& r, bool sounds)
{
    // The angle is no rotation here; its integer value only chooses the side.
    PlayCutIn(SaturatingInt(r.param1), /*letter=*/SaturatingInt(r.param2), /*scale=*/r.scale,
              /*side=*/SaturatingInt(r.angle), sounds);
}
