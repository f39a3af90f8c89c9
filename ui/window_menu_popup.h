// The window's command menu, drawn in the game as cascading frame menus: the menu the player
// sees (File, View, Config, Help) opens at the pointer; a popup item opens its child one layer up,
// to the right; a command closes the whole chain and is posted to the window as WM_COMMAND.
#pragma once
#include "app/main_menu.h"
#include "platform/win/win_types.h"

namespace rothmel::frame_menu {
class CMenu;
}

namespace rothmel::ui {

// Opens the menu table at a client position (nothing when a window menu is open already).
void OpenWindowMenu(menu_t& table, POINT at, HWND window);
bool WindowMenuOpen();
// Whether a frame menu is one of the window menu's open levels.
bool IsWindowMenuLevel(const frame_menu::CMenu& menu);
// Mouse moves while the window menu is open: the entry under the pointer takes the cursor and
// shows its child; false when no window menu is open.
bool WindowMenuPointerMoved(POINT pointer);
// Deletes the levels closed since the last call; run once a frame before the menus' input step.
void CollectClosedWindowMenus();
void CloseWindowMenu();

// An item's label without its '&' marks ("&&" stays one '&'), and its key text after a tab.
std::u16string MenuLabel(std::u16string_view text);
std::u16string MenuKeyText(std::u16string_view text);

}  // namespace rothmel::ui
