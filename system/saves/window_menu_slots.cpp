/*
 * Writes the slot records into the window menu's load and save items. UpdateSaveMenus refreshes
 * the records, picks the newest slot of each range, clears the old default marks and passes every
 * slot to UpdateSlotMenuItem. The menu last passed in is remembered by pointer, so a later call
 * with null updates it and it must still exist then.
 */
#include "system/saves/window_menu_slots.h"

#include "app/main_menu.h"
#include "base/language_tag.h"
#include "base/message_table.h"
#include "system/saves/caption_text.h"
#include "system/saves/save_game.h"
#include "system/saves/slot_time_text.h"

namespace rothmel::saves {

namespace {

constexpr std::uint32_t empty_slot_message = 6;
// Longer texts are cut, as the menu's item buffer holds no more.
constexpr std::size_t longest_item_text = 1023;

menu_t*& RememberedMenu()
{
    static menu_t* menu = nullptr;
    return menu;
}

void ClearDefaultItems(std::vector<menu_item_t>& items)
{
    // Goes down into submenus as well, since slot items may be nested.
    for (menu_item_t& item : items) {
        item.is_default = false;
        ClearDefaultItems(item.items);
    }
}

// Escapes "&" so that a caption shows it instead of taking it as a mnemonic.
std::u16string MenuSafe(std::u16string text)
{
    // Steps over both characters of the pair just made; going on by one would find the inserted
    // "&" again and never end. "a&b" becomes "a&&b".
    for (std::size_t at = text.find(u'&'); at != std::u16string::npos; at = text.find(u'&', at + 2))
        text.insert(at, 1, u'&');
    return text;
}

std::u16string SlotItemText(const slot_record_t& record)
{
    if (!record.exists)
        return GetLocalText(SaveLoadMessages(), record.unreadable ? unreadable_slot_message : empty_slot_message);
    std::u16string text = MenuSafe(SlotTimeText(record.time, CurrentLanguageTag()) + u" " +
                                   CaptionDisplayText(record.header.caption));
    if (text.size() > longest_item_text)
        text.resize(longest_item_text);
    return text;
}

}  // namespace

void UpdateSlotMenuItem(menu_t& menu, const slot_directory_t& slots, int slot, bool newest)
{
    const slot_record_t& record = slots.Record(slot);
    const std::u16string text = SlotItemText(record);
    if (IsNormalSlot(slot)) {
        // Saving stays enabled for an empty slot, while loading below needs an existing record.
        if (menu_item_t* save = FindMenuItem(menu, static_cast<std::uint16_t>(save_command_first + slot))) {
            save->text = text;
            save->enabled = true;
            save->grayed = false;
            save->is_default = newest;
        }
    }
    if (menu_item_t* load = FindMenuItem(menu, static_cast<std::uint16_t>(load_command_first + slot))) {
        load->text = text;
        load->enabled = record.exists;
        load->grayed = !record.exists;
        load->is_default = newest;
    }
}

void UpdateSaveMenus(menu_t* menu)
{
    if (menu != nullptr)
        RememberedMenu() = menu;
    menu = RememberedMenu();
    if (menu == nullptr || menu->popups.empty())
        return;
    slot_directory_t& slots = Slots();
    // The records must be fresh before NewestSlot compares them and the texts are built.
    slots.RefreshSlotRecords(false);
    const int newest_normal = slots.NewestSlot(0, first_auto_slot);
    const int newest_auto = slots.NewestSlot(first_auto_slot, auto_slot_end);
    // Clears every item of the first popup, including those that belong to no slot.
    ClearDefaultItems(menu->popups.front().items);
    for (int slot = 0; slot < slot_count; ++slot) {
        const int newest = IsNormalSlot(slot) ? newest_normal : newest_auto;
        UpdateSlotMenuItem(*menu, slots, slot, slot == newest);
    }
}

}  // namespace rothmel::saves
