// Fire breath and fire burst. A breath is a fan of five jets, each a stream of short registered
// tasks that sweep a line at 100 units a second dropping "smoke" puffs that grow toward the far
// end. A burst throws one fire ball down at an angle; where its flight ends it flashes a ring
// and eight smaller balls fly out in a star. Bursts are made unregistered: their owner
// registers them (keeping them after their end) or updates them itself, and deletes them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CFireBreath final : public CEffect {
public:
    // Registered at once; a negative elapsed time is the start delay.
    CFireBreath(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, std::uint32_t colour,
                double startElapsed);
    // A sweep without a positive, finite time ends at once and drops nothing.
    bool Update(double dt) override;

    double FlightTime;
    D3DXVECTOR3 Start;
    D3DXVECTOR3 Target;
    float Size;
    std::uint32_t Colour;
};

class CFireBurst final : public CEffect {
public:
    CFireBurst(const D3DXVECTOR3& start, float size, std::uint32_t colour, double startElapsed);
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    D3DXVECTOR3 Start;
    float Size;
    std::uint32_t Colour;
    float Angle = 0.0f;
    std::unique_ptr<CBillboard> Head;
    std::vector<std::unique_ptr<CBillboard>> Fragments;

private:
    bool Advance(double step);
    void Burst();
    void Trail(double step);
};

}  // namespace efEffect

// The colour of a breath for an element number (1 red, 2 blue, 3 green, 4 yellow, 5 purple,
// 6 orange; any other red).
std::uint32_t FireBreathColour(std::int32_t element);
// Jets from a duration: one task per 0.2 s, at least one and at most kMaxBreathTasks.
std::uint32_t FireBreathTaskCount(double duration);
inline constexpr std::uint32_t kMaxBreathTasks = 64;
// Five jets fanned 18 degrees apart about the line from the origin to the target.
void SpawnFireBreath(const D3DXVECTOR3& origin, const D3DXVECTOR3& target, float size, std::int32_t element,
                     double duration);
// The head of a ball flying the distance along an angle in the x-y plane within the lifetime.
CBillboard* NewFireBurstBall(const D3DXVECTOR3& p, std::uint32_t colour, float angle, float distance, double lifetime,
                             float size);
// The request gives the start time, position, facing (sign of the angle value), size (scale),
// the dive as a share of half a turn (second extra value) and the actor flag (third extra value,
// read from the variant). A throw without a finite distance or a positive, finite time flies no
// ball and ends on its first update.
efEffect::CFireBurst* LaunchFireBurst(const EffectRequest& request, std::uint32_t colour);
