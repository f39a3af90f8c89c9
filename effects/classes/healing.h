// Healing circles: crosses spiral up from the ground in two turns, burst in a fountain at the top
// with a flash, then sparkle for a number of ticks; and the point cure: wind streaks spinning
// round a point, then a burst of glows, a cross flash and (large) a ring.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

class CHealing final : public CEffect {
public:
    // Registers itself and plays its opening sound. The colour's alpha is the crosses' alpha
    // level; 0 ticks end the circle at the fountain.
    CHealing(const D3DXVECTOR3& position, float sizeFactor, std::uint32_t colour, std::int32_t ticks,
             float sparkleSize, float radius, float height);

    // Later crosses follow the new centre.
    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    // The alpha level of the crosses made afterwards; 0 ends the circle at its next update.
    void SetActive(int level) override { alphaLevel_ = level; }
    bool Update(double dt) override;

    std::int32_t TicksDone() const { return ticksDone_; }

private:
    void SpawnCross(const D3DXVECTOR3& at, bool fountain);
    bool Sparkle(double dt);

    EffectResources resources_;
    D3DXVECTOR3 position_;
    float radius_;
    float height_;
    float particleSize_;
    std::uint32_t colour_;
    std::int32_t alphaLevel_;
    bool sound_ = true;
    double loopTime_ = 0.0;
    std::int32_t ticks_;
    std::int32_t ticksDone_ = 0;
    float sparkleSize_;
};

class CPointCure final : public CEffect {
public:
    // Registers itself and plays its opening sound.
    CPointCure(const D3DXVECTOR3& position, std::uint32_t colour, bool large, float factor, float size);

    void SetPosition(const D3DXVECTOR3& position) override { position_ = position; }
    // Replaces the colour's alpha with the level's low byte.
    void SetActive(int level) override;
    // Ends with its burst at 0.4 s.
    bool Update(double dt) override;

private:
    void SpawnWind();
    void Burst();
    void SpawnCrossFlash(float rotation);

    D3DXVECTOR3 position_;
    float size_;
    std::uint32_t colour_;
    bool large_;
    float factor_;
};

}  // namespace efEffect

// A purple healing circle of six sparkle ticks.
void SpawnHealingLoop(const D3DXVECTOR3& p, float size);
// Blue and purple healing circles without sparkles.
void SpawnBlueHealing(const D3DXVECTOR3& p, float size, float height);
void SpawnPurpleHealing(const D3DXVECTOR3& p, float size, float height);
// Falling streaks and twinkles of light over a purple healing that starts 0.3 s later; the
// healing is returned.
efEffect::CHealing* SpawnLightColumn(const D3DXVECTOR3& p, float radius, float height);
