/*
 * Adapts the save screen to a sibling title's files by overriding where records, pictures and the
 * enabled state come from. The slot number is turned into a sibling file name in one helper, which
 * both the record and the picture lookup use. The outcome travels through a writer shared with the
 * caller object, filled by choose_slot.
 */
#include "system/menus/import_menu.h"

#include "base/file_names.h"
#include "system/menus/expected_format.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_texts.h"
#include "system/saves/save_game.h"
#include "zentlib/store/sibling_import.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::uint32_t kImportCaption = 55;
constexpr int kSiblingSaveKind = 2;

std::u16string SiblingFileName(int slot)
{
    return CreateSaveFileName(kSiblingSaveKind, saves::Slots().save_number_base + slot);
}

}  // namespace

direct_import_menu_t::direct_import_menu_t(int languageCode, int initialPage, int lastNormalPage)
    : save_load_menu_t(false, languageCode, true, kImportMode, false, initialPage, lastNormalPage)
{
}

void direct_import_menu_t::build()
{
    save_load_menu_t::build();
    // Starts at -1, so the variable reads as backed out unless a slot is chosen.
    result_ = std::make_shared<variable_writer_t>("Result", -1);
    caller_->writers.push_back(result_);
}

void direct_import_menu_t::choose_slot(int slot)
{
    // Any negative slot becomes -1. The value is set before close, because the result is handed to
    // the script when the menus close.
    result_->value = slot < 0 ? -1 : slot;
    close(0);
}

std::u16string direct_import_menu_t::caption_text() const
{
    return FillExpected(SaveLoadText(kImportCaption), {import_source_title()});
}

// The sibling's normal and auto slots; the menu has no interrupt slot, so a sibling save there
// does not count.
bool direct_import_menu_t::get_slot_record(int slot, saves::slot_record_t& record) const
{
    // Emptied first, so a slot out of range leaves the caller a blank record and not an old one.
    record = {};
    if (slot < 0 || slot >= saves::auto_slot_end) return false;
    const std::u16string path = SiblingFileName(slot);
    return !path.empty() && saves::Slots().LoadSlotRecord(path, static_cast<std::uint32_t>(language_code_), record);
}

std::u16string direct_import_menu_t::slot_picture_name(int slot) const
{
    std::u16string path = SiblingFileName(slot);
    const std::size_t dot = path.rfind(u'.');
    // A name without a dot, the empty name included, has no picture; otherwise everything from the
    // last dot on is replaced.
    if (dot == std::u16string::npos) return {};
    return path.replace(dot, std::u16string::npos, u".bmp");
}

bool direct_import_menu_t::is_slot_enabled(int slot, const saves::slot_record_t& record) const
{
    return record.exists && saves::CheckSiblingSlot(slot);
}

bool OpenImportMenu(int languageCode)
{
    if (IsActiveSaveLoadMenuOpen()) return false;
    auto menu = std::make_shared<direct_import_menu_t>(languageCode, -1, 0);
    menu->build();
    PushToplevelMenu(menu);
    return true;
}

}  // namespace rothmel::sysmenu
