// The notification-area disguise: the game window hides and an icon in the desktop's tray
// stands for it; a click on the icon brings the game back, its menu restores or quits.
#pragma once
#include "system/disguise/disguise.h"

namespace rothmel::disguise {

// The main window's message that carries the icon's clicks.
inline constexpr UINT WM_APP_TRAY = 1035;
inline constexpr int kTrayRestore = 41030;
inline constexpr int kTrayExit = 41031;

class tray_disguise_t final : public disguise_t {
public:
    tray_disguise_t();
    ~tray_disguise_t() override;

    // Made in full-screen mode, the icon brings the game back without a question.
    bool CanAsk() const override { return !(madeFullScreen_ && restoreMainWindow_); }
    int AdjustShowCommand(int) override { return SW_HIDE; }
    LRESULT OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Hides the main window and shows the icon; false when no tray took it.
    bool ShowIcon();

private:
    LRESULT OnMenu();

    bool iconAdded_ = false;
    bool restoreMainWindow_ = true;
    bool madeFullScreen_ = false;
};

// Starts the tray disguise; false when the desktop has no tray (the window is shown again).
bool StartTrayDisguise();

}  // namespace rothmel::disguise
