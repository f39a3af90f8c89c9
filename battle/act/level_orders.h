// Toppable orders that show a unit's HP or level changing: its panel, its footer, the pop-up
// number and, for a level gained away from the party, a look at the unit.
#pragma once
#include <cstdint>
#include <string>

#include "battle/act/hp_display.h"
#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

class pop_hp_t final : public toppable_t, public has_target_t {
public:
    pop_hp_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    hp_ex hp;
    stratum::both_edge_t cells{};
    bool flag = false;
    double delay = 0.0;
};

// The player's panel (or else a valet's), the footer always, and the number unless it is 0.
class change_hp_t final : public toppable_t, public has_target_t {
public:
    change_hp_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    hp_ex hp;
    std::int32_t footer_flag = 0;
    stratum::both_edge_t cells{};
    bool player = false;
    bool valet = false;
    bool pop = false;
    double delay = 0.0;
};

// Later work of the unit waits for the whole chain, the camera's visit included.
class change_lv_t final : public toppable_t, public has_target_t {
public:
    change_lv_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t level = 0;
    double to = 0.0;
    double max = 0.0;
    std::int32_t pops = 0;
    stratum::both_edge_t cells{};
    std::int32_t footer_flag = 0;
    bool player = false;
    bool valet = false;
    bool pop_flag = false;
    std::int32_t focus = 0;  // the unit the camera follows afterwards; 0 no visit; -1 none to return to

private:
    // The panel's level and HP; true when the camera went to the cells.
    bool queue_panel_or_visit(Interface::interface_t& facade, start_t& chain) const;
};

// The footer shows the text as the unit's name, or, without a text, its HP gauge.
driver::node_ptr footer_command(Interface::interface_t& facade, std::int32_t unit, const std::u16string& footer,
                                double hp, double max_hp, std::int32_t footer_flag);

// The unit's actor takes another record: with its transformation effects and sound unless it is
// told not to show them or is busy; the footer follows.
class modify_actor_t final : public toppable_t, public has_target_t {
public:
    modify_actor_t() : toppable_t(0) {}
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t actor_unit = 0;
    stratum::both_edge_t cells{};
    bool quick = false;
    std::int32_t race = 0;      // the btActor record
    float dress_a = 0.0f;       // size
    float dress_b = 0.0f;       // alpha
    bool dress_flag = false;
    bool no_show = false;
    bool instant = false;       // the pauses are as short as they can be
    std::int32_t dress_value = 0;  // the display kind
    std::u16string footer;      // empty: the HP gauge instead
    double to = 0.0;
    double max = 0.0;
    std::int32_t footer_flag = 0;
};

}  // namespace rothmel::battle::act
