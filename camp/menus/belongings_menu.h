// The belongings: the carried items, ten a page, each opening a small action menu beside it
// (use a stack, equip or take off a worn item, back; over a battle also throw and drop, the
// battle's interface deciding what each may do). The camp itself cannot use items outside
// the caves; the action then buzzes and explains why.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "camp/lists/list_menu.h"
#include "camp/lists/packed_plugin.h"

namespace rothmel::camp {

class belongings_menu_t final : public itemlike_submenu_ex {
public:
    class data_t final : public belongings_item_data_t {
    public:
        using belongings_item_data_t::belongings_item_data_t;
        bool enabled() const override { return true; }
        void show_description(holders_t& holders) const override { describe(holders, 3); }
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }
    };

    class plugin_t final : public belongings_plugin_t {
    public:
        // label: the command that opened the list (34 or 35); only the caption shows it.
        plugin_t(system_t& system, text_id label) : belongings_plugin_t(system), label(label) {}
        // The label with the carried count and the bag's limit.
        std::u16string caption() const override;
        bool has_close_row() const override { return true; }
        std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) override;

        text_id label;
    };

    // cursor_row: the chosen row among the list's visible rows; the menu rises with it.
    belongings_menu_t(const pre_shared::self_t<belongings_menu_t>& self, system_t& system, const lineage_t& lineage,
                      const data_t& row, std::int32_t cursor_row);

    void open() override;
    std::int32_t choose_command(text_id command, core::frame_t& frame) override;
    void command_cursor(text_id command, holders_t& holders) override;
    // The equip and take-off actions depend on who is shown: they are listed again for the new
    // member.
    void on_switch_player(std::int32_t member) override;

    // For the member the equip (true) or take-off (false) action was offered to.
    std::unordered_map<std::int32_t, bool> equip_marks;
    D3DXVECTOR2 anchor;
    std::int32_t cursor_row;
    std::shared_ptr<void> item_page;
    bool member_independent = true;

private:
    const data_t& belongings_row() const { return static_cast<const data_t&>(*row); }
    // Beside this menu, the list of what the tool may work on.
    std::int32_t open_tool_list(std::int32_t use_state, core::frame_t& frame);
    // The actions in order, each with whether it is enabled.
    std::vector<std::pair<text_id, bool>> list_actions();
};

// Where the action menu opens: level with the anchor, raised the lower the chosen row lies (all
// the way once it is 14 rows down) so that the actions stay on the screen.
float action_menu_top(float anchor_y, std::int32_t actions, std::int32_t cursor_row);

// Fills the camp's openers of commands 34 and 35.
void InstallBelongingsMenu();

}  // namespace rothmel::camp
