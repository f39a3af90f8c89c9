// The command menu: the first menu of every command facility, a short list of the commands the
// facility offers. Grey commands explain their refusal; save, load and return to title call out
// to the system menus and the script; every list of the camp opens through the opener table.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "camp/facilities.h"
#include "camp/menu_node.h"

namespace rothmel::camp {

class command_menu_t final : public menu_node_t {
public:
    // The scene's command menu, or empty (and nothing opened) when its widget cannot be made.
    static std::shared_ptr<command_menu_t> create(system_t& system);

    command_menu_t(const pre_shared::self_t<command_menu_t>& self, system_t& system, const lineage_t& lineage);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    command_facilitator_t* commands;
    std::shared_ptr<void> balloon_hold;

private:
    void populate(widget::menu::menu_t& widget);
    void save_or_load(bool save, core::frame_t& frame);
    void return_to_title(core::frame_t& frame);
    void open_child(text_id command, core::frame_t& frame);
};

// The camp's lists, menus and submenus by the command that opens them; each answers whether it
// opened. The command menu then keeps its place, ends the input pass and plays "se001"; a
// command without an opener, or whose opener refused, buzzes.
using list_opener_t = std::function<bool(command_menu_t& parent)>;
std::map<text_id, list_opener_t>& ListOpeners();
// The shortcut facility's list (its first menu): answers whether it opened.
std::function<bool(system_t& system, std::int32_t shortcut)>& ShortcutListOpener();

}  // namespace rothmel::camp
