// The resonance: seven rainbow rings, one every 0.09 s, each a flat ring widening on the ground
// and a textured tube spreading out under it, every ring passing into the next one's colour.
#pragma once
#include <array>
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

inline constexpr std::array<std::uint32_t, 7> kResonanceColours = {
    0xC8C83232u, 0xC8C86432u, 0xC8969632u, 0xC832C832u, 0xC86464C8u, 0xC83232C8u, 0xC8643296u,
};

class CResonance final : public CEffect {
public:
    CResonance(const D3DXVECTOR3& position, float size);
    // A ring for each 0.09 s boundary crossed, never more than seven in all; false after the
    // seventh.
    bool Update(double dt) override;

    std::int32_t Rings() const { return colourIndex_; }

private:
    void EmitRing();

    D3DXVECTOR3 position_;
    float size_;
    std::int32_t colourIndex_ = 0;
};

}  // namespace efEffect
