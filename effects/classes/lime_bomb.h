// The lime bomb: a shrinking ground ring that bursts into 33 fires on two circles and at the
// centre; each fire throws embers, glows and ignites into a meteor that climbs along an arc and
// comes down at the same spot in rings, explosions and debris.
#pragma once
#include <memory>

#include "effects/framework/effect_task.h"

class CEffectBeam;

namespace efEffect {

class CLimeBomb final : public CEffect {
public:
    CLimeBomb(const D3DXVECTOR3& position, float size, double duration);
    // A second ring at 0.2 of the duration, the fires at 0.3, where the bomb ends.
    bool Update(double dt) override;

private:
    double duration_;
    D3DXVECTOR3 position_;
    float size_;
};

class CLimeBombFire final : public CEffect {
public:
    // Spawns nothing until its first update. Without embers the fire's meteor falls from above;
    // the sound flag goes to the meteor.
    CLimeBombFire(const D3DXVECTOR3& position, float size, bool noEmbers, bool withSound, double ignitionTime,
                  double secondTime);
    // Embers every 0.05 s, a glow 0.5 s before the ignition, then a meteor; false at ignition.
    bool Update(double dt) override;

private:
    double ignitionTime_;
    double secondTime_;
    D3DXVECTOR3 position_;
    float size_;
    bool noEmbers_;
    bool withSound_;
};

class CLimeBombMeteo final : public CEffect {
public:
    // Registers itself and starts its trail with the head ball at the ground point (the arc's
    // top with the from-above flag).
    CLimeBombMeteo(const D3DXVECTOR3& position, float arcHeight, bool fromAbove, bool withSound, double flightTime,
                   float size);
    // Climbs and falls along the trail, sparks on the way down, strikes at the flight time;
    // false 0.6 s after it.
    bool Update(double dt) override;

    // The trail, or null once the task table has deleted it.
    CEffectBeam* Trail() const { return trail_ != nullptr ? *trail_ : nullptr; }

private:
    void Strike() const;
    void Fly(double dt);

    double flightTime_;
    double lingerTime_ = 0.6;
    D3DXVECTOR3 position_;
    float size_;
    float arcHeight_;
    bool fromAbove_;
    bool withSound_;
    // The table owns the beam; its destructor clears this link.
    std::shared_ptr<CEffectBeam*> trail_;
};

}  // namespace efEffect
