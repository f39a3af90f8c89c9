// Fireballs: a shrinking smoke ball with afterimages that flies to a target and leaves smoke on
// its way, and the launchers that cast it with a muzzle flash and set the target on fire.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CFireball final : public CEffect {
public:
    // Registers itself, sends the ball on its way and plays the launch sounds. A flight time that
    // is not positive and finite arrives at once.
    CFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour, double flightTime, float size);
    // A smoke puff on the path for every 0.025 s crossed; false once the flight time is reached.
    bool Update(double dt) override;

    double FlightTime() const { return flightTime_; }

private:
    double flightTime_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 target_;
    float size_;
    std::uint32_t colour_;
};

}  // namespace efEffect

// A fireball in the element's colours (1 red, 4 yellow, 5 pink, 7 blue, any other white) with
// smoke at the muzzle and fires at the target when it arrives.
void LaunchFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, std::int32_t element,
                    double flightTime);
void LaunchRedFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, double flightTime);
void LaunchBlueFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, double flightTime);
