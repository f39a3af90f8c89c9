// The camp's menu tree: every camp screen is a node owned by the camp core. A node opens its
// list widget, wires the widget's events to its own operations, joins the focus stack, and
// closes itself, back to the command menu or its whole lineage by the result its handlers
// answer. The camp scene ends when its last node is gone.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "camp/camp_scene.h"
#include "ui/list_menu.h"

namespace rothmel::camp {

// What a handler answers; values outside 0 to 6 are not handled (-1: refused, nothing happened;
// -2: left to the caller).
enum result_t : std::int32_t {
    result_done = 0,
    result_reopen = 1,
    result_remove = 2,
    result_remove_lineage = 3,
    result_first_level = 4,
    result_command_menu = 5,
    result_close_all = 6,
};

inline constexpr std::int32_t kNoRow = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kMenuDrawOrder = 0x7fffff81;
inline constexpr float kSubmenuTop = 133.0f;

class node_t : public suicider::node_t, public enable_pre_shared_from_this<node_t> {
public:
    using lineage_t = std::vector<std::weak_ptr<node_t>>;

    node_t(const pre_shared::self_t<node_t>& self, system_t& system, const lineage_t& lineage);
    ~node_t() override;

    // The node's widget joins the core's draw and input (menus only); with activate the core
    // takes ownership of the node and keeps the scene alive for it.
    virtual void attach(bool activate);
    virtual bool node_flag() const { return true; }
    virtual void reopen() {}
    virtual void refocus() {}
    // Removes this node and every live node of its lineage.
    void close_all();

    // Camp nodes alive in the program.
    static std::int32_t live_count();

    system_t* system;
    // The scene, for a node that outlives it in somebody's hands.
    std::weak_ptr<core::core_t> scene;
    lineage_t lineage;
    bool attached = false;
    std::int32_t closing_depth = 0;
    io_t* io;
    facilitator_t* facility;
};

// A saved place in a list, restored when the list is built again.
struct store_t {
    float scroll = NAN;
    std::int32_t row = kNoRow;
    std::int32_t page = 0;
    std::int32_t page_count = 1;
};

// The widget a menu opens: its font size, visible rows (negative: every row), width (NaN: fitted
// to the rows) and whether its rows have a second (right-aligned) cell.
struct menu_shape_t {
    std::int32_t font_size = 25;
    bool two_columns = false;
    std::int32_t rows = -1;
    float width = NAN;
};

class menu_node_t : public node_t, public on_switch_player_t, public suicider::has_on_suicide {
public:
    using populate_t = std::function<void(widget::menu::menu_t& widget)>;
    using holders_t = std::vector<std::shared_ptr<void>>;

    menu_node_t(const pre_shared::self_t<menu_node_t>& self, system_t& system, const lineage_t& lineage);
    ~menu_node_t() override;

    void attach(bool activate) override;
    void reopen() override;
    void refocus() override;
    virtual float submenu_left(float left, float width, float offset) const { return left + width + offset; }
    virtual void open() = 0;
    virtual void on_decide(const any::CAny& value, core::frame_t& frame) = 0;
    // Buzzes "se002", ends the input pass and removes the node.
    virtual void cancel(core::frame_t& frame);
    virtual void on_cursor(const any::CAny* value, holders_t& holders);
    // The row the cursor goes back to when the menu is built again on its stored row.
    virtual std::int32_t restored_row(std::int32_t stored) const { return std::max(stored, 0); }

    void on_switch_player(std::int32_t) override { refocus(); }
    void on_suicide(bool forced) override;

    // Builds the widget at the position (NaN coordinates: the widget's default) with the rows
    // populate adds; empty when no widget could be made.
    std::shared_ptr<widget::menu::menu_t> open_menu_at(D3DXVECTOR2 position, const populate_t& populate,
                                                       const menu_shape_t& shape = {});
    // Applies a handled result (0 to 6), ending the input pass; false for any other value.
    bool handle_result(std::int32_t result, core::frame_t& frame);
    // Beside the nearest open menu of the lineage, at y 133; NaN when there is none.
    D3DXVECTOR2 default_submenu_position() const;
    store_t capture_position() const;
    void close_to_first_level();
    void close_to_command_menu();
    // Builds the menu again with its stored place on the next frame.
    void reopen_next_frame();

    bool register_switch = true;
    std::shared_ptr<widget::menu::menu_t> menu;
    store_t store;
    holders_t cursor_holders;
    std::shared_ptr<void> pending_reopen;

private:
    void release_holders();
    void retire_menu();
    void wire(widget::menu::menu_t& widget);
    void close_lineage(bool keep_first_level);
};

// The menus in focus order, newest last, each once.
std::vector<std::weak_ptr<menu_node_t>>& focus_stack();
// Re-announces the cursor of the newest live menu.
void refocus_top_menu();

}  // namespace rothmel::camp
