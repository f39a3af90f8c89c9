// Carrying companions' growth and certain items over from the saves of the maker's sibling
// titles: which titles have saves, the queue of saves the scripts want, loading and harvesting
// each, and applying the harvest to the player's own game.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zentlib/store/item_container.h"

namespace rothmel {

// Product folders are made of letters, digits, '_' and spaces; anything else (a separator, "..")
// could leave the maker's folder.
bool is_product_folder_name(std::u16string_view name);

struct product_code_t {
    std::int16_t code = 0;
    std::int16_t edition = 0;  // the folder's number, wrapped to 16 bits
    bool operator==(const product_code_t&) const = default;
};
product_code_t product_code_of(std::u16string_view name);

// "QuillfenWorks\NAME" when the title's save folder holds a save???.dat file, else empty; each
// name is looked up once per run. Names that are no product folder name are refused (logged).
std::u16string find_save_folder(std::u16string_view name);

// A name that is no product folder name is refused (logged) and changes nothing.
void set_import_source(std::optional<std::u16string> name, std::optional<std::u16string> label, std::int32_t slot,
                       std::int32_t flags);
bool import_available();
// Points save kind 3 at the current source's save folder, as every change of source does; start-up
// calls it once before any source is set.
void point_import_saves_at_current_source();
// True with an empty text when the current source has saves; else false with message 61 of the
// save and load texts, its one %s filled with the source's label.
bool import_source_message(std::u16string* text);
// The current source's title as the import texts name it: its label, else its folder name.
std::u16string import_source_title();
// `_ResetImportData`: the queue of saves the scripts want is emptied.
void reset_import_data();
// 1 when every queued save was loaded and harvested, 0 at the first that failed (dropped).
std::int32_t apply_import_data();
void harvest_companions(std::u16string_view name);
// True when at least one harvested item went into "delivery".
bool apply_imported();
std::vector<std::int32_t> cannot_import_items();

// Loads the sibling save of a slot into the store. Start-up installs the save layer's load, which
// also restores the sibling's script variables; without one (the store alone) the slot's file of
// save kind 2 is read and only its game data taken.
using import_loader_t = std::function<bool(std::int32_t slot)>;
void install_import_loader(import_loader_t loader);

// What the queue and the harvest hold, for the import menus and tests.
struct import_entry_t {
    std::u16string name;
    std::u16string label;
    std::int32_t slot = 0;
    std::int32_t flags = 0;
};
const std::vector<import_entry_t>& import_queue();
const std::vector<item_t>& harvested_items();

}  // namespace rothmel
