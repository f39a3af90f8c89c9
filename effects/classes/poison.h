// A unit being poisoned: for 0.6 s trios of smoke puffs are thrown in around it, then for another
// 0.6 s bubbles rise, one step every 0.04 s. Around it the spawners of poison skills and hits:
// clouds, mists and bursts with rings of rising balls, single puffs, a camera-facing spiral of
// smoke, paired black and coloured clouds, and a spider web.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CBillboard;

namespace efEffect {

class CBatPoison final : public CEffect {
public:
    // Registered at once; holds the smoke texture while it lives. Callers may delay it.
    CBatPoison(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t smokeColour,
               std::uint32_t bubbleColour, std::int32_t bubbleRenderType);
    // Smoke steps below 0.6 s, bubble steps after; ends at 1.2 s.
    bool Update(double dt) override;

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float Size;
    float HeightFactor;
    std::uint32_t SmokeColour;
    std::uint32_t BubbleColour;
    std::int32_t BubbleRenderType;

private:
    void RaiseBubble() const;
};

}  // namespace efEffect

// One smoke step of a status cloud: three puffs thrown in toward the unit from a random point
// around and above it, falling by the height factor.
void SpawnSettlingSmoke(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t colour);

// A green poison cloud of a third of the scale, with two sounds.
void SpawnPoisonCloud(const D3DXVECTOR3& position, float scale);
// A cloud and a ring of rising green balls.
void SpawnPoisonMist(const D3DXVECTOR3& position, float scale);
// A larger mist with a smoke burst already 0.4 s into its run.
void SpawnPoisonBurst(const D3DXVECTOR3& position, float scale);
// A triple impact above the point, green streaks and sparks once it has struck, two hit sounds,
// and a poison burst.
void SpawnPoisonStrike(const D3DXVECTOR3& position, float scale);
// A "smoke_00" puff thrown out within the spread and pushed up; it starts at the start elapsed
// time (negative: later). Null when it cannot be registered.
CBillboard* SpawnPoisonPuff(const D3DXVECTOR3& position, std::uint32_t colour, float size, float spread,
                            std::int32_t renderType, double lifetime, double startElapsed);
// 200 steps of a spiral facing the camera, winding inward over the turn angle, each four puffs
// (black and purple, on both sides); the steps start over the spread time, then two clouds.
void SpawnPoisonSpiral(const D3DXVECTOR3& position, float size, float radius, float turn, double spreadTime);
// A black and a red poison cloud with seven sounds.
void SpawnPoisonPair(const D3DXVECTOR3& position, float scale);
// Five webs opening 0.07 s apart, with their sounds.
void SpawnSpiderWeb(const D3DXVECTOR3& position, float scale);
