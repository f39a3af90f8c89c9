// Fading an actor in and out through its visibility token, an alpha source of its puppet: a fade
// drives the token toward 1 or 0 at 2.0 per second, so either fade ends within 0.5 s. And the
// smoke a vanishing unit leaves.
#pragma once
#include <memory>

#include "platform/gfx/d3dx_math.h"

#include "framework/node_families.h"
#include "framework/suicider.h"

namespace rothmel::Interface {

class actor_t;

class visibility_fade_t final : public advancer::node_t, public suicider::node_t {
public:
    static constexpr double kRate = 2.0;

    visibility_fade_t(std::shared_ptr<double> level, double target) : level_(std::move(level)), target_(target) {}

    void advance(core::frame_t& frame) override;
    // Ends the fade where it stands and hands its token back.
    std::shared_ptr<double> stop();

private:
    std::shared_ptr<double> level_;
    double target_;
};

// on: fades the actor in (at once: fully visible now); off, only for actors that may vanish:
// fades it out (at once: invisible now).
void ignite_actor(actor_t& actor, bool on, bool at_once);

// Eight puffs of smoke of size 10 x size in two rows above and before the point, scattered by up
// to the size, and the sound "sc113".
void vanish_puffs(const D3DXVECTOR3& at, float size);

}  // namespace rothmel::Interface
