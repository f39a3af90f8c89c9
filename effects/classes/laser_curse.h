// Long skill effects: the laser (a beam along a yaw with pulsing rings and cones at its muzzle),
// the last curse (motes, streaks, imploding rings, a dark burst and a fade to black, on a doubled
// clock) and the summoning flare (a figure that shoots up and settles, with delayed combo bursts).
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CLaser final : public CEffect {
public:
    CLaser(const D3DXVECTOR3& position, float width, double duration, float yaw, float length);
    bool Update(double dt) override;

    double Duration;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Length;
    float Width;

private:
    void SpawnMuzzleRing() const;
};

class CLastCurse final : public CEffect {
public:
    CLastCurse(const D3DXVECTOR3& position, float scale);
    bool Update(double dt) override;

    std::int32_t State = 0;
    double MainPhase = 3.0;
    D3DXVECTOR3 Position;
    float K;

private:
    bool UpdateMainPhase(double dt2);
    bool UpdateEnding(double dt2);
    void SpawnMote() const;
    void SpawnGlows() const;
    void SpawnStreak(bool odd, float growth) const;
    void SpawnImplodingRing() const;
    void SpawnFinalBurst() const;
};

}  // namespace efEffect

// Rises from 0 to 3 by 0.3, falls back to 1 by 0.6 and stays there.
float EaseFlareSettle(double t);

// The laser at the request's position: width from its scale, yaw from its angle, 2 s, with its
// muzzle shine and sounds.
efEffect::CLaser* PlayLaser(const EffectRequest& request);
// The curse at the request's position, sized by its scale, with its opening sounds.
efEffect::CLastCurse* PlayLastCurse(const EffectRequest& request);
// A summoned figure flaring up above the point, with two combo bursts and a ball rain 0.7 s later.
void SpawnSummonFlare(const D3DXVECTOR3& position, float scale);
