// Trading in a shop. Names follow the shop: the goods list is the shop selling (sell_menu_t,
// the player buys, commands 45 and 53), the sale list the shop buying (buy_menu_t, the player
// sells, command 46). Choosing a row opens a small quantity menu beside it; the trade happens
// when a quantity is chosen, through the scene's money viewer, which keeps the currency.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "camp/camp_links.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/trade_rules.h"
#include "framework/frame.h"

namespace rothmel::camp {

class trade_menu_t : public itemlike_submenu_t {
public:
    // A row with its price: the currency change one unit causes (negative for goods).
    class data_t : public item_data_t {
    public:
        data_t(system_t& system, const item_t& entry, std::int32_t price) : item_data_t(system, entry), price(price) {}
        void describe(holders_t& holders, std::int32_t mode) const override;
        // The money preview of n units, then the item's description.
        void describe_quantity(holders_t& holders, std::int32_t mode, std::int32_t quantity) const;

        std::int32_t price;
    };

    // What both trading lists share: ten rows a page, a close row, centred on the screen.
    class plugin_t : public itemlike_plugin_t, public paged_item_plugin_t {
    public:
        explicit plugin_t(system_t& system) : itemlike_plugin_t(system) {}
        std::int32_t visible_rows() const override;
        void menu_origin(D3DXVECTOR2& origin) const override;
        std::u16string page_label() const override { return label(); }
        std::u16string row_prefix() const override { return u"{00}{00}"; }
        bool has_close_row() const override { return true; }
        bool paged() const override { return true; }
        std::int32_t page() const override { return paged_item_plugin_t::page; }
        std::int32_t page_count() const override { return paged_item_plugin_t::page_count; }
        bool turn_page(std::int32_t delta, bool clamp) override { return turn(delta, clamp); }
    };

    trade_menu_t(const pre_shared::self_t<trade_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    bool node_flag() const override { return false; }
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    const data_t& trade_row() const { return static_cast<const data_t&>(*row); }
    // Whether the quantities were listed (not a message) when the menu last opened.
    bool quantities_listed = false;

protected:
    // The quantity rows (largest first) and the back row; or the message alone.
    void open_quantities(const trade_offer_t& offer, std::int32_t format_id, std::int32_t single_id, std::int32_t font_size);
    // The back row and a quantity below 1 close the menu; true when the value was one of them.
    bool close_on(const any::CAny& value, core::frame_t& frame);

    D3DXVECTOR2 anchor;
};

// The player buys.
class sell_menu_t final : public trade_menu_t {
public:
    class data_t final : public trade_menu_t::data_t {
    public:
        using trade_menu_t::data_t::data_t;
        // The carried count and the price; empty on a copy the quantity menu keeps.
        std::u16string note() const override;
        bool enabled() const override { return price < 0; }
        void show_description(holders_t& holders) const override { describe(holders, 1); }
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override;

        const std::unordered_map<std::int32_t, std::int64_t>* held = nullptr;
    };
    class plugin_t final : public trade_menu_t::plugin_t {
    public:
        plugin_t(system_t& system, std::int32_t mode);
        std::int32_t width() const override { return 462; }
        std::u16string caption() const override;
        std::u16string header_note() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;

        std::int32_t mode;

    private:
        std::unordered_map<std::int32_t, std::int64_t> held_;
    };

    sell_menu_t(const pre_shared::self_t<sell_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
};

// The player sells.
class buy_menu_t final : public trade_menu_t {
public:
    class data_t final : public trade_menu_t::data_t, public item_data_t::holding_t {
    public:
        data_t(system_t& system, const item_t& entry, std::int32_t price, item_container_t& container, std::uint32_t index)
            : trade_menu_t::data_t(system, entry, price), item_data_t::holding_t{&container, index}
        {
        }
        std::u16string note() const override;
        bool enabled() const override { return price > 0; }
        void show_description(holders_t& holders) const override { describe(holders, 3); }
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }
    };
    class plugin_t final : public trade_menu_t::plugin_t {
    public:
        using trade_menu_t::plugin_t::plugin_t;
        std::int32_t width() const override { return 399; }
        std::u16string caption() const override;
        std::u16string header_note() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        // The bag's pieces go into shortcut slots as in the belongings.
        bool number_keys_register() const override { return true; }
    };

    buy_menu_t(const pre_shared::self_t<buy_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;

private:
    const data_t& sale_row() const { return static_cast<const data_t&>(*row); }
};

// Opens the chosen row's menu beside the list, which keeps its place: "se001" when the menu
// listed choices (its flag `listed`), "se003" for a message alone; -1 and "se003" when no menu
// could be made.
template <class Menu, class Row, class Flag>
std::int32_t open_listing_row_menu(itemlike_menu_t& list, const Row& row, core::frame_t& frame, Flag listed)
{
    const auto menu = open_row_menu<Menu>(list, frame, row);
    if (!menu)
        return -1;
    PlayCampSound((*menu).*listed ? u"se001" : u"se003");
    return result_done;
}

// A quantity menu's side keys: Left backs out, Right decides.
void use_side_keys(widget::menu::menu_t& widget);

// Fills the camp's openers of commands 45, 46 and 53.
void InstallTradeMenus();

}  // namespace rothmel::camp
