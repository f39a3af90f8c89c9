// Thrusts and what oozes or splashes from a hit: the thrust (cone spikes, shock rings running
// along the direction, stretch lines with ring flashes, 0.35 s), the poison bubble stream (one
// second), the flare timer that only frames its caller's bounds, spark-ball bursts, ice thrusts,
// rising columns and blood.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CHitThrust2 final : public CEffect {
public:
    // Coloured picks the blue palette, else orange-red. The direction is used as given.
    CHitThrust2(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, bool coloured, float size);
    bool Update(double dt) override;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Size;
    std::uint32_t LinesSpawned = 0;
    bool Coloured;

private:
    std::uint32_t Palette() const;
    void SpawnSpikes() const;
    void SpawnShockRing(float progress) const;
    void SpawnStretchLine();
};

class CBubblePoison final : public CEffect {
public:
    CBubblePoison(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, std::uint32_t colour, float size);
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Size;
    std::uint32_t Colour;
    // Turns (0, 1, 0) into the direction.
    D3DXMATRIX Orientation;

private:
    void SpawnBubble() const;
};

// Not registered: its owner registers it (keeping it after its end) or updates it, and deletes
// it. It draws nothing; its one particle frames the bounds and times it.
class CFlareBurst final : public CEffect {
public:
    CFlareBurst(const D3DXVECTOR3& position, double lifetime, double startTime, float offset, float size);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::unique_ptr<CBillboard> BoundsParticle;
};

}  // namespace efEffect

// Twenty-four thin white spark streaks sliding out from the point, their widths from the unit.
void SpawnSparkBalls(const D3DXVECTOR3& p, float unit);
// Twenty-four thin white spark streaks sliding out from the request's position, each after a
// start delay of up to 0.2 s.
void SpawnSparkBallBurst(const EffectRequest& request);
// Ice shards on a vertical circle, a spark-ball burst and a blue thrust along (angle value, 0, 0).
efEffect::CHitThrust2* SpawnIceThrust(const EffectRequest& request);
// Twenty streaks that rise and turn one after another below the position, under two blue glows.
void SpawnRisingColumn(const EffectRequest& request);
// Drops from 0.28 s on around one large splat.
void SpawnBloodSplash(const D3DXVECTOR3& point, float size);
void SpawnBloodBurst(const D3DXVECTOR3& point, float size);
