// The one list menu of the camp: every list is this menu with its own plug-in. It builds its
// widget from the plug-in's answers, adds the close and empty rows and the footer (caption and
// page label), turns pages with Left and Right, shows the balloon description of the row under
// the cursor and hands the choice of a row to its handler; what a row or command answers is
// applied as a result of the menu tree.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "camp/camp_links.h"
#include "camp/lists/list_plugin.h"
#include "camp/lists/packed_plugin.h"
#include "camp/menu_node.h"
#include "framework/frame.h"

namespace rothmel::camp {

class itemlike_menu_t final : public menu_node_t, public organizable_t {
public:
    using choose_handler_t = std::function<std::int32_t(itemlike_menu_t& list, const itemlike_data_t& row, core::frame_t& frame)>;

    itemlike_menu_t(const pre_shared::self_t<itemlike_menu_t>& self, system_t& system, const lineage_t& lineage,
                    std::unique_ptr<itemlike_plugin_t> plugin, choose_handler_t choose_handler);

    float submenu_left(float left, float width, float offset) const override { return plugin->submenu_left(left, width, offset); }
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void cancel(core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;
    std::int32_t restored_row(std::int32_t stored) const override;
    // Builds the list again when the plug-in asks for it, else announces the cursor again.
    void on_switch_player(std::int32_t member) override;

    // Organising through the plug-in, when it can.
    bool organize_locked() const override { return organize_locked_; }
    item_container_t* begin_organize() override;
    // Organises, rebuilds the list in its place and marks the organise row done.
    void organize() override;

    std::unique_ptr<itemlike_plugin_t> plugin;
    std::shared_ptr<void> balloon_hold;
    choose_handler_t choose_handler;
    D3DXVECTOR2 origin;
    // Takes the slot keys while the list lives (take_slot_key).
    std::shared_ptr<inputter::node_t> slot_keys;

private:
    // Whether the organise row is shown; organises at once where the settings ask for it.
    bool decide_organize_row();
    void populate(widget::menu::menu_t& widget, bool has_header, bool organize_row);
    void add_header(widget::menu::menu_t& widget) const;
    bool filter_input(menu2::Input_ID& action, bool repeat);
    void apply(std::int32_t result, core::frame_t& frame);
    void organize_on_decide(core::frame_t& frame);
    std::int32_t closing_result(core::frame_t& frame);

    bool organize_locked_ = true;
};

// Whether a Control (Shift) key, left or right, is down now.
bool control_held();
bool shift_held();
// Where the camp's item lists open: centred on the screen, 50 to the left, at the submenus' top.
D3DXVECTOR2 centred_list_origin(std::int32_t width);

// The handler the camp's lists use: the chosen row's own choose.
std::int32_t choose_row(itemlike_menu_t& list, const itemlike_data_t& row, core::frame_t& frame);

// A list with the plug-in as the parent's child, silently; empty when no widget could be shown.
std::shared_ptr<itemlike_menu_t> make_list(menu_node_t& parent, std::unique_ptr<itemlike_plugin_t> plugin);
// make_list, then the parent keeps its place, the input pass ends and "se001" plays; "se003"
// when no list could be shown. Whether it opened.
bool open_list(menu_node_t& parent, std::unique_ptr<itemlike_plugin_t> plugin, core::frame_t& frame);

// Opens Menu (made with the parent's lineage and the arguments) beside the parent's chosen row:
// the parent keeps its place for when the menu closes and the input pass ends. Empty, after
// "se003", when no menu could be shown.
template <class Menu, class... Args>
std::shared_ptr<Menu> open_row_menu(menu_node_t& parent, core::frame_t& frame, Args&&... args)
{
    const store_t position = parent.capture_position();
    auto menu = make_pre_shared<Menu>(*parent.system, parent.lineage, std::forward<Args>(args)...);
    if (!menu || !menu->menu) {
        PlayCampSound(u"se003");
        return nullptr;
    }
    parent.store = position;
    frame.input_enabled = false;
    return menu;
}

// A menu opened for one row of a list; it keeps its own copy of the row, so that the list may be
// rebuilt under it.
class itemlike_submenu_t : public menu_node_t {
public:
    itemlike_submenu_t(const pre_shared::self_t<itemlike_submenu_t>& self, system_t& system, const lineage_t& lineage,
                       const itemlike_data_t& row)
        : menu_node_t(self, system, lineage), row(row.clone())
    {
    }

    std::unique_ptr<itemlike_data_t> row;
};

// A row submenu whose rows are commands carried as integers (negative: disabled). A handled
// result asks for a save point; any other explains the command's refusal in a notice.
class itemlike_submenu_ex : public itemlike_submenu_t {
public:
    using itemlike_submenu_t::itemlike_submenu_t;

    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;
    // A result of the menu tree, or -1 when nothing happened.
    virtual std::int32_t choose_command(text_id command, core::frame_t& frame) = 0;
    virtual void command_cursor(text_id, holders_t&) {}
};

// Where a submenu opens beside the chosen row of the nearest open menu of its lineage: the
// menu's right edge less 7 plus x_offset, the cursor's visible row plus row_offset; the
// widget's default (NaN) when there is none.
D3DXVECTOR2 submenu_anchor(const node_t& node, std::int32_t x_offset, std::int32_t row_offset);

// A list's layout as the anchor reads it: left, top of the rows, width and row height.
struct list_geometry_t {
    float left = 0;
    float top = 0;
    float width = 0;
    std::int32_t row_height = 0;
};
D3DXVECTOR2 anchor_point(const list_geometry_t& list, std::int32_t visible_row, std::int32_t x_offset, std::int32_t row_offset);

}  // namespace rothmel::camp
