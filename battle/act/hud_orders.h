// Toppable orders that change the battle HUD when their units' queued work has played: overlays,
// the music, gauges, the scope, log lines and pop-ups. None of them holds its units' track.
#pragma once
#include <cstdint>
#include <memory>

#include "base/basic_string.h"
#include "battle/act/order.h"

namespace rothmel::battle::act {

// A toppable kind whose body queues nothing; others derive from it with their fields.
class hud_toppable_t : public toppable_t {
public:
    hud_toppable_t() : toppable_t(0) {}
};

class scope_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t size_class = 0;
    std::weak_ptr<const void> target;
    bool immediate = false;
};

// Switches one overlay on or off.
class show_alert_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    bool show = false;
};

class show_anacoustic_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    bool show = false;
};

class show_loss_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    bool show = false;
};

class show_dark_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    float darkness = 0.0f;
    std::int32_t key = 0;
};

// The music kept before time stood still plays again.
class restore_the_world_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
};

class change_tp_t final : public hud_toppable_t, public has_target_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    std::int32_t tp = 0;
    std::int32_t max_tp = 0;
    bool immediate = false;
};

class change_dp_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    std::int32_t dp = 0;
};

// Recorded by the logic; the panels follow the valets' turns by themselves.
class change_valet_turn_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
};

class log_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    std::int32_t kind = 0;
    std::uint64_t order_key = 0;
    basic_string_t<char16_t> text;
    std::weak_ptr<void> holder;
    double delay = 0.0;
};

class pop_item_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    std::int32_t item = 0;
    std::int32_t cell_x = 0;
    std::int32_t cell_z = 0;
    bool twice = false;
};

// Sets the switch that keeps every marked unit's marker waiting; later work of its units waits
// for it.
class marker_blind_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    bool blind = false;
};

// The presentation's marker value becomes marker_value when reset is set; then its marker state
// follows the value. Later work of its units waits for the update.
class upd_marker_t final : public hud_toppable_t {
public:
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;
    bool reset = false;
    std::int32_t marker_value = 0;
    bool radar_flag = false;
};

}  // namespace rothmel::battle::act
