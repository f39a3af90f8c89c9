// A unit cured of a bad status: for a little over 0.4 s pairs of rising, spinning sparkles (a
// cross and a small ball, each leaving afterimages) appear around it, in a compact ball or, for
// a spread above 1, over a wider disc with three times as many pairs.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CCureBadStatus final : public CEffect {
public:
    // Registered at once with its sound; keeps a quarter of the size. Callers may delay it.
    CCureBadStatus(const D3DXVECTOR3& position, float size, std::uint32_t colour, float spread);
    // Pairs every 0.4 / 17 s; ends at 7 / 17 s.
    bool Update(double dt) override;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float QuarterSize;
    float Spread;
    std::uint32_t Colour;
    // Coloured sparkles add light (render type 5); black ones darken (render type 2).
    bool Coloured;

private:
    void SpawnPair() const;
    D3DXVECTOR3 DrawPoint() const;
};

}  // namespace efEffect

// A white cure.
void SpawnCureShine(const D3DXVECTOR3& position, float size);
// Sixty drops falling onto a disc of the size, then a wide white cure 0.6 s later.
void SpawnCureRain(const D3DXVECTOR3& position, float size);
