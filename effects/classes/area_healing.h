// A healing area: crosses rise over the ground for about half a second, then sparkles flash in
// six ticks and the effect ends. The leaf healing adds three leaf bursts.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CAreaHealing final : public CEffect {
public:
    // Registers itself and plays its opening sound.
    CAreaHealing(const D3DXVECTOR3& position, float size, float height, float factor, float sparkleSize);

    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    // The alpha level of the crosses made afterwards; 0 ends the effect at its next update.
    void SetActive(int level) override { alphaLevel_ = level; }
    bool Update(double dt) override;

    std::int32_t SparkleTicksDone() const { return sparkleTickCount_; }

private:
    void RaiseCross();
    void FlashSparkles();

    EffectResources resources_;
    D3DXVECTOR3 position_;
    float size_;
    float height_;
    float crossFactor_;
    std::uint32_t colour_ = 0x6464C8u;
    std::int32_t alphaLevel_ = 200;
    bool sound_ = true;
    std::int32_t sparkleTicks_ = 6;
    std::int32_t sparkleTickCount_ = 0;
    float sparkleSize_;
};

}  // namespace efEffect

void SpawnAreaHealing(const D3DXVECTOR3& p, float size, float height);
// An area healing with three leaf bursts rising 0.2 s apart.
void SpawnLeafHealing(const D3DXVECTOR3& p, float scale, float height);
