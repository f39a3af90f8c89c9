// The wind blade: a fast blue arrow shot along a horizontal angle, a thrust and a streak burst at
// the start, and a task that streams glow balls along the blade and spins wind streaks behind
// them, shrinking towards the far end.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CShingaryusen final : public CEffect {
public:
    CShingaryusen(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
    // One ball per 0.01 s step, 36 in all; streaks while the first 0.15 s pass.
    bool Update(double dt) override;

    double Duration = 0.15;
    D3DXVECTOR3 Origin;
    D3DXVECTOR3 Direction;
    float Size = 6.0f;
    std::int32_t Emitted = 0;

private:
    void EmitBall() const;
    void LayStreak(float along) const;
};

}  // namespace efEffect

// The blade from the position along the angle (radians, 0 along +z).
void SpawnShingaryusen(const D3DXVECTOR3& position, float angle);
