// An actor bobbing up and down while its record says it floats: its centre rises (1 - cos t) +
// 0.1, between 0.1 and 2.1 units over 2 pi seconds, and holds still while the actor is stopped.
#pragma once
#include <memory>

#include "framework/node_families.h"
#include "presentation/interface/actor.h"

namespace rothmel::Interface {

class actor_t::floating_t final : public advancer::node_t {
public:
    explicit floating_t(std::weak_ptr<actor_t> actor) : actor(std::move(actor)) {}
    void advance(core::frame_t& frame) override;
    void step(double dt);

    std::weak_ptr<actor_t> actor;
    double t = 0.0;
};

}  // namespace rothmel::Interface
