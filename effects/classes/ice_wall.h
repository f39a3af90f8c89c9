// The ice wall: from a point along a heading, six rows 0.01 s apart, each of three columns of
// four crystals (one upright, three leaning), rise with their frost and all burst at 0.8 s. The
// task itself draws nothing and ends with the burst.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

inline constexpr std::uint32_t kIceWallRows = 6;

namespace efEffect {

class CIce final : public CEffect {
public:
    // Registers itself. The direction is the wall's heading, of length 1.
    CIce(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float size, float spacing);
    bool Update(double dt) override;

    D3DXVECTOR3 Origin;
    D3DXVECTOR3 Direction;
    // The heading turned a quarter turn about the vertical.
    D3DXVECTOR3 Side;
    float Size;
    float Spacing;
    std::uint32_t RowsMade = 0;
    // Counts the leaning crystals; its low two bits pick the lean of the next.
    std::uint32_t LeanCounter = 0;

private:
    void RaiseRow();
    void RaiseColumn(const D3DXVECTOR3& foot, double lifetime);

    EffectResources resources_;
};

}  // namespace efEffect

// A wall heading at the angle about the vertical (0 along +z), of crystals of the size, its rows
// and columns the spacing apart; the first row stands one spacing from the point.
void SpawnIceWall(const D3DXVECTOR3& at, float angle, float size, float spacing);
