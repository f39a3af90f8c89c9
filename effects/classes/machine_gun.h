// Hit bursts of skills and guns: the one-frame skill hit (camera-facing tube rings, a ring flash,
// flying balls and a five-pointed star of rays) and the machine gun, whose undrawn beam grows to
// one side and gives its owner a hit area while a spark slides along it.
#pragma once
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CSkillHit1 final : public CEffect {
public:
    // Registers itself; from size 2.5 on it also starts a camera-facing tube ring.
    CSkillHit1(const D3DXVECTOR3& position, float size);
    // Everything in the first update, which ends it.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;

private:
    bool SpawnRings() const;
    void SpawnRays() const;
};

class CMachineGun final : public CEffect {
public:
    // Unregistered: its owner advances its elapsed time, updates it, reads its hit area and
    // deletes it. The side's sign picks where the beam grows; side times length is how far the
    // spark travels along x.
    CMachineGun(const D3DXVECTOR3& position, float side, float halfHeight, float halfLength, double lifetime,
                double startTime);
    // The beam stands still while the ordinary update group is paused; false at the lifetime.
    bool Update(double dt) override;
    // The beam's middle 60 % vertically, on its half nearest the position.
    void CollectBounds(std::vector<BoundsRect>* out) override;

    double Lifetime;
    float Side;
    std::unique_ptr<CBillboard> Beam;
};

}  // namespace efEffect

// A hit flash, a shine, flying balls and a glow at the request's point, and the machine gun the
// caller then owns (side from the angle value, length from the length value).
efEffect::CMachineGun* SpawnMachineGunHit(const EffectRequest& request);
