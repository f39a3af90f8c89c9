// Smoke: a widening, rising ring of "smoke" puffs (CSmoke, 0.6 s of emission) and a boiling
// ball of "smoke_00" clusters (CSmokeBall), with the spawners of single puffs and preset smokes.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CBillboard;

namespace efEffect {

class CSmoke final : public CEffect {
public:
    // A null direction adds nothing to the puffs' flight.
    CSmoke(const D3DXVECTOR3& position, float endRadius, std::uint32_t colour, const D3DXVECTOR3* direction,
           double spawnInterval, float scale, float startRadius);
    bool Update(double dt) override;

private:
    void SpawnPuff(float radius, float spread, float rise, float lift);

    EffectResources resources_;
    D3DXVECTOR3 position_;
    float scale_;
    double spawnInterval_;
    float startRadius_;
    float endRadius_;
    std::uint32_t colour_;
    std::int32_t alpha_;
    bool hasDirection_;
    D3DXVECTOR3 direction_{0.0f, 0.0f, 0.0f};
};

// Clusters every 0.02 / rate s for 1 / rate s, alternating two greys; plays "ef072".
class CSmokeBall final : public CEffect {
public:
    CSmokeBall(const D3DXVECTOR3& position, double rate);
    bool Update(double dt) override;

private:
    EffectResources resources_;
    D3DXVECTOR3 position_;
    std::uint32_t colourA_ = 0xF0F0F0u;
    std::uint32_t colourB_ = 0xB4B4B4u;
    double rate_;
    bool toggle_ = false;
};

}  // namespace efEffect

// Three puffs 120 degrees apart that fly out, boil up and turn; lifetimes are divided by the
// time divisor.
void SpawnSmokeCluster(const D3DXVECTOR3& position, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                       double startElapsed, double timeDivisor);
CBillboard* SpawnSmokeParticle(const D3DXVECTOR3& position, std::uint32_t colour, float size,
                               const D3DXVECTOR3* velocity);
// A "smoke_00" puff drifting out in a random direction at the spread's speed; a positive start
// elapsed time makes it begin already aged.
CBillboard* SpawnSpreadSmoke(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float size,
                             bool depthTest, double startElapsed, float spread, std::int32_t renderType);
bool SpawnSmokePair(const D3DXVECTOR3& position, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                    double startElapsed);
efEffect::CSmoke* NewSmokeBurst(const D3DXVECTOR3& position, std::uint32_t colour, float radius);
// A ring widening from the position to the radius in 0.012 s steps from its start, its puffs
// scaled by the puff scale (the fourth value), with no direction of flight.
efEffect::CSmoke* NewSmoke(const D3DXVECTOR3& position, std::uint32_t colour, float radius, float puffScale);
efEffect::CSmoke* NewRisingSmoke(const D3DXVECTOR3& position, std::uint32_t colour, float radius,
                                 const D3DXVECTOR3* direction, double startElapsed);
