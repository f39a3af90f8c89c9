// The shortcut list: one row per slot of the main character, 1 to 9 and 0, each showing what the
// slot holds and whether it can be used now; choosing a row uses it as its own list would. A
// skill slot shows the row of its skill list; an item slot the carried piece (a have row), a
// grey row when none is carried (devoid) or an empty row when the item is unknown to the tables.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "camp/menus/shortcut_menus.h"

namespace rothmel::camp {

class shortcuts_menu_t final {
public:
    shortcuts_menu_t() = delete;

    struct common_data_t {
        std::int32_t number = 0;
    };

    // "<number> {00}<name>".
    static std::u16string row_name(std::int32_t number, const std::u16string& name);

    // A skill, devil, repos or summon slot: the list's own row, usable only while available.
    template <class Row>
    class skill_data_t final : public Row, public common_data_t {
    public:
        template <class... Args>
        skill_data_t(std::int32_t number, bool available, Args&&... args)
            : Row(std::forward<Args>(args)...), common_data_t{number}, available(available)
        {
        }
        std::u16string name() const override { return row_name(number, Row::name()); }
        std::u16string note() const override { return {}; }
        bool enabled() const override { return available && Row::enabled(); }
        void show_description(holders_t& holders) const override
        {
            if (available) Row::show_description(holders);
        }
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<skill_data_t>(*this); }

        bool available;
    };

    // A carried piece; what choosing it does depends on its use state.
    class have_data_t final : public packed_items_item_data_t, public common_data_t {
    public:
        enum use_state_t : std::int32_t {
            unknown = 0,
            unusable = 1,
            appraise = 2,
            refused = 3,
            extra = 4,
            use = 5,
            equip = 6,
            unequip = 7,
            action_first = 8,
            action_second = 9,
            action_third = 10,
            transfer = 11,
        };

        have_data_t(system_t& system, const item_t& entry, item_container_t& container, std::uint32_t index, std::int32_t number)
            : packed_items_item_data_t(system, entry, container, index), common_data_t{number}
        {
        }
        std::u16string name() const override;
        std::u16string note() const override { return {}; }
        bool enabled() const override { return use_state() != unusable; }
        // The battle's preview of what choosing the row would do.
        void show_description(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<have_data_t>(*this); }

        // Computed on first need.
        std::int32_t use_state() const;

    private:
        std::int32_t compute_use_state() const;
        mutable std::int32_t use_state_ = unknown;
    };

    // An item slot whose piece is not carried.
    class devoid_data_t final : public item_data_t, public common_data_t {
    public:
        devoid_data_t(system_t& system, const item_t& entry, std::int32_t number) : item_data_t(system, entry), common_data_t{number} {}
        // The name, and the enhancement of an individual item when it has one.
        std::u16string name() const override;
        std::u16string note() const override { return {}; }
        bool enabled() const override { return false; }
        void show_description(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t&, core::frame_t&) const override { return -1; }
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<devoid_data_t>(*this); }
    };

    class empty_data_t final : public itemlike_data_t, public common_data_t {
    public:
        empty_data_t(system_t& system, std::int32_t number) : itemlike_data_t(system), common_data_t{number} {}
        std::pair<std::int32_t, std::int32_t> key() const override { return {0, 0}; }
        std::u16string name() const override;
        std::u16string note() const override { return {}; }
        bool enabled() const override { return false; }
        void describe(holders_t&, std::int32_t) const override {}
        void show_description(holders_t&) const override {}
        std::int32_t choose(itemlike_menu_t&, core::frame_t&) const override { return -1; }
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<empty_data_t>(*this); }
    };

    class plugin_t final : public itemlike_plugin_t {
    public:
        // remembered_row: the slot to put the cursor on at the first fill, -1 none.
        plugin_t(system_t& system, std::int32_t remembered_row) : itemlike_plugin_t(system), remembered_row(remembered_row) {}
        std::int32_t visible_rows() const override { return -1; }
        std::int32_t width() const override { return -1; }
        void menu_origin(D3DXVECTOR2& origin) const override { origin = {160.0f, 140.0f}; }
        std::u16string caption() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        std::int32_t initial_row() const override { return std::exchange(remembered_row, -1); }
        bool has_close_row() const override { return true; }
        bool uses_balloon() const override { return false; }
        bool number_keys_pick() const override { return true; }
        bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }

        mutable std::int32_t remembered_row;
    };
};

// Opens the appraise (use state 2), extra (4) or transfer (11) list of a carried item; filled by
// the camp's item lists. Answers whether it opened.
using shortcut_tool_opener_t =
    std::function<bool(itemlike_menu_t& parent, std::int32_t use_state, std::int32_t item_id, std::int32_t index)>;
shortcut_tool_opener_t& ShortcutToolListOpener();

// Fills the command menu's opener of command 50 and the shortcut facility's list.
void InstallShortcutMenus();

}  // namespace rothmel::camp
