// Revival and blessing: the revival raises two light pillars, lets crosses fall, bursts into
// cross sparkles and ends with ten spells of wind streaks; the fortune raises two pillars that
// change colour under a short shower of tinted crosses, three of them staggered. The cross
// afterglow is a one-shot ring, sparkle and flock of twinkling crosses.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CRevival final : public CEffect {
public:
    // Registers itself, raises its pillars and plays its opening sound. A pair count of 0 leaves
    // out the sparkle pairs and their sounds; a sparkle size of 0 the large sparkle.
    CRevival(const D3DXVECTOR3& position, float scale, std::int32_t sparklePairs, float sparkleSize,
             bool alternateColours);

    // Crosses until 1.0 s, the sparkle burst at 1.2 s, then a wind spell every 0.1 s; false at
    // the tenth.
    bool Update(double dt) override;

    std::int32_t WindTicks() const { return windTicks_; }

private:
    void SpawnCross() const;
    void SpawnSparkles() const;
    void SpawnWind() const;

    D3DXVECTOR3 position_;
    float scale_;
    std::int32_t windTicks_ = 0;
    std::int32_t sparklePairs_;
    float sparkleSize_;
    bool alternate_;
};

class CFortune final : public CEffect {
public:
    // Spawns nothing until its first update; a negative elapsed time delays that.
    CFortune(const D3DXVECTOR3& position, float scale, std::uint32_t firstColour, std::uint32_t secondColour,
             double pillarLifetime, double elapsed = 0.0);

    // Pillars on the first update, crosses until 0.4 s; false after that, when nothing more is
    // spawned (the particles live on by themselves).
    bool Update(double dt) override;

private:
    void SpawnCross() const;

    double pillarLifetime_;
    D3DXVECTOR3 position_;
    float scale_;
    std::uint32_t firstColour_;
    std::uint32_t secondColour_;
    float first_[4];
    float second_[4];
    bool started_ = false;
};

}  // namespace efEffect

// Three blessings at the position, the second and third 0.3 s and 0.6 s after the first.
void SpawnFortune(const D3DXVECTOR3& position, float scale);
// A growing ring, a cross sparkle and 32 twinkling crosses flying out toward the camera's side.
void PlayCrossAfterglow(const D3DXVECTOR3& position, float size);
