// Impact waves and directed impacts: tube rings that follow each other at an interval, the
// downward hit (a ring, an explosion, debris thrown up and, for large sizes, rising streaks) and
// the impact along a direction (stretch lines with ring flashes and eight marching cones).
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CWaveImpact final : public CEffect {
public:
    // Registered on the back of layers 1 and 2 (a slot elsewhere); makes nothing by itself.
    CWaveImpact(const D3DXVECTOR3& position, float size, std::uint32_t colourA, std::uint32_t colourB,
                double tubeLifetime, double interval, std::int32_t maximum, std::int32_t count);
    // A tube every interval until the count reaches the maximum; an interval of 0 does nothing.
    bool Update(double dt) override;

    EffectResources Resources;
    double TubeLifetime;
    double Interval;
    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t ColourA;
    std::uint32_t ColourB;
    std::int32_t Maximum;
    std::int32_t Count;
};

class CDownHitEx final : public CEffect {
public:
    CDownHitEx(const D3DXVECTOR3& position, float size);
    // Below size 2.5 it ends at its first update; else streaks rise for 0.25 s and it ends at 0.5 s.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
};

class CDirImpact final : public CEffect {
public:
    CDirImpact(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size);
    // Ends with the eighth cone, or at once when a mesh cannot be built.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Size;
    std::uint32_t ConesMade = 0;
    std::int32_t LinesMade = 0;

private:
    bool SpawnLine();
    bool SpawnCone();
};

}  // namespace efEffect

// Two tube rings 0.1 s apart at the request's position, sized by its scale.
efEffect::CWaveImpact* SpawnWaveImpact(const EffectRequest& request);
// Three rings of eight orange impacts opening outward, then a downward hit; a size of 0 means 6.
void SpawnOrangeImpactRings(const D3DXVECTOR3& point, float size);
void SpawnTubeFlashImpact(const D3DXVECTOR3& point, float size);
