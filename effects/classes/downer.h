// A lowered ability on a unit: sixty coloured streaks fall from above it, drawing inward, one
// every 0.015 s. The colour tells the kind of lowering: red, orange, or blue with a shower of
// descending crosses.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CDowner final : public CEffect {
public:
    // Registered at once, with two sounds.
    CDowner(const D3DXVECTOR3& position, float heightUnit, float radius, std::uint32_t colour);
    // Later streaks fall around the new point.
    void SetPosition(const D3DXVECTOR3& position) override { Position = position; }
    // Ends in the frame of the sixtieth streak.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    // Streaks start 3 to 3.5 units above the position and end 1 to 1.5 below it.
    float HeightUnit;
    float Radius;
    std::uint32_t Colour;
    std::int32_t StreakCount = 0;

private:
    void SpawnStreak() const;
};

}  // namespace efEffect

void SpawnStatDown(const D3DXVECTOR3& position, float scale);
void SpawnStatDownOrange(const D3DXVECTOR3& position, float scale);
// Forty blue crosses appearing ever lower, then the blue streaks.
void SpawnStatDownCrosses(const D3DXVECTOR3& position, float scale);
