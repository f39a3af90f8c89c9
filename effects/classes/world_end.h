// The world end: sparks gather into a glowing core, pillars of light rise around it, tube rings
// collapse into it and everything bursts in a flash that covers the screen. Its own clock runs at
// double speed; the particles it spawns keep theirs.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CWorldEnd final : public CEffect {
public:
    // Registers itself and plays its opening sounds; colours are RGB in the low 24 bits.
    CWorldEnd(const D3DXVECTOR3& position, std::uint32_t firstColour, std::uint32_t secondColour, float size);
    // Build-up until 3.0 of its own seconds, then one finale step per update; false from 6.5.
    bool Update(double dt) override;

private:
    void Gather(std::uint64_t ticks) const;
    void Glow(double e, double previous) const;
    void Pillars(double e, std::uint64_t ticks) const;
    void TubeRing() const;
    void Burst() const;

    std::int32_t phase_ = 0;
    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t first_;
    std::uint32_t second_;
};

}  // namespace efEffect
