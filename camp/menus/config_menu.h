// The camp's options (command 69): a short menu leading to the key configuration, the battle
// options, the window's system menu and the end of the camp; and the battle options submenu,
// which switches three battle settings and the item-organise mode, each written at once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "camp/menu_node.h"

namespace rothmel::camp {

class config_menu_t final : public menu_node_t {
public:
    config_menu_t(const pre_shared::self_t<config_menu_t>& self, system_t& system, const lineage_t& lineage);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::shared_ptr<void> balloon_token;
    D3DXVECTOR2 position;

private:
    void end_camp(core::frame_t& frame);
};

class any_config_menu_t final : public menu_node_t {
public:
    any_config_menu_t(const pre_shared::self_t<any_config_menu_t>& self, system_t& system, const lineage_t& lineage);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::shared_ptr<void> balloon_token;
    D3DXVECTOR2 position;
};

// A row's label with its icon tags: "{00} label" ("{00}{00} label" for a mode row), and the
// check mark after a grave accent when the option is on.
std::u16string option_text(const std::u16string& label, bool on, bool sub);
// The balloon text of an organise mode from text 14 of "app": the mode's explanation, and for
// every mode but 2 the closing note on a new line; lines become "/{00}".
std::u16string organise_mode_help(const std::u16string& list, std::int32_t mode);

// The integer value of a row (signed or unsigned kind); nothing for any other value.
std::optional<std::int32_t> row_value(const any::CAny& value);
// Whether the camp runs over a battle.
bool in_battle(const node_t& node);

// Opens the options menu under a parent; false when it cannot be made.
bool open_config_menu(menu_node_t& parent);

// Opens a child menu made by make: the parent keeps its place, ends the input pass and plays
// "se001"; "se003" when the child cannot be made.
bool open_child_menu(menu_node_t& parent, core::frame_t& frame, const std::function<std::shared_ptr<menu_node_t>()>& make);

}  // namespace rothmel::camp
