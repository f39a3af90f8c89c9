// Flames: CFlame puffs "smoke_00" at a fixed interval; CGroundFlame lights a row of flames step
// by step across the ground, each step with wind streaks, a sound and, in the large form, a
// rising burst. A ground flame is made unregistered: its owner registers it (keeping it after
// its end) or updates it itself, and deletes it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CFlame final : public CEffect {
public:
    CFlame(const D3DXVECTOR3& position, double duration, double smokeLifetime, double emitInterval, float smokeSize,
           float rise, std::uint32_t colour);
    bool Update(double dt) override;

private:
    double duration_;
    double smokeLifetime_;
    double emitInterval_;
    D3DXVECTOR3 position_;
    float smokeSize_;
    float rise_;
    std::uint32_t colour_;
};

// At most this many steps: a step count from a request beyond it is cut down.
inline constexpr std::uint32_t kMaxFlameSteps = 64;

// Advances the billboards an effect keeps as its bounds; one that ends leaves an empty slot.
void AdvanceBillboardBounds(std::vector<std::unique_ptr<CBillboard>>& bounds, double dt);
// The screen rectangles of the billboards an effect keeps as its bounds (empty slots skipped).
void CollectBillboardBounds(const std::vector<std::unique_ptr<CBillboard>>& bounds, std::vector<BoundsRect>* out);

class CGroundFlame final : public CEffect {
public:
    // The request gives the start time, origin, step length (angle value), size (scale) and the
    // step count (second extra value; a negative count runs the row the other way).
    CGroundFlame(const EffectRequest& request, std::uint32_t colour, bool large);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::uint32_t StepsDone() const { return stepsDone_; }
    std::uint32_t StepCount() const { return stepCount_; }
    float StepLength() const { return stepLength_; }

private:
    void LightStep();

    double flameLifetime_ = 0.8;
    double stepInterval_ = 0.1;
    EffectResources resources_;
    D3DXVECTOR3 origin_;
    float stepLength_;
    float size_;
    std::uint32_t colour_;
    std::uint32_t stepsDone_ = 0;
    std::uint32_t stepCount_;
    bool large_;
    std::vector<std::unique_ptr<CBillboard>> bounds_;
};

}  // namespace efEffect

// A step count from a request float: truncated toward zero, its size at most kMaxFlameSteps;
// NaN gives 0.
std::int32_t FlameStepsFromFloat(float value);
