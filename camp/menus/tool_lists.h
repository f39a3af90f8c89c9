// The lists in which the player picks the carried item a tool or a skill works on: the appraise
// list (a scroll that identifies), the extra list (a tool that raises an item's plus or gives a
// weapon an attribute), the transfer list (a tool that sends an item to storage, in a battle)
// and the food-to-sweets list (one skill on one food). Each lists the bag, grey where the tool
// cannot act, and finds the tool anew at every choice, since the bag may have changed meanwhile.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "camp/lists/packed_plugin.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::camp {

// Where a tool was when its list was made; the index is only a hint. A tool lying on the
// player's cell is that entry instead, used there through the battle.
struct tool_ref_t {
    std::int32_t id = 0;
    std::uint32_t index = 0;
    std::shared_ptr<const item_t> underfoot{};
};

// The tool's place in the items: the first of its id at or after the hint, else the first at
// all; nothing for id 0 or a tool no longer carried.
std::optional<std::uint32_t> find_tool(const item_container_t& items, const tool_ref_t& tool);

// Halves every digit of the colour tags ("[ffff40]" becomes "[888820]") in place, so that a
// disabled row's coloured name is dimmed too; the text keeps its length.
void dim_colour_tags(std::u16string& text);

// One row of these lists: a carried entry with the tool it is for.
class tool_target_data_t : public belongings_item_data_t {
public:
    tool_target_data_t(system_t& system, const item_t& entry, std::uint32_t index, const tool_ref_t& tool)
        : belongings_item_data_t(system, entry, index), tool(tool)
    {
    }
    void show_description(holders_t& holders) const override { describe(holders, 1); }

    // The entry at the row's index still exists.
    bool target_inside() const { return index < container->view().records.size(); }

    tool_ref_t tool;
};

// The bag, one row each, organised as it opens and never by the player; captioned with the
// name (group 1) of the tool or skill.
class tool_list_plugin_t final : public belongings_plugin_t {
public:
    using row_maker_t = std::function<std::unique_ptr<itemlike_data_t>(system_t&, const item_t&, std::uint32_t)>;

    tool_list_plugin_t(system_t& system, std::int32_t name_id, row_maker_t make)
        : belongings_plugin_t(system), name_id(name_id), make(std::move(make))
    {
    }
    float submenu_left(float left, float, float) const override { return left + 68.0f; }
    std::u16string caption() const override;
    // Restarts the held-cancel timing, so that a button still held from the menu that opened
    // the list does not act on it.
    void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
    bool has_close_row() const override { return true; }
    std::int32_t auto_organize_kind() const override { return 2; }
    // The rows' use depends on the member, so the list is built again for a new one.
    bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }
    // The rows are targets of the tool, not things to keep at hand.
    bool number_keys_register() const override { return false; }
    bool organize_locked() const override { return true; }
    std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) override
    {
        return make(*system, entry, index);
    }

    std::int32_t name_id;
    row_maker_t make;
    // The food-to-sweets list keeps the held-cancel timing as it runs.
    bool resets_long_cancel = true;
};

// Identifies an item that is not known yet (the battle does; the camp buzzes).
class appraise_data_t final : public tool_target_data_t {
public:
    using tool_target_data_t::tool_target_data_t;
    bool enabled() const override { return !entry.is_identified(); }
    std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
    std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<appraise_data_t>(*this); }
};

// Raises the plus of an item of the skill's type (effect kind 14) or gives a weapon the skill's
// attribute (15); the tool is spent afterwards.
class extra_data_t final : public tool_target_data_t {
public:
    extra_data_t(system_t& system, const item_t& entry, std::uint32_t index, const tool_ref_t& tool);
    bool enabled() const override;
    // The balloon compares the item as the tool would leave it.
    void adjust_describe_mode(std::int32_t& mode) const override;
    std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
    std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<extra_data_t>(*this); }

    const info::skillinf_t* skill;
};

// Sends one piece to storage; only in a battle. The tool's own stack needs a piece to spare.
class transfer_data_t final : public tool_target_data_t {
public:
    using tool_target_data_t::tool_target_data_t;
    // Dimmed colour tags when disabled.
    std::u16string name() const override;
    bool enabled() const override;
    std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
    std::unique_ptr<itemlike_data_t> clone() const override;

private:
    // 0 not yet known, 1 enabled, -1 disabled.
    mutable std::int32_t state_ = 0;
};

// Turns a food into sweets with the skill; the battle does, the camp buzzes.
class food2sweets_data_t final : public tool_target_data_t {
public:
    food2sweets_data_t(system_t& system, const item_t& entry, std::uint32_t index, const info::skillinf_t* skill)
        : tool_target_data_t(system, entry, index, {}), skill(skill)
    {
    }
    bool enabled() const override;
    std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
    std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<food2sweets_data_t>(*this); }

    const info::skillinf_t* skill;
};

// The list a carried tool opens when used: 2 appraise (special kind 1), 4 extra (kind 3, and 4
// outside a battle), 11 transfer (kind 6), for records of kinds 6, 10 and 11; 0 for an item
// used at once.
std::int32_t tool_use_state(const item_t& entry, bool in_battle);

// The appraise (use state 2), extra (4) or transfer (11) list for the tool; null for another
// state.
std::unique_ptr<tool_list_plugin_t> make_tool_list(system_t& system, std::int32_t use_state, const tool_ref_t& tool);

// Fills commands 92 (appraise) and 94 (transfer), the shortcut list's tool lists and the skill
// list's food-to-sweets list.
void InstallToolLists();

}  // namespace rothmel::camp
