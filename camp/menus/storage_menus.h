// Moving items between the bag and the storage: Entrust lists the bag and puts the chosen item
// into storage, Withdraw lists the storage and takes it back, Deliveries lists what was sent
// and takes it into the bag, or moves the whole box into storage after a question. One piece a
// choice; with Ctrl held the whole stack, as far as it fits.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "camp/lists/packed_plugin.h"
#include "zentlib/store/item_container.h"

namespace rothmel::camp {

// Both lists: centred a little left of the middle, the counts of the other container above.
class storage_plugin_t : public packed_itemlike_plugin_t {
public:
    storage_plugin_t(system_t& system, item_container_t& listed, item_container_t& destination, text_id label,
                     text_id header)
        : packed_itemlike_plugin_t(system, listed), destination(&destination), label(label), header(header)
    {
    }
    void menu_origin(D3DXVECTOR2& origin) const override;
    std::u16string caption() const override;
    // The header's text with the count and limit of the container the items go to.
    std::u16string header_text() const override;
    bool has_close_row() const override { return true; }
    std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) override;
    // Only the bag's list follows the member: what lies in storage or the box is nobody's.
    bool reopen_on_switch(const itemlike_menu_t& list) const override;
    bool number_keys_register() const override { return destination == &strage_container(); }

    item_container_t* destination;
    text_id label;
    text_id header;
    // The balloon's description mode of the rows: 3 for the bag's items, 1 for stored ones.
    std::int32_t describe_mode = 1;
};

// A row whose choice moves its entry into the destination.
class moving_item_data_t final : public packed_items_item_data_t {
public:
    moving_item_data_t(system_t& system, const item_t& entry, item_container_t& container, std::uint32_t index,
                       item_container_t& destination, std::int32_t describe_mode)
        : packed_items_item_data_t(system, entry, container, index), destination(&destination), describe_mode(describe_mode)
    {
    }
    bool enabled() const override { return true; }
    void show_description(holders_t& holders) const override { describe(holders, describe_mode); }
    // 1 (the list is built again) when moved, else -1 with the buzzer.
    std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
    std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<moving_item_data_t>(*this); }

    item_container_t* destination;
    std::int32_t describe_mode;
};

// The delivery box, into the bag; its first row moves the whole box into storage.
class delivery_plugin_t final : public storage_plugin_t {
public:
    explicit delivery_plugin_t(system_t& system);
    std::int32_t visible_rows() const override { return storage_plugin_t::visible_rows() + 1; }
    std::int32_t width() const override { return 374; }
    // The bag's count and limit, then the storage's.
    std::u16string header_text() const override;
    void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
    std::int32_t choose_command(text_id command, bool enabled, core::frame_t& frame, itemlike_menu_t& list,
                                holders_t& holders) override;
};

// Why the whole delivery box cannot go into storage now: nothing in it, or a full storage that
// no entry of the box stacks onto.
struct store_all_state_t {
    bool box_empty = false;
    bool storage_blocked = false;
};
store_all_state_t store_all_state(const item_container_t& box, const item_container_t& storage);

// The bag, into storage (command 47).
std::unique_ptr<storage_plugin_t> make_entrust_plugin(system_t& system);
// The storage, into the bag (command 48).
std::unique_ptr<storage_plugin_t> make_withdraw_plugin(system_t& system);

// Fills the camp's openers of commands 47, 48 and 49.
void InstallStorageMenus();

}  // namespace rothmel::camp
