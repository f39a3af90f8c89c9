// Thrown and shot objects of ranged attacks: an arrow, a kunai, a shuriken, a rock or one of four
// flat pictures flies from a start over a control point to an end in its flight time, facing its
// way and spinning; the kind picks the model, the sounds and the impact.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

class D3DObject;

namespace efEffect {

// The kinds: 0 arrow, 1 glowing arrow with a trail, 2 arrow that bursts at the end, 3 kunai,
// 4 shuriken, 5 rock, 6..9 pictures of the "throw" sheet (7 explodes at the end). Any other kind
// flies unseen.
inline constexpr std::int32_t kProjectileKinds = 10;

class CProjectile final : public CEffect {
public:
    // Registered at once. A flight time that is not a positive finite number arrives at once.
    CProjectile(std::int32_t kind, const D3DXVECTOR3& start, const D3DXVECTOR3& control, const D3DXVECTOR3& end,
                float size, double flightTime);
    ~CProjectile() override;
    bool Update(double dt) override;
    bool Draw() override;

    // The fraction of the flight at an elapsed time (1 from arrival on).
    float Progress(double seconds) const;

    std::int32_t Kind;
    double FlightTime;
    D3DXVECTOR3 Start;
    D3DXVECTOR3 Control;
    D3DXVECTOR3 End;
    float Size;
    D3DObject* Model = nullptr;
    float AxisOffset = 0.0f;
    D3DXMATRIXA16 World;
    std::unique_ptr<CBillboard> Picture;

private:
    void PlayLaunchSounds() const;
    // The impact of the kinds that end at arrival; false when the kind flies on.
    bool SetOffImpact() const;
    D3DXQUATERNION Turn(float t, const D3DXVECTOR3& d) const;
};

}  // namespace efEffect

// A glowing arrow (kind 1) from start to end over their midpoint, 1.5 times the size.
void SpawnArrowProjectile(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, double flightTime);
