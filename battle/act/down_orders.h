// Toppable orders that play a unit's down; neither holds the unit's track.
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "battle/act/suborder.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

class dead_to_hide_t final : public toppable_t, public has_target_t {
public:
    dead_to_hide_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t sub_id = 0;
    stratum::both_edge_t cells{};
    bool marked = false;
    bool result_flag = false;
    bool vanish = false;
    std::int32_t kind = 0;
};

// The down without motion, event or effect, after an optional delay.
class dead_to_hide_like_t final : public toppable_t, public has_target_t {
public:
    dead_to_hide_like_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t sub_id = 0;
    std::uint8_t value = 0;
    bool vanish = false;
    double delay = 0.0;
};

// An action's down of a unit, on the free track once the action's motion is over.
class dead_to_hide_like_so final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit = 0;
    std::int32_t sub_id = 0;
    bool with_motion = false;
    bool vanish = false;
};

}  // namespace rothmel::battle::act
