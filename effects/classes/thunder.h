// Lightning skills: a thunderstorm that strikes the free cells of a 6 x 6 grid at random, 100
// strikes a second, until all but one are struck (CThunder), and one strike after a delay that a
// warning glow announces (CThunderVolt).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

inline constexpr std::int32_t kThunderGridSide = 6;
inline constexpr std::int32_t kThunderCells = kThunderGridSide * kThunderGridSide;

class CThunder final : public CEffect {
public:
    CThunder(const D3DXVECTOR3& position, float boltHeight, float boltWidth, float flashSize);
    bool Update(double dt) override;

    // Cell (b, a) is entry a + 6 b.
    bool Struck(std::int32_t cell) const { return cells_[static_cast<std::size_t>(cell)] != 0; }
    std::int32_t StruckCount() const { return struckCount_; }

private:
    // False when the storm is over.
    bool Strike();
    // The offset of a free cell, marked struck; a random point of the grid's disc when none is
    // found in 10000 tries.
    D3DXVECTOR3 PickOffset();

    D3DXVECTOR3 position_;
    float boltWidth_;
    float flashSize_;
    std::array<std::int32_t, kThunderCells> cells_{};
    std::int32_t struckCount_ = 1;
    float boltHeight_;
};

// Ends 1 s after its strike; everything it shows is made at construction with its delay.
class CThunderVolt final : public CEffect {
public:
    CThunderVolt(const D3DXVECTOR3& position, std::uint8_t variant, double delay, double startTime, float size);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

private:
    std::unique_ptr<CBillboard> bounds_;
    D3DXVECTOR3 position_;
    float size_;
    std::uint8_t variant_;
    double delay_;
};

}  // namespace efEffect

bool SpawnThunderFlash(const D3DXVECTOR3& p, float lifetime, float size, std::uint32_t colour);
void SpawnBlueThunderBall(const D3DXVECTOR3& position, float scale);
// Three tapered bolts of a second from the top point down to the ground point, the first of the
// width, the others of the width times the factor; the texture null for the bolts' own.
void SpawnTaperedBolts(const D3DXVECTOR3& top, const D3DXVECTOR3& ground, float width, float others, double delay,
                       const char16_t* texture);
