// Toppable orders that work on the batch itself: releasing objects once their units are done,
// moving the hold of a combined attack, and making the next step start apart from its group.
#pragma once
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

// When a combined attack has left a hold, the enemy's work goes on behind it.
class on_enemy_t final : public toppable_t {
public:
    on_enemy_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
};

// Drops the objects once the units' work has played; an order with no objects is not run.
class discard_t : public toppable_t {
public:
    discard_t() : toppable_t(0) {}
    bool can_run() const override { return !objects.empty(); }
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::vector<std::shared_ptr<const void>> objects;
};

class waited_discard_t final : public discard_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    double wait = 0.0;
};

// The unit's mirror image appears: the batch's next step starts without the group before it.
class mirror_t final : public toppable_t, public has_target_t {
public:
    mirror_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t value = 0;
    stratum::both_edge_t cells{};
};

}  // namespace rothmel::battle::act
