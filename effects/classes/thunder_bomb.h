// The thunder bomb: a ball of lightning that, for 0.7 s after a flat shock ring, throws short
// lightning runs over a growing sphere, long runs out of its centre and sparks flying outward.
// Draws nothing itself. The planet thunder spark above the field fires four thunder beams a fifth
// of a second apart and, at 1.4 s, two bombs and two explosions at its centre.
#pragma once
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CThunderBomb final : public CEffect {
public:
    CThunderBomb(const D3DXVECTOR3& centre, float size);
    // Stays alive while its elapsed time is below the duration.
    bool Update(double dt) override;

    double Duration = 0.7;
    D3DXVECTOR3 Centre;
    float Size;

private:
    void SphereRun(double tau) const;
    void CentreRun() const;
    void Spark(std::uint64_t index) const;
    D3DXVECTOR3 OnSphere(float radius, float azimuth, float elevation) const;
};

class CPlanetThunderSpark final : public CEffect {
public:
    // Unregistered: the caller registers or keeps it.
    CPlanetThunderSpark(const D3DXVECTOR3& centre, double startElapsed);
    // Fires nothing while paused; ends at 3.2 s whatever its beams and bombs are doing.
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    // An untextured bounds particle, never registered nor drawn.
    std::unique_ptr<CBillboard> Marker;
    D3DXVECTOR3 Centre;
    std::int32_t BeamsStarted = 0;

private:
    void Detonate() const;
};

}  // namespace efEffect

// The planet thunder above the camera's look-at point, its first beam fired and three sounds;
// returned unregistered.
efEffect::CPlanetThunderSpark* NewPlanetThunderSpark(const EffectRequest& request);
