// The swap list of the lower menu (command 91, over a battle): the bag beside the item lying
// underfoot, captioned with that item's name; choosing a carried piece exchanges the two, the
// battle deciding which pieces may leave the bag.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "camp/lists/packed_plugin.h"

namespace rothmel::camp {

class swap_menu_t final {
public:
    class data_t final : public belongings_item_data_t {
    public:
        data_t(system_t& system, const item_t& entry, std::uint32_t index, std::shared_ptr<const item_t> held)
            : belongings_item_data_t(system, entry, index), held(std::move(held))
        {
        }
        bool enabled() const override;
        void show_description(holders_t& holders) const override { describe(holders, 3); }
        // 5 (back to the command menu) once exchanged, else -1 with the buzzer.
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

        std::shared_ptr<const item_t> held;
    };

    class plugin_t final : public belongings_plugin_t {
    public:
        plugin_t(system_t& system, std::shared_ptr<const item_t> held);
        std::u16string caption() const override { return held_name; }
        bool has_close_row() const override { return true; }
        // Which piece may leave depends on who wears what.
        bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }
        std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) override
        {
            return std::make_unique<data_t>(*system, entry, index, held);
        }

        std::u16string held_name;
        std::shared_ptr<const item_t> held;
    };
};

}  // namespace rothmel::camp
