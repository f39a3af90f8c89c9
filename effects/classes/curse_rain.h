// The curse rain: 700 dark drops fall slanted around a point for about two seconds, each landing
// in puffs, splashes and ground rings.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

class CPrimitive;

namespace efEffect {

class CCurseRain final : public CEffect {
public:
    // Drops lean by 1.4 pi, or 1.6 pi with the lean flag.
    CCurseRain(const D3DXVECTOR3& position, float scale, bool lean = false);
    // One drop per 1/350 s; false in the update that makes the 700th.
    bool Update(double dt) override;

    std::int32_t Drops() const { return drops_; }

private:
    D3DXVECTOR3 position_;
    float scale_;
    std::int32_t drops_ = 0;
    bool lean_;
};

}  // namespace efEffect

inline constexpr std::int32_t kCurseRainDrops = 700;

// One drop of the size: a streak falling along the tilt (radians in the x-y plane) from the
// length back onto the point in the fall time, then six puffs, four splashes and four ground
// rings where it lands; everything after the delay.
void SpawnCurseDrop(const D3DXVECTOR3& point, float size, float tilt, float length, double fallTime, double delay);
// A flat "wind_00" puff of the size that grows fourfold, turning one way or the other at random
// (the sign from the global engine's next word) at a drawn rate; null when it cannot be
// registered.
CPrimitive* SpawnSpinningPuff(const D3DXVECTOR3& point, float size, std::uint32_t colour, std::int32_t renderType,
                              double delay);
