// The lists over one item container: ten entries a page, an organise row that sorts the
// container, and the rows each concrete list makes for its entries. The belongings lists are
// these over the carried items.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "camp/lists/list_plugin.h"

namespace rothmel::camp {

// Anything that can organise (sort) an item container.
class organizable_t {
public:
    virtual ~organizable_t() = default;
    // True when the list must not offer organising.
    virtual bool organize_locked() const = 0;
    // The container marked changed, or null when nothing can be organised.
    virtual item_container_t* begin_organize() = 0;
    virtual void organize() = 0;
};

// A row over an entry of the carried items.
class belongings_item_data_t : public packed_items_item_data_t {
public:
    belongings_item_data_t(system_t& system, const item_t& entry, std::uint32_t index);
};

class packed_itemlike_plugin_t : public itemlike_plugin_t, public organizable_t, public paged_item_plugin_t {
public:
    packed_itemlike_plugin_t(system_t& system, item_container_t& container)
        : itemlike_plugin_t(system), container(&container)
    {
    }

    // The row of the entry at index; null adds no row.
    virtual std::unique_ptr<itemlike_data_t> make_row(const item_t& entry, std::uint32_t index) = 0;

    // Ten data rows, the organise row when shown, the close row outside a battle.
    std::int32_t visible_rows() const override;
    std::u16string page_label() const override { return label(); }
    std::u16string row_prefix() const override { return u"{00}{00}"; }
    void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
    bool paged() const override { return true; }
    std::int32_t page() const override { return paged_item_plugin_t::page; }
    std::int32_t page_count() const override { return paged_item_plugin_t::page_count; }
    bool turn_page(std::int32_t delta, bool clamp) override { return turn(delta, clamp); }
    void set_organize_row(bool shown) override { organize_row = shown; }
    // The row itself when it holds an entry or the organise command, else the last entry's row
    // (-1 without one): a list that shrank keeps its cursor on an entry.
    std::int32_t find_row(widget::menu::menu_t& widget, std::int32_t row) const override;
    // Only while the lists organise as they open and the list is in front.
    bool reopen_on_switch(const itemlike_menu_t& list) const override;

    bool organize_locked() const override { return false; }
    item_container_t* begin_organize() override;
    // Sorts the container for the current member.
    void organize() override;

    item_container_t* container;
    bool organize_row = true;
};

// The packed list over the carried items.
class belongings_plugin_t : public packed_itemlike_plugin_t {
public:
    explicit belongings_plugin_t(system_t& system);
    bool number_keys_register() const override { return true; }
};

// The party member the camp shows: the first integer of the game state.
std::int32_t current_member();
// "<label> <carried>/<limit>": a list's caption over the carried items.
std::u16string carried_caption(text_id label);

}  // namespace rothmel::camp
