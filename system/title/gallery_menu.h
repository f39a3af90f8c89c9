// The gallery's replay menu: the scenes of one gallery entry by caption, the seen ones enabled;
// the choice goes to the title script's label "_mecall".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rothmel::frame_menu {
class CMenu;
}

struct gallery_menu_t {
    rothmel::frame_menu::CMenu* menu = nullptr;
    std::int32_t count = 0;
    std::int32_t choice = -1;
};
gallery_menu_t& GetGalleryMenu();

// Opens the replay menu of the entry (captions: empty for none); an entry of one scene chooses
// it at once.
bool _MeMenu(std::int32_t entry, const std::array<std::optional<std::u16string>, 8>& captions);
int OnGalleryMenu(rothmel::frame_menu::CMenu* menu, int code, std::intptr_t index, void* user);
void CloseGalleryMenu();
// A menu is shown and waits for the player (a choice or a cancel finishes it).
bool GalleryMenuOpen();
