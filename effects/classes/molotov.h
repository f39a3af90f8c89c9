// Fire bursts on the ground and the travelling fire: smoke puffs every 0.01 s, burning drops
// that hop out of the fire, short flame meshes over ground rings (the molotov's three, slower and
// drawn over everything), and a fire ball that crosses from one point to another dropping billows.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CBillboard;

namespace efEffect {

struct fire_drops_t {
    float size;
    float bounce;
    std::int32_t count;
    double interval;  // 0: no drops
    double lifetime;
};

class CFireBurstBase : public CEffect {
public:
    bool Update(double dt) override;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float SmokeSize;
    float FlameSize;
    std::int32_t FlamesMade = 0;
    fire_drops_t Drops;
    std::int32_t DropsMade = 0;
    std::uint32_t FireColour;
    std::uint32_t DropColour;
    bool LowLayer;

protected:
    struct style_t {
        bool overlay;  // smoke, flames and rings drawn without depth test
        std::int32_t flames;
        double flameInterval;
        double seconds;
    };
    CFireBurstBase(const D3DXVECTOR3& position, const fire_drops_t& drops, std::uint32_t fireColour,
                   std::uint32_t dropColour, bool lowLayer, float smokeSize, float flameSize, const style_t& style);

private:
    std::int32_t LayerType() const { return LowLayer ? 3 : 5; }
    void SpawnDrop();
    void SpawnFlame();
    style_t style_;
};

class CFire final : public CFireBurstBase {
public:
    // The low layer puts smoke and flames on render type and layer 3.
    CFire(const D3DXVECTOR3& position, float dropSize, float bounce, std::int32_t dropCount, std::uint32_t fireColour,
          std::uint32_t dropColour, bool lowLayer, double dropInterval, double dropLifetime, float smokeSize,
          float flameSize);
};

class CMolotov final : public CFireBurstBase {
public:
    CMolotov(const D3DXVECTOR3& position, float dropSize, float bounce, std::int32_t dropCount, std::uint32_t fireColour,
             std::uint32_t dropColour, double dropInterval, double dropLifetime, float smokeSize, float flameSize);
};

class CMoveFire final : public CEffect {
public:
    // A duration that is not positive and finite ends the fire at once, showing nothing.
    CMoveFire(const D3DXVECTOR3& start, const D3DXVECTOR3& end, std::uint32_t colour, double duration, float size);
    bool Update(double dt) override;

    EffectResources Resources;
    double Duration;
    D3DXVECTOR3 Start;
    D3DXVECTOR3 End;
    float Size;
    std::uint32_t Colour;
};

}  // namespace efEffect

// A smoke puff that drifts out, slows and rises ever faster over its life, starting at the start
// time; the molotov's ignores depth.
CBillboard* SpawnMolotovSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, double startTime,
                              float spread, std::int32_t renderType);
CBillboard* SpawnFireSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, double startTime,
                           float spread, std::int32_t renderType, bool depthTest);
void SpawnMolotovBurst(const D3DXVECTOR3& point, float size);
void SpawnMolotovBurstLoud(const D3DXVECTOR3& point, float size);
void SpawnMolotovBurstRings(const D3DXVECTOR3& point, float size);
