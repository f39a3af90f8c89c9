/*
 * Hides the main window behind a notification icon and shows it again when the object is
 * destroyed. The icon's clicks arrive as messages to the main window, whose filter passes them
 * here, and a timer on that window keeps the tray's events flowing while the icon exists. Both
 * ways out are posted as messages, so the object is not destroyed inside its own handler.
 */
#include "system/disguise/tray_disguise.h"

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/window_procedure.h"
#include "base/language_record.h"
#include "platform/win/dialog/tray_icon.h"
#include "system/disguise/disguise_icons.h"

namespace rothmel::disguise {
namespace {

// The tray's events arrive through GTK, which the game's own loop does not run.
constexpr UINT_PTR kPumpTimer = 0x7D1;
constexpr UINT kPumpMilliseconds = 50;
constexpr std::size_t kTipLength = 127;

void PumpTray(HWND, UINT, UINT_PTR, DWORD) { win::PumpTrayEvents(); }

std::vector<std::pair<int, std::u16string>> TrayMenuItems()
{
    const bool japanese = GetLocalizeInfo().resourceSet != 0;
    return {{kTrayRestore, japanese ? u"元に戻す(&R)" : u"&Restore"}, {kTrayExit, japanese ? u"終了(&X)" : u"E&xit"}};
}

// The toggle command is posted, never sent: it ends this disguise, which must not be freed while
// its own handler runs.
void PostToggle() { win::PostMessage(mainWindow, WM_COMMAND, cmdDisguise, 0); }

}  // namespace

tray_disguise_t::tray_disguise_t() : disguise_t(nullptr, 0), madeFullScreen_(windowedMode == 0) {}

tray_disguise_t::~tray_disguise_t()
{
    // OnMenu clears restoreMainWindow_ once quitting is confirmed, so the hidden window does not
    // reappear on the way out. A minimized window needs SW_RESTORE, as SW_SHOW would leave it
    // minimized.
    if (restoreMainWindow_ && mainWindow != nullptr)
        win::ShowWindow(mainWindow, win::IsIconic(mainWindow) ? SW_RESTORE : SW_SHOW);
    if (iconAdded_) {
        win::KillTimer(mainWindow, kPumpTimer);
        win::RemoveTrayIcon();
    }
}

bool tray_disguise_t::ShowIcon()
{
    // A failure after this needs no undoing here: StartTrayDisguise drops the object, and the
    // destructor brings the window back.
    win::ShowWindow(mainWindow, SW_HIDE);
    win::tray_icon_request_t request;
    request.owner = mainWindow;
    request.callback_message = WM_APP_TRAY;
    request.picture = DisguiseIcon(kDisguiseIcon);
    request.tip = GetProductTitle().substr(0, kTipLength);
    iconAdded_ = win::AddTrayIcon(request);
    if (iconAdded_) win::SetTimer(mainWindow, kPumpTimer, kPumpMilliseconds, PumpTray);
    return iconAdded_;
}

LRESULT tray_disguise_t::OnWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_APP_TRAY) return 1;
    if (lParam == win::WM_LBUTTONUP) {
        PostToggle();
        return 0;
    }
    if (lParam == win::WM_RBUTTONUP) return OnMenu();
    return 1;
}

LRESULT tray_disguise_t::OnMenu()
{
    if (windowedMode) win::SetForegroundWindow(mainWindow);
    switch (win::ShowTrayMenu(TrayMenuItems())) {
    case kTrayRestore: PostToggle(); return 0;
    case kTrayExit:
        if (win::IsWindowVisible(mainWindow)) {
            win::PostMessage(mainWindow, WM_CLOSE, 0, 0);
        } else {
            // Nonzero means No: the icon and its timer stay, and the game remains hidden.
            if (disguise_t::ConfirmQuit(nullptr, nullptr, 0) != 0) return 0;
            restoreMainWindow_ = false;
            win::PostMessage(mainWindow, WM_APP_DESTROY, 0, 0);
        }
        win::RemoveTrayIcon();
        // Tells the destructor that the icon and the timer are dealt with already.
        iconAdded_ = false;
        win::KillTimer(mainWindow, kPumpTimer);
        return 0;
    default: return 1;
    }
}

bool StartTrayDisguise()
{
    auto disguise = std::make_unique<tray_disguise_t>();
    if (!disguise->ShowIcon()) return false;
    detail::MakeCurrent(std::move(disguise));
    return true;
}

}  // namespace rothmel::disguise
