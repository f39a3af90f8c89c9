#include "system/menus/system_menu.h"

#include "app/main_menu.h"
#include "app/main_window.h"
#include "base/message_table.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_sounds.h"
#include "system/menus/menu_texts.h"
#include "system/menus/message_drain.h"
#include "system/menus/system_flag_numbers.h"
#include "system/menus/toplevel_listeners.h"

namespace rothmel::sysmenu {
namespace {

constexpr D3DCOLOR kAvailableColour = 0xFFFFFFFF;
constexpr D3DCOLOR kUnavailableColour = 0xFF808080;
constexpr std::uint32_t kSaveText = 120;
constexpr std::uint32_t kLoadText = 121;
constexpr std::uint32_t kWindowedText = 122;    // "switch to a window"
constexpr std::uint32_t kFullScreenText = 123;  // "switch to full screen"
constexpr std::uint32_t kSettingsText = 124;
constexpr std::uint32_t kTitleText = 125;
constexpr std::uint32_t kQuitText = 126;
constexpr std::uint32_t kBackText = 226;
constexpr int kRestartFlag = 2;
constexpr std::uint16_t kToggleScreenCommand = 41004;
constexpr std::uint16_t kReturnToTitleCommand = 41002;
constexpr std::uint16_t kConfigCommand = 41050;
constexpr std::uint16_t kFirstAcceleratorCommand = 41011;
constexpr std::uint16_t kLastAcceleratorCommand = 41015;

int& Choice()
{
    static int choice = 0;
    return choice;
}


std::uint32_t DisplayModeText() { return windowedMode ? kFullScreenText : kWindowedText; }

bool IsConfigCommand(std::uint16_t command)
{
    return (command >= kFirstAcceleratorCommand && command <= kLastAcceleratorCommand) || command == kConfigCommand ||
           command == kConfigCommand + 1;
}

void PostCommand(std::uint16_t command) { win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

}  // namespace

int SystemMenuChoice() { return Choice(); }

system_menu_t::system_menu_t() : toplevel_menu_ex(true)
{
    Choice() = 0;
    const bool saveLoadFree = !IsSaveLoadMenuOpen();
    AppendEntry(kSaveText, kEntrySave, saveLoadFree && GetSystemFlag(kSaveFlag) != 0);
    AppendEntry(kLoadText, kEntryLoad, saveLoadFree && GetSystemFlag(kLoadFlag) != 0);
    AppendEntry(DisplayModeText(), kEntryDisplayMode, true);
    AppendEntry(kSettingsText, kEntrySettings, true);
    AppendEntry(kTitleText, kEntryTitle, GetSystemFlag(kRestartFlag) != 0);
    AppendEntry(kQuitText, kEntryQuit, true);
    AppendEntry(kBackText, kEntryBack, true);
    LayOut();
}

void system_menu_t::AppendEntry(std::uint32_t text, std::int32_t command, bool available)
{
    root_->AppendItem(CommandItem(SystemText(text), available ? kAvailableColour : kUnavailableColour,
                                  available ? command : kEntryUnavailable));
}

void system_menu_t::on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool flag)
{
    if (!decided) {
        PlayMenuSound("se002");
        CloseSystemMenus(0);
        return;
    }
    const int row = cell != nullptr ? cell->row : -1;
    if (row < 0 || row >= root.GetRowCount()) return;
    const std::optional<std::int32_t> command = CommandOf(root.GetItem({0, row}));
    if (!command) {
        PlayMenuSound("se003");
        return;
    }
    switch (*command) {
    case kEntryUnavailable: PlayMenuSound("se003"); return;
    case kEntrySave:
        PlayMenuSound("se001");
        OpenSaveMenuFromSystemMenu();
        return;
    case kEntryLoad:
        PlayMenuSound("se001");
        OpenLoadMenuFromSystemMenu();
        return;
    case kEntryBack:
        PlayMenuSound("se002");
        CloseSystemMenus(0);
        return;
    case kEntryDisplayMode:
        PlayMenuSound("se001");
        PostCommand(kToggleScreenCommand);
        return;
    case kEntrySettings:
        PlayMenuSound("se001");
        CloseSystemMenus(0);
        PostCommand(static_cast<std::uint16_t>(kConfigCommand + (flag ? 1 : 0)));
        return;
    case kEntryTitle: PostCommand(kReturnToTitleCommand); return;
    case kEntryQuit: win::PostMessage(mainWindow, WM_CLOSE, 0, 0); return;
    default:
        PlayMenuSound("se001");
        Choice() = *command;
        SetPendingListenerExtra(*command);
        CloseSystemMenus(0);
        return;
    }
}

bool system_menu_t::on_message(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kToggleScreenCommand) {
        win::PostMessage(window, kModeSwitchedMessage, 0, 0);
        return true;
    }
    if (message == WM_COMMAND && IsConfigCommand(LOWORD(wParam))) {
        // Carried out once the menus are gone.
        CloseAllToplevelMenus();
        PostMouseMove(window);
        win::PostMessage(window, WM_COMMAND, wParam, 0);
        return false;
    }
    if (message == kModeSwitchedMessage) RefreshDisplayModeText();
    return true;
}

void system_menu_t::RefreshDisplayModeText()
{
    const std::u16string wanted = SystemText(DisplayModeText());
    for (std::int32_t row = 0; menu2::CMenu2Item* item = root_->GetItem({0, row}); ++row) {
        if (CommandOf(item) != kEntryDisplayMode || item->text == wanted) continue;
        item->text = wanted;
        item->Touch();
    }
    LayOut();
}

}  // namespace rothmel::sysmenu
