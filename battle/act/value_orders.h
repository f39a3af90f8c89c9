// Orders that show a unit's values on the HUD: a valet's panel joining the cockpit.
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::battle::act {

// The valet's panel joins the cockpit; the order takes no time on its units' track.
class add_valet_cockpit_t final : public toppable_t {
public:
    using toppable_t::toppable_t;
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t actor_id = 0;
    std::int32_t level = 0;
    double hp = 0.0;
    double max_hp = 0.0;
    std::int32_t valet_unit = 0;  // the unit whose panel joins
    Interface::valet_order_t valet_order;
};

}  // namespace rothmel::battle::act
