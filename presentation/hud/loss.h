// The loss dimming: while shown, the gauge panels fade to their dimmed look at 2 per second and
// the gauges under units of kinds 12 and 13 step aside; hidden, the panels come back and the
// overlay removes itself once they are whole again.
#pragma once
#include <functional>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::Interface {

class implement_t;

class loss_t final : public advancer::node_t, public suicider::node_t, public enable_pre_shared_from_this<loss_t> {
public:
    // `apply` hands the value (1 whole, 0 fully dimmed) to the gauge panels.
    loss_t(const pre_shared::self_t<loss_t>& self, implement_t& presentation, std::function<void(double)> apply);

    void advance(core::frame_t& frame) override;
    void set(bool show, bool immediate);
    void step(double dt);
    bool holding() const { return hold != nullptr; }

    implement_t& presentation;
    std::function<void(double)> apply;
    double value = 1.0;
    std::shared_ptr<int> hold;
};

}  // namespace rothmel::Interface
