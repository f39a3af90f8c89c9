// Ice shards that shoot up out of the ground and shatter: the shard model the crush ice and the
// ice bursts share, the nine-shard burst in a cross and diamond, and a column of five bursts.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

class CEffectModel;

struct ice_shard_t {
    D3DXVECTOR3 position;
    double lifetime;
    D3DXVECTOR3 startScale;
    D3DXVECTOR3 targetScale;
    D3DXVECTOR3 axis;
    std::uint32_t shatterCount;
    double delay;
};

// An "ice_00" arc of three or four segments standing on the axis, rising to the target scale in
// the first 15 % of its life and shattering at its end; null when its mesh cannot be built.
CEffectModel* NewIceShard(const ice_shard_t& shard);
// Nine shards leaning out by the tilt, glows and glints, all after the delay; the crack sounds
// play 0.8 s after it, and 0.8 is returned. A wind size above 0 adds streaks.
double SpawnIceBurst(const D3DXVECTOR3& position, float tilt, float spread, double delay, float scale, float windSize,
                     float yaw);
// Five bursts stacked upward 0.1 s apart with wind streaks.
void SpawnIceColumn(const D3DXVECTOR3& position, float scale, double baseDelay);
