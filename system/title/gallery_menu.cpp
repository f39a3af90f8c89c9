/*
 * Shows the scenes of a gallery entry as a frame menu and keeps the player's choice in one static
 * holder. _MeMenu fills the menu and the holder, OnGalleryMenu marks the menu finished and records
 * the choice, and CloseGalleryMenu deletes the menu and resets the holder. The callback does not
 * delete the menu itself.
 */
#include "system/title/gallery_menu.h"

#include <algorithm>

#include "app/shell_services.h"
#include "app/startup.h"
#include "base/fonts_by_language.h"
#include "base/file_names.h"
#include "system/title/title_draw.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "ui/frame_menu.h"

namespace {

using rothmel::frame_menu::CMenu;

constexpr std::uint32_t kDisabledItem = rothmel::frame_menu::kItemDisabled;
constexpr D3DCOLOR kSeenColour = 0xFFFFFFFF;
constexpr D3DCOLOR kUnseenColour = 0xFF808080;
constexpr std::size_t kMaxScenes = 8;
constexpr int kChosen = 1;
constexpr int kCancelled = 2;

void PlayGallerySound(const char* name) { rothmel::app::CallIf(rothmel::app::ShellServices().devices.play_sound_once, name); }

bool MenuAlive(const CMenu* menu)
{
    const auto& menus = CMenu::Menus();
    // Compares addresses only, so it can be asked about a menu that has already been deleted;
    // callers must do so before they follow the holder's pointer.
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

}  // namespace

gallery_menu_t& GetGalleryMenu()
{
    static gallery_menu_t holder;
    return holder;
}

bool GalleryMenuOpen()
{
    const gallery_menu_t& holder = GetGalleryMenu();
    return holder.menu != nullptr && MenuAlive(holder.menu) && (holder.menu->flags & rothmel::frame_menu::kFinished) == 0;
}

void CloseGalleryMenu()
{
    gallery_menu_t& holder = GetGalleryMenu();
    if (holder.menu != nullptr && MenuAlive(holder.menu)) delete holder.menu;
    holder = gallery_menu_t{};
}

bool _MeMenu(std::int32_t entry, const std::array<std::optional<std::u16string>, 8>& captions)
{
    title_flag_data_t& data = TitleFlagData();
    // Stored before the range check, so an entry that is refused is recorded too.
    data.gallery_entry = static_cast<std::uint32_t>(entry);
    if (entry < 0 || static_cast<std::size_t>(entry) >= data.entry_names.size()) return false;
    const auto index = static_cast<std::size_t>(entry);
    const std::vector<std::string_view> names = SplitEntryNames(data.entry_names[index]);
    // With fewer than two names no menu opens: scene 0 is chosen without looking at the seen
    // flags.
    if (names.size() < 2) {
        GetGalleryMenu().choice = 0;
        return true;
    }
    if (index >= data.flags.size()) return false;
    CloseTitleBalloon();
    CloseGalleryMenu();
    // The captions array has eight places, so this bound keeps captions[k] inside it.
    if (names.size() > kMaxScenes) return false;
    auto* menu = new CMenu();
    const std::int32_t fontSize = std::max(messageFontHeight, 1);
    if (menu->Open(rothmel::frame_menu::kCentred, static_cast<std::int32_t>(fontSize * 1.2), OnGalleryMenu, nullptr, 0) ==
        nullptr)
        return false;
    menu->SetFrameImages(CreateFileName(17, u"frame.png").c_str());
    FontDescription font = GetUiFontSpec().records[0];
    font.logfont.lfHeight = fontSize;
    menu->SetFont(font);
    for (std::size_t k = 0; k < names.size(); ++k) {
        rothmel::frame_menu::menu_item_desc_t item;
        item.text = captions[k].value_or(u"");
        // Bit k stands for scene k: flags of 5 enable scenes 0 and 2.
        const bool seen = (data.flags[index] & (1u << k)) != 0;
        item.flags = seen ? 0 : kDisabledItem;
        item.colour = seen ? kSeenColour : kUnseenColour;
        item.value = static_cast<std::int32_t>(k);
        menu->AddItem(item);
    }
    menu->Layout();
    gallery_menu_t& holder = GetGalleryMenu();
    holder.menu = menu;
    holder.count = static_cast<std::int32_t>(names.size());
    // Set before Activate, so a choice reported from within that call would not be overwritten.
    holder.choice = -1;
    menu->Activate();
    return true;
}

int OnGalleryMenu(CMenu* menu, int code, std::intptr_t index, void*)
{
    gallery_menu_t& holder = GetGalleryMenu();
    TitleItemList* list = CurrentTitleItems();
    if (code == kChosen) {
        if (index < 0) return 0;
        // A disabled scene only plays a sound; the menu stays open for another choice.
        if ((menu->GetItem(static_cast<int>(index)).flags & kDisabledItem) != 0) {
            PlayGallerySound("se003");
            return 0;
        }
        menu->flags |= rothmel::frame_menu::kFinished;
        // Items were added in scene order, so the item index is the scene number.
        holder.choice = static_cast<std::int32_t>(index);
        PlayGallerySound("se001");
        if (list != nullptr) list->left_down = 1;
        return 1;
    }
    // A cancel leaves the choice at -1, which tells it from scene 0.
    if (code == kCancelled) {
        menu->flags |= rothmel::frame_menu::kFinished;
        PlayGallerySound("se002");
        if (list != nullptr) list->right_down = 1;
        return 1;
    }
    return 0;
}
