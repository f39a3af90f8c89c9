// Rising bursts: tube rings that widen and flatten every 0.05 s while "ball_02" streaks shoot
// out and up every 0.005 s, until sixty streaks have flown.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CUpper final : public CEffect {
public:
    // A height factor of exactly 0 counts as 1. With sounds it plays its three burst sounds. A
    // colour without RGB on render type 5 takes the rainbow palette in turn.
    CUpper(const D3DXVECTOR3& position, std::uint32_t colour, float heightFactor, bool sounds, std::int32_t renderType,
           float size);
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    std::int32_t StreakCount = 0;
    float HeightFactor;
    std::int32_t RenderType;

private:
    void SpawnRing();
    // False once the sixtieth streak is out.
    bool SpawnStreak();
    std::uint32_t PaletteColour(std::uint32_t& counter) const;
};

// Resets the rainbow palette's shared ring and streak positions (a new effect session).
void ResetUpperPalette();

}  // namespace efEffect

efEffect::CUpper* NewUpperOrange(const D3DXVECTOR3& position, float size);
efEffect::CUpper* NewUpperRed(const D3DXVECTOR3& position, float size);
efEffect::CUpper* NewUpperWhite(const D3DXVECTOR3& position, float size);
// Three waves of a dark and a coloured burst, 0.3 s apart.
void SpawnUpperWaves(const D3DXVECTOR3& position, float size);
void SpawnUpperWavesLow(const D3DXVECTOR3& position, float size);
