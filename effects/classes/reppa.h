// The reppa burst: rings, sparks and a cloud of balls thrown out of one point at once.
#pragma once

#include "effects/framework/effect_task.h"

namespace efEffect {

class CReppa final : public CEffect {
public:
    // Registers itself; the burst comes in the first update after the delay.
    CReppa(const D3DXVECTOR3& position, float scale, double delay);
    // Spawns the whole burst and ends.
    bool Update(double dt) override;

private:
    D3DXVECTOR3 position_;
    float scale_;
};

}  // namespace efEffect
