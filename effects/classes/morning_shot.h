// The morning shot: a frying pan falls onto a point and bursts there twice.
#pragma once

#include "effects/framework/effect_task.h"

namespace efEffect {

class CMorningShot final : public CEffect {
public:
    // Registers itself and drops the pan from 40 units above the point; it lands after 0.5 s.
    CMorningShot(const D3DXVECTOR3& position, float scale);
    // Rings, a burst and the clang when the pan lands; a second burst 0.12 s later ends it.
    bool Update(double dt) override;

private:
    void Burst() const;

    D3DXVECTOR3 position_;
    float scale_;
};

}  // namespace efEffect
