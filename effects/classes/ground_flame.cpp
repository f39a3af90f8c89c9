/*
 * Lights a row of flames along x and provides the bounds helpers and the step count conversion
 * that go with it. CGroundFlame::Update ages the existing bounds, then calls LightStep for the
 * steps that have come due. A step leaves behind a CFlame that puffs smoke on its own clock,
 * streaks, a sound and an invisible bounds billboard, which stays in bounds_ until its life is
 * over.
 */
#include "effects/classes/ground_flame.h"

#include <cmath>

#include "effects/classes/upper.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "framework/scene_links.h"

namespace efEffect {

CFlame::CFlame(const D3DXVECTOR3& position, double duration, double smokeLifetime, double emitInterval,
               float smokeSize, float rise, std::uint32_t colour)
    : CEffect(0.0),
      duration_(duration),
      smokeLifetime_(smokeLifetime),
      emitInterval_(emitInterval),
      position_(position),
      smokeSize_(smokeSize),
      rise_(rise),
      colour_(colour)
{
}

bool CFlame::Update(double dt)
{
    // A long step emits the puffs it passed together, so the number of puffs does not depend on
    // the frame rate.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, emitInterval_); n > 0; --n)
        SpawnFlameSmoke(position_, colour_, smokeSize_, rise_, smokeLifetime_);
    return duration_ > Elapsed;
}

CGroundFlame::CGroundFlame(const EffectRequest& request, std::uint32_t colour, bool large)
    : CEffect(5, kUpdateOrdinary, 1, request.startTime, kRegisterNone),
      origin_(request.position),
      stepLength_(request.angle),
      size_(request.scale),
      colour_(colour),
      large_(large)
{
    const std::int32_t steps = FlameStepsFromFloat(request.param1);
    // The sign moves into the step length, so the count can be unsigned: -5.7 becomes five steps
    // with the length negated.
    if (steps < 0) stepLength_ = -stepLength_;
    stepCount_ = static_cast<std::uint32_t>(std::abs(steps));
}

void CGroundFlame::LightStep()
{
    const std::uint32_t j = stepsDone_;
    // The row runs along x only. With size 2 and length 1 the flames stand 3 apart, the first at
    // the origin.
    const D3DXVECTOR3 at(origin_.x + size_ * stepLength_ * 1.5f * static_cast<float>(j), origin_.y + 0.3f, origin_.z);
    PrimitiveDesc desc(at, D3DXVECTOR2(size_, 0.0f), 0xFFFFFFFFu);
    desc.pivotY = 1.0f;
    auto bound = std::make_unique<CBillboard>(desc, flameLifetime_, 5);
    const float c = large_ ? 1.2f : 1.0f;
    bound->SetChannel(kChannelSize, AnimLerp2, EaseSqrtRise25, {c * size_, 1.5f * c * size_});
    // Step j is due at j * stepInterval_; if step 2 is lit at 0.25 s, its bound starts 0.05 s old
    // and keeps to the timetable.
    bound->Elapsed = Elapsed - static_cast<double>(j) * stepInterval_;
    bounds_.push_back(std::move(bound));
    // Smoke is emitted for 0.4 s and a puff lives 0.4 s, so the last one is gone within
    // flameLifetime_.
    const double flameSeconds = flameLifetime_ * 0.5;
    new CFlame(at, flameSeconds, flameSeconds, 0.03, 1.5f * size_, 3.0f * size_, colour_);
    PlaySE(u"ef064", 100, 0.0);
    for (int i = 0; i < 2; ++i) {
        const float w = size_ * 2.8f * DrawBetween(0.8f, 1.2f);
        SpawnWindStreak(at, colour_, flameLifetime_, 0.4f * w, w, 5);
        SpawnWindStreak(at, colour_, flameLifetime_, 0.2f * w, 0.7f * w, 5);
    }
    if (large_) new CUpper(at, 0xC8C85032u, 1.0f, false, 5, 1.2f * size_);
    ++stepsDone_;
}

bool CGroundFlame::Update(double dt)
{
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    // Must come before new steps are lit: their bounds already start at the right age and would
    // otherwise be advanced twice.
    AdvanceBillboardBounds(bounds_, dt);
    // Also protects the last line, where stepCount_ - 1 would wrap to a huge unsigned value for 0.
    if (stepCount_ == 0) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, stepInterval_); n > 0 && stepsDone_ < stepCount_; --n) {
        LightStep();
        if (stepsDone_ == stepCount_ && large_) PlaySE(u"ef063", 100, 0.0);
    }
    // Five steps last 0.4 + 0.8 = 1.2 s.
    return Elapsed < static_cast<double>(stepCount_ - 1) * stepInterval_ + flameLifetime_;
}

void AdvanceBillboardBounds(std::vector<std::unique_ptr<CBillboard>>& bounds, double dt)
{
    for (auto& bound : bounds) {
        if (bound == nullptr) continue;
        bound->Elapsed += dt;
        // The slot is emptied, not erased, so the vector does not shift during the loop.
        if (!bound->Update(dt)) bound.reset();
    }
}

void CollectBillboardBounds(const std::vector<std::unique_ptr<CBillboard>>& bounds, std::vector<BoundsRect>* out)
{
    for (const auto& bound : bounds) {
        if (bound == nullptr) continue;
        float rect[4];
        bound->GetScreenRect(rect);
        out->push_back({rect[0], rect[1], rect[2], rect[3]});
    }
}

void CGroundFlame::CollectBounds(std::vector<BoundsRect>* out)
{
    CollectBillboardBounds(bounds_, out);
}

}  // namespace efEffect

std::int32_t FlameStepsFromFloat(float value)
{
    // Tested first because fmin and fmax ignore a NaN operand, which would turn NaN into 64 steps.
    if (std::isnan(value)) return 0;
    const auto limit = static_cast<float>(efEffect::kMaxFlameSteps);
    // Clamped before the cast, since converting a float outside the integer range is undefined.
    // 100 gives 64 and -3.7 gives -3.
    return static_cast<std::int32_t>(std::fmax(-limit, std::fmin(limit, value)));
}
