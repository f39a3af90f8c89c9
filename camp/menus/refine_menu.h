// The refinery's refine list: the carried items, of which the weapons can be raised. Choosing one
// opens a small menu of how many levels the purse pays for; choosing a count raises the weapon,
// charges the summed price and flashes the screen white.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camp/lists/list_menu.h"
#include "camp/lists/packed_plugin.h"

namespace rothmel::camp {

// Step count k (1, 2, ...) to the negative summed price of raising the entry by k levels.
using refine_levels_t = std::map<std::int32_t, std::int32_t>;
// Fills levels for the entry from the prices of the levels (build_up_cost_table): every step up
// to the table's last level (list_all), or only those the amount pays for; a price below 0 from
// a file counts as 0. False when the entry has no record or no level lies above it.
bool refine_levels(refine_levels_t& levels, const std::vector<std::int32_t>& prices, const item_t& entry, std::int64_t amount,
                   bool list_all);

class refine_menu_t final : public itemlike_submenu_t {
public:
    class data_t final : public belongings_item_data_t {
    public:
        using belongings_item_data_t::belongings_item_data_t;
        bool enabled() const override { return true; }
        // White for a weapon that can still be raised, else grey.
        std::uint32_t colour(bool enabled) const override;
        // A weapon that can be raised: its description one level up and the price of that level.
        void describe(holders_t& holders, std::int32_t mode) const override;
        void show_description(holders_t& holders) const override { describe(holders, 1); }
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

        bool raisable() const;
    };

    class plugin_t final : public belongings_plugin_t {
    public:
        using belongings_plugin_t::belongings_plugin_t;
        void menu_origin(D3DXVECTOR2& origin) const override;
        std::u16string caption() const override;
        bool has_close_row() const override { return true; }
        std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) override;

        // The status row the refine raises, underlined while the list is open.
        std::shared_ptr<void> remark;
    };

    refine_menu_t(const pre_shared::self_t<refine_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    bool node_flag() const override { return false; }
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    refine_levels_t levels;
    D3DXVECTOR2 anchor;
    std::shared_ptr<void> item_page;
    // Whether level rows (not a message) were listed when the menu last opened.
    bool levels_listed = false;

private:
    const data_t& refine_row() const { return static_cast<const data_t&>(*row); }
    // The message that stands in for the level rows, 0 when there are levels to list; fills
    // levels either way (with every level when only the money is short).
    text_id refusal();
    // Raises the weapon by up to k levels and charges what was raised.
    void refine(std::int32_t k, core::frame_t& frame);
};

// Fills the camp's opener of command 44.
void InstallRefineMenu();

}  // namespace rothmel::camp
