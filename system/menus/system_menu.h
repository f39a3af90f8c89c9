// The in-game pause menu: save, load, window or full screen, settings, return to title, quit and
// back, shown over the blurred game. Entries that cannot be used now are grey and refuse.
#pragma once
#include "system/menus/toplevel_menu.h"

namespace rothmel::sysmenu {

// Entry commands.
enum system_menu_command_t : std::int32_t {
    kEntryUnavailable = 0,
    kEntrySave = 1,
    kEntryLoad = 2,
    kEntryBack = 3,
    kEntryDisplayMode = 4,
    kEntrySettings = 5,
    kEntryTitle = 7,
    kEntryQuit = 8,
};

class system_menu_t : public toplevel_menu_ex {
public:
    system_menu_t();
    void on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool flag) override;
    bool on_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AppendEntry(std::uint32_t text, std::int32_t command, bool available);
    void RefreshDisplayModeText();
};

// The command of the custom entry chosen last (none exist; stays 0).
int SystemMenuChoice();

}  // namespace rothmel::sysmenu
