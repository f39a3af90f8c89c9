// Opening the system, save and load menus, closing them, and the questions over the menu stack
// that decide whether the system menu may open now.
#pragma once

namespace rothmel::sysmenu {

// System flag: true when a script opens the menu (it cannot switch between saving and loading).
bool OpenSaveMenu(bool systemFlag, bool option = false);
bool OpenLoadMenu(bool systemFlag);
// The save and load entries of the system menu: a menu of the system menu's own, on top.
void OpenSaveMenuFromSystemMenu();
void OpenLoadMenuFromSystemMenu();

bool IsSaveLoadMenuOpen();
bool IsActiveSaveLoadMenuOpen();
bool IsSystemMenuOpen();
bool IsQuitQuestionOpen();
bool IsFlaggedMenuOpen();
// A message box is open.
bool IsMessageBoxOpen();
bool CanOpenSystemMenu();
bool OpenSystemMenu();
bool CloseSystemMenus(int result);
bool ToggleSystemMenu(int result);
void CloseAllToplevelMenus();

}  // namespace rothmel::sysmenu
