// Finishers: the god power charges along a direction with shrinking tube rings and releases a
// burst, a thrust, a fan of coloured sparks and rings widening back; the fourth sword skill raises
// a light pillar with spinning tube rings and rising red smoke; the fifth opens rings and a
// rotating attack and lays two smoke trails spiralling outward.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

inline constexpr std::int32_t kGodPowerSparks = 24;
inline constexpr std::int32_t kGodPowerReleaseRings = 3;
// More charge rings than this are not made (a count below 0 makes none).
inline constexpr std::int32_t kGodPowerMaxChargeRings = 32;

class CGodPower final : public CEffect {
public:
    // Charges for 0.15 s per ring, each ring 0.15 s after the one before; the direction is
    // normalised.
    CGodPower(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, std::int32_t count, float size);
    // Releases in the frame that crosses the charge time, then sparks every 0.02 s and rings every
    // 0.1 s; ends when both are complete.
    bool Update(double dt) override;

    double ChargeTime;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Size;
    std::int32_t SparkCount = 0;
    std::int32_t RingCount = 0;

private:
    void Release() const;
    void SpawnSpark() const;
    void SpawnReleaseRing() const;
};

class CSwordSkill04 final : public CEffect {
public:
    // Raises the pillar with its three glows and plays eight sounds.
    CSwordSkill04(const D3DXVECTOR3& position, float size);
    // A spinning tube ring every 0.1 s (ending with the sixth) and red smoke every 0.01 s.
    bool Update(double dt) override;

    double Duration = 1.0;
    D3DXVECTOR3 Position;
    float Size;
    std::int32_t RingCount = 0;

private:
    void SpawnSmoke() const;
};

class CSwordSkill05 final : public CEffect {
public:
    CSwordSkill05(const D3DXVECTOR3& position, float size);
    // A pair of smoke puffs every 0.01 / turns s along a spiral of two turns until the duration.
    bool Update(double dt) override;

    double Duration = 1.0;
    D3DXVECTOR3 Position;
    float Size;
    float SmokeSize;
    float Turns = 2.0f;
    std::int32_t SmokeCount = 0;
};

}  // namespace efEffect

// The fifth sword skill: rings, a rotating attack, six widening tube rings, ten sounds and its
// spiral task.
efEffect::CSwordSkill05* NewSwordSkill05(const D3DXVECTOR3& position, float size);
