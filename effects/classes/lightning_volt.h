// Lightning that fires forward from a point. The lightning volt runs three bolts along the
// ground toward a yaw angle, crossing 50 units a second; an invisible bounds particle riding
// the bolt head times the task. The railgun swells a long beam out to one side, holds it and
// collapses it, with a leaning muzzle ring and a flattening tube every 0.05 s.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

// Advances a particle a task holds as its timer by the task's step (nothing while the task's
// updates are masked); false once it has ended.
bool AdvanceHeldParticle(const CEffect& task, CBillboard& held, double dt);
// A crackling run from p to p + v, sized by s, that starts after the delay.
void SpawnCrackle(std::u16string_view texture, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float s, double delay);
// The bounds of an effect that holds one particle as its frame: that particle's rectangle
// stretched to twice its height about its centre, or nothing without one.
void CollectTallBounds(const CBillboard* held, std::vector<BoundsRect>* out);

namespace efEffect {

class CLightningVolt final : public CEffect {
public:
    // Registered with mode 5 when asked, else its owner registers it (keeping it after its end)
    // or updates it itself, and deletes it. A length that gives no positive, finite time draws
    // nothing and ends on the first update.
    CLightningVolt(const D3DXVECTOR3& position, float width, bool registered, double startTime, float yaw,
                   float length);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> BoundsParticle;
    bool RegisterFlag;
};

class CRailgun final : public CEffect {
public:
    // Registered at once. A duration that is not positive and finite shows nothing and ends on
    // the first update.
    CRailgun(const D3DXVECTOR3& position, float size, bool blue, double duration, float direction, float beamLength);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> BoundsParticle;
    double Duration;
    D3DXVECTOR3 Position;
    float Direction;
    float BeamLength;
    float Size;
    bool Blue;

private:
    void SpawnMuzzleRing() const;
    void SpawnMuzzleTube() const;
};

}  // namespace efEffect

// An orange shine and a fan of eight crackling runs ahead of the point, then the volt: width the
// scale, yaw the angle value, length the second extra value.
efEffect::CLightningVolt* SpawnLightningVolt(const EffectRequest& request, bool registered);
// At most this many waves of runs before a railgun.
inline constexpr std::uint32_t kMaxRailgunWaves = 64;
// The waves of runs for a railgun of the duration: one per 0.2 s of 90 % of it, at least one.
std::uint32_t RailgunWaveCount(double duration);
// The sounds, two shines and waves of runs, then the railgun: duration the second extra value,
// side the angle value, blue when the third extra value is not 0.
efEffect::CRailgun* SpawnRailgun(const EffectRequest& request);
