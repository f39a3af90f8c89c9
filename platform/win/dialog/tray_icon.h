// An icon in the desktop's notification area (a system tray) that stands for a hidden window:
// clicks on it reach the owner as its callback message (lParam WM_LBUTTONUP or WM_RBUTTONUP),
// and the owner may show a small menu beside it. GTK 3's status icon on a desktop with a tray;
// scripted for tests and headless runs, as the dialogs are.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win_types.h"
#include "platform/win/window_system.h"

namespace rothmel::win {

inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONUP = 0x0205;

struct tray_icon_request_t {
    HWND owner = nullptr;
    UINT callback_message = 0;
    std::shared_ptr<const window_icon_t> picture;
    std::u16string tip;
};

// Shows the one icon; false when no notification area takes it (none runs on the desktop).
bool AddTrayIcon(const tray_icon_request_t& request);
void RemoveTrayIcon();
bool TrayIconShown();
// A popup menu beside the icon, run until the player chooses or dismisses it: the chosen
// item's id, 0 for none.
int ShowTrayMenu(const std::vector<std::pair<int, std::u16string>>& items);
// Lets the icon's events in while the program waits in its own message loop.
void PumpTrayEvents();

// Scripted: whether a notification area takes the icon (none by default), the player's click
// on the icon (posted to the owner as a real one is) and the menu's answers (none waiting: 0).
void SetScriptedTrayPresent(bool present);
void ClickScriptedTrayIcon(UINT mouseMessage);
void PushTrayMenuChoice(int id);

}  // namespace rothmel::win
