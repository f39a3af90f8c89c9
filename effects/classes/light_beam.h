// The light beam skill: a straight beam from a point in a horizontal direction (a tube that shoots
// out, sparks running along it and rings travelling down it), started with ground circles and a
// cloud of motes along its length.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CAzusaSkill7 final : public CEffect {
public:
    // Registers itself, shoots the beam tube and plays six sounds.
    CAzusaSkill7(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float length);
    // Ends after its tenth ring tick, or at once when a ring's mesh cannot be built.
    bool Update(double dt) override;

    std::int32_t Rings() const { return rings_; }
    float Length() const { return length_; }

private:
    void SpawnSpark();
    bool SpawnRing();

    D3DXVECTOR3 origin_;
    D3DXVECTOR3 direction_;
    float length_;
    std::int32_t rings_ = 0;
    D3DXMATRIX orientation_;
};

}  // namespace efEffect

// Angle in radians about the up axis; a size of 0 means 6; the flag adds smoke to every eighth
// mote.
void SpawnAzusaSkill7(const D3DXVECTOR3& p, float angle, float size, bool smoke);
