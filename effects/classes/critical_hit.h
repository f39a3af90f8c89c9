// The critical hit: two slash strikes 0.14 s apart, each turned to the camera, with a ring,
// flashes and a spray of sparks, over a gathering of light.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CCriticalHit final : public CEffect {
public:
    // Colour A is the slash's, colour B the flashes'.
    CCriticalHit(const D3DXVECTOR3& position, float scale, std::uint32_t colourA, std::uint32_t colourB);
    // Ends on the update that makes the second strike.
    bool Update(double dt) override;
    // The three flash billboards of one strike.
    void SpawnFlash() const;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float Scale;
    std::uint32_t ColourA;
    std::uint32_t ColourB;
    std::int32_t StrikeCount = 0;

private:
    void Strike();
};

}  // namespace efEffect

// Twenty-four "ball_03" sparks in the colour's RGB that leap out to up to 1.8 radii.
void SpawnSparkBurst(const D3DXVECTOR3& point, std::uint32_t colour, float radius);
