// The order that lights up a hidden floor object's actor once the object is found (a trap that
// reveals itself as it goes off and stays on the floor).
#pragma once
#include "battle/act/actor_orders.h"

namespace rothmel::battle::act {

class ignite_t final : public actor_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
};

}  // namespace rothmel::battle::act
