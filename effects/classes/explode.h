// Light that gathers before a skill (CConcentrate: short streaks around a point) and explosion
// puffs that spread where it lands (CExplode: on a widening ring or sphere, or all at once).
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CBillboard;
class CPrimitive;

namespace efEffect {

class CConcentrate final : public CEffect {
public:
    CConcentrate(const D3DXVECTOR3& position, std::uint32_t colour, std::int32_t renderType, double duration,
                 double spawnInterval, float radius, float size);
    bool Update(double dt) override;

private:
    void SpawnStreak();

    EffectResources resources_;
    double duration_;
    double spawnInterval_;
    D3DXVECTOR3 position_;
    float radius_;
    float size_;
    std::uint32_t colour_;
    std::int32_t renderType_;
};

// An end radius of kExplodeBurst throws every puff at once over the start radius.
inline constexpr float kExplodeBurst = 3.4028235e38f;

class CExplode final : public CEffect {
public:
    CExplode(const D3DXVECTOR3& position, float endRadius, bool sphere, std::uint32_t colour, std::uint32_t puffMask,
             bool puffDepthTest, double duration, float puffSize, float startRadius);
    bool Update(double dt) override;
    void SpawnPuff(const D3DXVECTOR3& point);

    std::uint32_t PuffCount() const { return puffCount_; }

private:
    D3DXVECTOR3 Direction() const;

    EffectResources resources_;
    double duration_;
    D3DXVECTOR3 position_;
    float puffSize_;
    float startRadius_;
    float endRadius_;
    bool sphere_;
    std::uint32_t colour_;
    std::uint32_t puffMask_;
    std::uint32_t puffCount_ = 0;
    double spawnInterval_;
    bool puffDepthTest_;
};

}  // namespace efEffect

// Tube rings, two smokes, explosion puffs and two sounds.
void SpawnExplosion(const D3DXVECTOR3& position, std::uint32_t colour, float scale);
CBillboard* SpawnSparkBall(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float width,
                           float height, float rotation, float pivotTarget);
CBillboard* SpawnSparkBallShrinking(const D3DXVECTOR3& position, std::uint32_t colour, float width, float height,
                                    float rotation, float pivotY, double lifetime);
CPrimitive* SpawnFlyingStreak(const D3DXVECTOR3& position, std::uint32_t colour, float width, float height,
                              const D3DXVECTOR3& direction, float distance, double lifetime);
