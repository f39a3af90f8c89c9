// Impacts of heavy cuts and blasts: the shear hit's rune flashes and ball burst inside a tube ring,
// explosion bursts and spark streaks, and the larger blast of explosion sprites, converging
// streaks and rings.
#pragma once
#include "effects/framework/effect_task.h"

namespace efEffect {

// A one-frame effect: its first update opens three rune flashes and a ball burst and ends it.
class CShearHit final : public CEffect {
public:
    // The second point is taken for the callers' sake and not used.
    CShearHit(const D3DXVECTOR3& position, const D3DXVECTOR3& second, float scale);
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Scale;
};

}  // namespace efEffect

// The red shear hit: tube ring, two explosion bursts, white spark streaks, a hit burst and a
// CShearHit of a fifth of the size.
void SpawnShearHit(const D3DXVECTOR3& p, float size);
// The same with green explosions and burst.
void SpawnShearHitGreen(const D3DXVECTOR3& p, float size);
// A blast of explosion sprites along random directions, converging streaks (two when big),
// explosion bursts and rings; big scales all but the rings by 1.2.
void SpawnBlastHit(const D3DXVECTOR3& p, bool big, float size);
