// The barn's companion (valet) lists: buildup (54) buys levels with money, youkon (56) takes a
// valet's youkon back into the pool, youriki (61) buys ranks with money once the valet has the
// points. Every list is the camp's list menu with one row per valet; choosing a valet opens its
// development menu beside the row, and a development ends in the growth report.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camp/lists/list_menu.h"
#include "camp/menus/buildup_effect.h"
#include "camp/valet_sheet.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::camp {

class base_valets_menu_t {
public:
    // One valet: its name and what the list develops; the balloon shows its sheet.
    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& system, std::int32_t valet, valet_line_t line) : itemlike_data_t(system), valet(valet), line(line) {}
        std::pair<std::int32_t, std::int32_t> key() const override { return {valet, 0}; }
        std::u16string name() const override;
        // The valet's level.
        std::u16string note() const override;
        bool enabled() const override { return true; }
        void describe(holders_t& holders, std::int32_t mode) const override;
        void show_description(holders_t& holders) const override { describe(holders, 0); }
        // The sheet, and what the list's development would cost next.
        virtual void describe_valet(holders_t& holders) const;

        std::int32_t valet;
        valet_line_t line;
    };

    // The valets not left out, by their unit's sort key, then by id; a close row ends the list.
    class plugin_t : public itemlike_plugin_t {
    public:
        using itemlike_plugin_t::itemlike_plugin_t;
        void menu_origin(D3DXVECTOR2& origin) const override;
        text_id empty_text_id() const override { return 132; }
        bool has_close_row() const override { return true; }
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        virtual std::unique_ptr<data_t> make_row(std::int32_t valet) const = 0;
    };

    // The list of one kind of row, with its caption and page label (texts of group 0).
    template <class Row>
    class list_plugin_t : public plugin_t {
    public:
        list_plugin_t(system_t& system, text_id caption_text, text_id label_text)
            : plugin_t(system), caption_text_(caption_text), label_text_(label_text)
        {
        }
        std::u16string caption() const override { return text(0, caption_text_); }
        std::u16string page_label() const override { return text(0, label_text_); }
        std::unique_ptr<data_t> make_row(std::int32_t valet) const override { return std::make_unique<Row>(*system, valet); }

    private:
        text_id caption_text_;
        text_id label_text_;
    };
};

// The valets a barn list shows, in their order.
std::vector<std::int32_t> listed_valets();

// Asks the question (text with the valet's name); on yes: the snapshot, the action, the sheet
// and the growth report. close: the node is removed after a yes and stays after a no; else it
// reopens after the report or the no.
void valet_confirm(menu_node_t& node, std::int32_t valet, text_id question, std::function<void()> on_yes, bool close);

// --- buildup ------------------------------------------------------------------------------------

class buildup_menu_t final : public itemlike_submenu_t, public buildup_effect_t {
public:
    class data_t final : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& system, std::int32_t valet) : base_valets_menu_t::data_t(system, valet, valet_line_t::buildup) {}
        // The buildup level.
        std::u16string note() const override;
        // Grey at the level cap.
        std::uint32_t colour(bool enabled) const override;
        void describe_valet(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }
    };
    // While the buildup list is open the sheets tell the valets' best experience and level.
    class plugin_t final : public base_valets_menu_t::list_plugin_t<data_t> {
    public:
        plugin_t(system_t& system, text_id caption_text, text_id label_text);
        std::shared_ptr<bool> effect_flag = std::make_shared<bool>(true);
    };

    buildup_menu_t(const pre_shared::self_t<buildup_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    bool node_flag() const override { return false; }
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::int32_t valet() const { return static_cast<const data_t&>(*row).valet; }
    // The running totals the purse can pay: [0, one level, two levels, ...].
    std::vector<std::int32_t> costs;
    // Whether levels were offered (not a message) when the menu last opened.
    bool offered = false;

private:
    D3DXVECTOR2 anchor_;
};

// --- youkon -------------------------------------------------------------------------------------

class youkon_menu_t final {
public:
    youkon_menu_t() = delete;

    class data_t final : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& system, std::int32_t valet) : base_valets_menu_t::data_t(system, valet, valet_line_t::youkon) {}
        // The youkon assigned in slots 1 to 3.
        std::u16string note() const override;
        // The sheet and the youkon panel of all three slots.
        void describe_valet(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }
    };
    using plugin_t = base_valets_menu_t::list_plugin_t<data_t>;
};

// What a valet's youkon reset takes from each slot: all of it, or only what the pool still takes;
// the rest stays in the slots, taken from the last slot first.
std::array<std::int32_t, 4> youkon_reset_moves(std::int32_t valet);
// Carries out the reset; what went back into the pool.
std::int32_t reset_valet_youkon(std::int32_t valet);

// Beside the youkon list: distribute (59), reset (58) and back (43).
class youkon_sub_menu_t final : public menu_node_t {
public:
    youkon_sub_menu_t(const pre_shared::self_t<youkon_sub_menu_t>& self, system_t& system, const lineage_t& lineage,
                      std::int32_t valet);
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::int32_t valet;

private:
    D3DXVECTOR2 anchor_;
};

// --- youriki ------------------------------------------------------------------------------------

class youriki_menu_t final : public itemlike_submenu_t, public buildup_effect_t {
public:
    // One rank of the track, what it teaches and whether it can be bought now.
    struct skill_t {
        enum state_t : std::int32_t { open = 0, closed = 1, reached = 2, short_of_points = 3, short_of_money = 4 };
        std::int32_t skill = 0;
        std::int32_t state = closed;
        std::int32_t rank = 0;
        std::int32_t gain = 0;
        std::int32_t points = 0;
        std::int64_t price = 0;
    };

    class data_t final : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& system, std::int32_t valet) : base_valets_menu_t::data_t(system, valet, valet_line_t::youriki) {}
        // The youriki points.
        std::u16string note() const override;
        // Yellow at the rank limit; grey while no rank can be reached.
        std::uint32_t colour(bool enabled) const override;
        void describe_valet(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }
    };
    using plugin_t = base_valets_menu_t::list_plugin_t<data_t>;

    youriki_menu_t(const pre_shared::self_t<youriki_menu_t>& self, system_t& system, const lineage_t& lineage, const data_t& row);
    bool node_flag() const override { return false; }
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::int32_t valet() const { return static_cast<const data_t&>(*row).valet; }
    std::vector<skill_t> steps;
    std::int32_t rank = 0;

private:
    void refuse(text_id message);
    void reset_answered(bool yes);
};

// The ranks 1 to the valet's limit as the youriki menu offers them.
std::vector<youriki_menu_t::skill_t> youriki_steps(std::int32_t valet);

// Fills the camp's openers of commands 54, 56 and 61.
void InstallValetMenus();

}  // namespace rothmel::camp
