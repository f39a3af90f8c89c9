// The glaciation: from a centre, 25 ice crystals shoot out one after another along a fixed fan
// (one straight up, then rings of 3, 6, 9 and 6 leaning ever lower), wrapped in wind streaks,
// glow balls and twinkling crosses; at its duration every crystal bursts into fragments and
// flying crosses, and the effect ends 1.9 s later. Draws nothing itself.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

inline constexpr std::uint32_t kGlaciationCrystals = 25;

namespace efEffect {

class CGlaciation final : public CEffect {
public:
    // Registers itself; the opening sounds wait out the delay with it.
    CGlaciation(const D3DXVECTOR3& centre, double duration, double delay, float size);
    // Ends at once when its duration or its time is not a finite number.
    bool Update(double dt) override;
    // The marker's rectangle until the crystals burst.
    void CollectBounds(std::vector<BoundsRect>* out) override;

    // An untextured bounds particle, never registered nor drawn.
    std::unique_ptr<CBillboard> Marker;
    double Duration;
    D3DXVECTOR3 Centre;
    float Size;
    std::uint32_t CrystalsMade = 0;
    // While set the burst adds two sounds.
    bool Finale = true;

private:
    void Blow() const;
    void MakeCrystal();

    EffectResources resources_;
};

}  // namespace efEffect

// The directions the crystals shoot out along, in the order they are made.
const std::array<D3DXVECTOR3, kGlaciationCrystals>& GlaciationDirections();
// A glaciation 1 unit before the request's position for 1.3 s at the request's scale.
efEffect::CGlaciation* SpawnGlaciation(const EffectRequest& request);
