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

// A fade of an actor's visibility token toward 1 or 0; when it gets there, or finds no token, it
// removes itself and lets the token go.
class visibility_fade_t : public suicider::node_t, public suicider::has_on_suicide, public advancer::node_t {
public:
    static constexpr double kRate = 2.0;

    void advance(core::frame_t& frame) override;
    void on_suicide(bool forced) override;
    // Ends the fade where it stands and hands its token back.
    std::shared_ptr<double> stop();

    std::shared_ptr<double> level;
    double rate = kRate;

protected:
    visibility_fade_t(std::shared_ptr<double> level, double target) : level(std::move(level)), target_(target) {}

private:
    double target_;
};

class fadein_t final : public visibility_fade_t {
public:
    explicit fadein_t(std::shared_ptr<double> level) : visibility_fade_t(std::move(level), 1.0) {}
};

class fadeout_t final : public visibility_fade_t {
public:
    explicit fadeout_t(std::shared_ptr<double> level) : visibility_fade_t(std::move(level), 0.0) {}
};

// on: fades the actor in (at once: fully visible now); off, only for actors that may vanish:
// fades it out (at once: invisible now), its marker hidden while it is faded. At once, the marker
// is refreshed first.
void ignite_actor(actor_t& actor, bool on, bool at_once);

// Eight puffs of smoke of size 10 x size in two rows above and before the point, scattered by up
// to the size, and the sound "sc113".
void vanish_puffs(const D3DXVECTOR3& at, float size);

}  // namespace rothmel::Interface
