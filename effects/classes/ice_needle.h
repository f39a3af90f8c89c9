// A row of ice needles that burst out of the ground one step after another: each step raises
// five crystal meshes with glows, wind streaks and a sound, and each crystal shatters into
// fragments, flying crosses and shards when its time is up. Made unregistered unless asked: its
// owner registers it (keeping it after its end) or updates it itself, and deletes it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

class CEffectModel;
struct EffectRequest;

namespace efEffect {

class CIceNeedle final : public CEffect {
public:
    // Step counts below 1 become 1, above kMaxNeedleSteps that many.
    CIceNeedle(const D3DXVECTOR3& origin, std::int32_t steps, bool registered, double startTime, float stepLength,
               float size);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::uint32_t StepsDone() const { return stepsDone_; }

private:
    void LightStep();
    void SpawnCrystal(const D3DXVECTOR3& at, float z, float height, int k, double start);

    double needleLifetime_ = 0.8;
    double stepInterval_ = 0.18;
    EffectResources resources_;
    D3DXVECTOR3 origin_;
    float stepLength_;
    D3DXVECTOR3 lean_;
    float size_;
    std::uint32_t stepsDone_ = 0;
    std::uint32_t stepCount_;
    std::vector<std::unique_ptr<CBillboard>> bounds_;
};

// An ice pillar: six levels of three single-step needles, formed from the top down. The task
// itself only frames the pillar for the bounds outline; the needles run by themselves. Made
// unregistered: its owner registers it (keeping it after its end) or updates it itself.
class CIceSpecial final : public CEffect {
public:
    CIceSpecial(const D3DXVECTOR3& top, float height, float width, double startTime);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    double Duration = 1.2;
    D3DXVECTOR3 Top;
    float Height;
    float Width;

private:
    std::vector<std::unique_ptr<CBillboard>> bounds_;
    bool framed_ = false;
};

}  // namespace efEffect

// At most this many steps in a row.
inline constexpr std::int32_t kMaxNeedleSteps = 64;

// From a request: the step count from the second extra value (its sign turns the row round).
efEffect::CIceNeedle* NewIceNeedle(const EffectRequest& request);
// From a request's position, scale and start time: the pillar's eighteen needles, registered,
// and the unregistered frame task.
efEffect::CIceSpecial* NewIceSpecial(const EffectRequest& request);
// The finish of every crystal: it shatters, and a crystal of size 0.5 or more throws crosses and
// shards. Always false.
bool ShatterIceNeedle(CEffectModel* crystal);
