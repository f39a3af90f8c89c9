// The script operations on the item lists ("items", "strage", "delivery") through the one
// process-wide selection: selecting, finding, checking and adding, erasing by id, moving
// everything into storage, the selected item's flags, equipment names and feature texts, the
// shortcut slots and the storage settings the scripts supply.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "zentlib/store/item_container.h"

namespace rothmel {

using list_t = item_container_t::section_t;
item_container_t& list_container(list_t list);

// -1 a made item, 1 "items", 2 "strage", 3 "delivery", 0 nothing.
std::int32_t selected_group();
// n >= 1 the n-th entry, n < 0 from the end, 0 clears; false when nothing was selected.
bool select_list_item(list_t list, std::int32_t n);
bool find_list_item(list_t list);
std::int32_t can_add_list_item(list_t list);
// Moves or adds the current item after the same check can_add_list_item makes; false (nothing
// moved) when that check refuses.
bool add_list_item(list_t list);
// Makes a free-standing item and selects it (mode: bits 3 and 4 of flags).
bool make_selected_item(std::int32_t id, std::int32_t count, std::int32_t level, std::uint32_t flags);
// The script's view of the flags: bits 8 to 16 stand for the attributes.
std::uint32_t selected_item_script_flags();

// Unlocks and identifies the carried items, takes items off players who left the party and
// forgets the dungeon's item knowledge. True.
bool reset_items();
bool erase_items_by_id(std::int32_t id, std::int32_t count);
void erase_dungeon_items();
std::int32_t can_store_all(std::int32_t mode);
bool store_all(std::int32_t mode);

std::uint32_t item_static_flags(const info::unitinf_t* unit);
std::int32_t item_stack_init(const info::unitinf_t* unit);
std::int32_t item_stack_limit(const info::unitinf_t* unit);
bool set_selected_item_flags(std::uint32_t flags);
bool reroll_selected_equipment(std::int32_t floor_id);

// Narrow text in the code page; empty when nothing of the kind is worn.
std::string equipment_name(std::int32_t owner, std::int32_t kind, bool short_form, bool with_suffix);
std::u16string item_feature_texts(const item_t& item, bool owner_given);
// The best match of id and plus (not worn, else worn by another, else by unit), or npos.
std::size_t find_equipment(const item_container_t& container, std::int32_t unit, std::int32_t id, std::int32_t plus);

// False, changing nothing, when the entry lies outside the row of ten.
bool set_shortcut_slot(std::int64_t reference, bool set_given, std::int32_t set, std::int32_t slot);

struct storage_settings_t {
    std::int32_t step = 0;
    std::int32_t maximum = 0;
    std::int32_t base = 0;
    bool valid = false;
};
// Calls the script function "DAT_GetStorageSettings"; installed by the script host. The
// answer holds its three values when the call gave three numbers.
using storage_settings_query_t = std::function<bool(storage_settings_t&)>;
void install_storage_settings_query(storage_settings_query_t query);
// Read at most once after each reset.
const storage_settings_t& storage_settings();
// The storage's base size while the settings are valid, else no limit (the "strage" limit).
std::uint32_t storage_base_limit();
void mark_storage_settings_stale();
struct storage_raise_t {
    std::uint32_t recognised = 0;
    bool valid = false;
};
storage_raise_t raise_storage_limit(std::uint32_t flags);

}  // namespace rothmel
