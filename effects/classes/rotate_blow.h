// The rotating blow: two counter-rotating tubes, two widening rings and a smoke puff at once,
// then wind discs climbing the axis and, for the first half, a spray of spark streaks; in a red
// or a blue colour set.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CRotateBlow final : public CEffect {
public:
    // Registers itself and spawns the tubes, rings and smoke.
    CRotateBlow(const D3DXVECTOR3& position, float radius, float height, bool blue, double duration);
    // Ends 0.3 s before the duration.
    bool Update(double dt) override;

    double Duration;
    D3DXVECTOR3 Position;
    float Radius;
    float Height;
    std::uint32_t Colour;
    bool Blue;

private:
    void SpawnTubes() const;
    void SpawnDisc(double dt, std::uint64_t tick) const;
    void SpawnSpark() const;
};

}  // namespace efEffect

// The blue rotating blow of a scale with its rings and sounds.
void SpawnRotateBlow(const D3DXVECTOR3& p, float scale);
// Two flat rings of the colour and a white one twice as wide, a rotating blow of the radius and
// height (0.9 s) and its sounds.
void SpawnRingedRotateBlow(const D3DXVECTOR3& p, float ringSize, std::uint32_t ringColour, float radius, float height,
                           bool blue);
