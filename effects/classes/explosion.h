// The blast of bombs and fire skills: on its first update six coloured dome bands, a ground ring
// and three spinning tubes rise at one point, with an optional flash and sounds; then for 0.75 s
// wind streaks are thrown out every 0.1 s. A small palette number picks one of five colour sets.
// Beside it, the smoke, spark and ready-made burst spawners built from the same particles.
#pragma once
#include <array>
#include <cstdint>

#include "effects/framework/effect_task.h"

struct EffectRequest;

// Five colours of one blast: wind, dome, flash and tube, dome, dome.
using explosion_palette_t = std::array<std::uint32_t, 5>;

// Kinds 1, 4, 5 and 7 have their own colours; every other kind takes the green set.
const explosion_palette_t& ExplosionPalette(std::int32_t kind);

namespace efEffect {

class CExplosion final : public CEffect {
public:
    // Registered at once; the task table owns it.
    CExplosion(const D3DXVECTOR3& position, float size, bool withSound, float flashStrength, std::int32_t paletteKind);
    // Builds the burst on the first update, then throws wind streaks; ends at 0.75 s.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    bool WithSound;
    // 0..1: the flash's alpha; none at or below 0.
    float FlashStrength;
    std::int32_t PaletteKind;
    bool Started = false;

private:
    void Burst(const explosion_palette_t& c) const;
    void SpawnDomeBands(const explosion_palette_t& c) const;
    void SpawnTubes(const explosion_palette_t& c) const;
    void SpawnFlash(const explosion_palette_t& c) const;
    void ThrowWind(const explosion_palette_t& c) const;
};

}  // namespace efEffect

// Twenty orange puffs drifting out; a negative start time delays them.
void SpawnExplosionSmoke(const D3DXVECTOR3& position, float scale, double lifetime, double startTime);
// Twenty glowing sparks thrown in all directions, half of them small.
void SpawnExplosionSparks(const D3DXVECTOR3& position, float speed);
// A growing ring, two glows and an explosion at the request's position and scale.
void SpawnExplosionBlast(const EffectRequest& request);

// The catalogue's spawners whose names the framework uses for other effects.
namespace efCatalogue {

// A fire flash with streaks, glows, sparks, explosion puffs and three sounds.
void SpawnFireBurst(const D3DXVECTOR3& position, float size);
// The same with a spray of hit streaks and a fourth sound.
void SpawnFireBurstStreaked(const D3DXVECTOR3& position, float size);

}  // namespace efCatalogue
