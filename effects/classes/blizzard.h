// Snow storms and the frost vortex. A storm throws thin ice streaks (400 a second) and snow
// flakes (100 a second) across an area around a point, optionally under a growing ring. A
// registered storm shapes its streaks and flakes into a lens and ends at its duration; an
// unregistered one (made for an owner, who registers it keeping it after its end or updates it
// itself, and deletes it) spreads them evenly and lives as long as its bounds particle.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

// The bounds of an effect that holds one particle as its frame: that particle's rectangle, or
// nothing without one.
void CollectHeldBounds(const CBillboard* held, std::vector<BoundsRect>* out);

// A position channel spiralling up and in: A holds the phase, the start radius and the height;
// the radius shrinks as 1 - e^(1/4), the angle runs two turns as e^2 and the rise as e^3.
bool SpiralRiseMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                      const float* a, const float* b);

namespace efEffect {

class CBlizzard final : public CEffect {
public:
    CBlizzard(const D3DXVECTOR3& position, bool registered, bool noRing, double duration, double startTime,
              float ringSize, float spread);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> BoundsParticle;
    double Duration;
    D3DXVECTOR3 Position;
    float RingSize;
    float Spread;

private:
    void SpawnStreak(std::uint64_t i);
    void SpawnFlake();
};

}  // namespace efEffect

// The catalogue's single storm: unregistered, under a ring, for the second extra value's
// seconds, at the request's position lowered by 1 in z.
efEffect::CBlizzard* NewBlizzard(const EffectRequest& request);
// Two (or four) registered three-second storms of widening spread about a point.
void SpawnBlizzardPair(const D3DXVECTOR3& position, float scale);
void SpawnBlizzardPairQuiet(const D3DXVECTOR3& position, float scale);
void SpawnBlizzardStorm(const D3DXVECTOR3& position, float scale);
void SpawnBlizzardStormQuiet(const D3DXVECTOR3& position, float scale);
// Shrinking ice rings, six spiral arms of smoke rising inward and crosses sparkling up a column.
void SpawnFrostVortex(const D3DXVECTOR3& position, float scale);
