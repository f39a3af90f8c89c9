// Clouds over a battle unit: an item use that fails puffs small smoke trios for 1.2 s, blindness
// wraps the unit in ten waves of smoke of its colour, and the bubble cloud rises bubbles out of
// a disc with smoke (the blind waves are such clouds without bubbles).
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CBatFailItem final : public CEffect {
public:
    // Registered at once.
    CBatFailItem(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t smokeColour,
                 std::uint32_t secondColour);
    // Three sounds at 0.01 s, a smoke step every 0.02 s; ends at 1.2 s.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    float HeightFactor;
    std::uint32_t SmokeColour;
    // Kept for callers; the smoke does not use it.
    std::uint32_t SecondColour;
    std::int32_t RenderType = 5;
};

class CBatBlind final : public CEffect {
public:
    // Registered behind the other tasks of its layer.
    CBatBlind(const D3DXVECTOR3& position, float size, std::uint32_t colour);
    // A wave at once and then at each tenth of a second, at most one a frame; ends with the tenth.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    std::int32_t WaveCount = 0;
};

}  // namespace efEffect

// The blindness of the request's unit: its position and scale, in orange smoke.
efEffect::CBatBlind* NewBatBlind(const EffectRequest& request);
// Bubbles spread over a disc, 0.02 s apart (none for a count of 0 or less), two smoke balls and
// four smoke clouds already 0.4 s into their run.
void SpawnBubbleCloud(const D3DXVECTOR3& position, float size, std::uint32_t colour, std::int32_t bubbleCount);
// A green cloud of sixty bubbles with four sounds.
void SpawnBubbleBurst(const D3DXVECTOR3& position, float size);
