/*
 * Runs the modal start-up window from its first page to its result of 1 or 2. Init opens the
 * information page and starts a polling timer, CheckReadiness unlocks the Start button, Start puts
 * its questions and Close tears everything down. The window, the page and the tab number are
 * shared through file-level variables, so one launcher can run at a time, and other code ends it
 * through EndLauncher. A page is closed before the next one is opened. With the test variable set,
 * RunLauncher has the same dialog driven by scripted button presses.
 */
#include "launcher/launcher_dialog.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "app/dialog_timer.h"
#include "app/manual.h"
#include "app/platform_services.h"
#include "base/archive.h"
#include "base/file_names.h"
#include "base/message_box_captions.h"
#include "launcher/account_store.h"
#include "launcher/display_settings.h"
#include "launcher/information_page.h"
#include "launcher/launcher_settings_page.h"
#include "launcher/login_test.h"
#include "launcher/online_settings.h"
#include "launcher/page_templates.h"
#include "launcher/settings_page.h"
#include "platform/win/message_box.h"

namespace rothmel::launcher {

namespace {

constexpr UINT_PTR kReadinessTimer = 2;
constexpr UINT kReadinessPeriod = 100;
constexpr std::uint32_t kInformationTabText = 50;
constexpr std::uint32_t kSettingsTabText = 51;
constexpr std::uint32_t kLoadingText = 88;
constexpr std::uint32_t kReadyText = 89;
constexpr std::uint32_t kNoDisplayModeText = 197;
constexpr std::uint32_t kLoginFailedText = 171;
constexpr auto kRunningLoginWait = std::chrono::milliseconds(1000);
constexpr auto kStartedLoginWait = std::chrono::milliseconds(5000);

// Set by Init and cleared by Close; while it is null, EndLauncher does nothing.
HWND launcherWindow = nullptr;
HWND currentPage = nullptr;
int currentTab = 0;

void ClosePage()
{
    // Destroying the settings page makes it store its account fields in WM_DESTROY, so this step
    // also saves what the player typed.
    win::DestroyChildDialog(currentPage);
    currentPage = nullptr;
}

void OpenPage(HWND dialog, int tab, LPARAM parameter)
{
    // A tab number other than 1 opens the information page, including -1 for no selection.
    currentTab = tab == 1 ? 1 : 0;
    currentPage = currentTab == 0
                      ? win::CreateChildDialog(InformationPageTemplate(LanguageIndex()), dialog, kTabControl,
                                               InformationPageProc, parameter)
                      : win::CreateChildDialog(LauncherSettingsTemplate(LanguageIndex()), dialog, kTabControl,
                                               LauncherSettingsPageProc, parameter);
}

void Init(HWND dialog)
{
    launcherWindow = dialog;
    win::SetDialogTitle(dialog, GetProductTitle());
    win::AddTab(dialog, kTabControl, SystemText(kInformationTabText));
    win::AddTab(dialog, kTabControl, SystemText(kSettingsTabText));
    win::SetTabSelection(dialog, kTabControl, 0);
    OpenPage(dialog, 0, 0);
    // No settings page exists yet, but Start needs the mode lists even if the player never opens
    // that tab.
    RefreshDisplaySettings(nullptr);
    win::SetDlgItemText(dialog, kLauncherStartButton, SystemText(kLoadingText));
    win::EnableDlgItem(dialog, kLauncherStartButton, false);
    win::SetDialogTimer(dialog, kReadinessTimer, kReadinessPeriod);
    {
        std::lock_guard guard(DialogTimerLock());
        StartDialogTimer(dialog);
    }
    // The tabs, not the disabled Start, take the keys at first; Enter still presses Start.
    win::SetDlgItemFocus(dialog, kTabControl);
}

void CheckReadiness(HWND dialog)
{
    // The timer asks again every 100 ms until the archives are ready, then stops itself, so the
    // button is unlocked once.
    if (!ArchivesReady()) return;
    win::SetDlgItemText(dialog, kLauncherStartButton, SystemText(kReadyText));
    win::EnableDlgItem(dialog, kLauncherStartButton, true);
    win::KillDialogTimer(dialog, kReadinessTimer);
}

bool AskWarning(HWND dialog, std::uint32_t text, std::uint32_t caption)
{
    // "No" is the default button, so pressing Enter by habit does not accept the warning.
    return win::MessageBox(dialog, SystemText(text), SystemText(caption),
                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// The login the start waits for: one still running from the settings tab, else a new one
// when the player allows network use and stored an account.
bool LoginAllowsStart(HWND dialog)
{
    // A test already running gets up to one second, and the start then goes on whatever its
    // outcome.
    if (LoginTestRunning()) {
        WaitForLoginTest(kRunningLoginWait);
        return true;
    }
    if (!NetworkUseAllowed() || StoredAccountData().empty()) return true;
    // The callback is empty because the outcome is read through LoggedIn after the wait. A login
    // still unfinished after five seconds counts as failed, and the player is asked whether to go
    // on.
    StartLoginTest([](const LoginOutcome&) {});
    WaitForLoginTest(kStartedLoginWait);
    return LoggedIn() || AskWarning(dialog, kLoginFailedText, kErrorCaption);
}

void Close(HWND dialog, LRESULT result)
{
    // The page goes first, while its parent dialog still exists. The readiness timer is stopped
    // here too, as the launcher may be closed before the archives are ready.
    ClosePage();
    win::KillDialogTimer(dialog, kReadinessTimer);
    StopDialogTimer(dialog);
    win::EndDialog(dialog, result);
    launcherWindow = nullptr;
}

void Start(HWND dialog)
{
    // With no mode to offer, the settings tab is brought up behind the question, so answering "No"
    // leaves the player at the resolution controls.
    if (DisplayLists().shown.empty()) {
        if (currentTab != 1) ShowLauncherTab(dialog, 1);
        if (!AskWarning(dialog, kNoDisplayModeText, kWarningCaption)) return;
    }
    if (!LoginAllowsStart(dialog)) return;
    Close(dialog, 1);
}

// End-to-end runs pass the launcher: "start" presses Start once the archives are indexed,
// "cancel" cancels; the dialog runs on the scripted backend then.
bool PassedByTest(std::string_view& action)
{
    // An unset variable or another value runs the launcher normally. The view points into the
    // environment's own string, so the variable must not be changed while the launcher runs.
    const char* value = std::getenv("ROTHMEL_TEST_LAUNCHER");
    action = value ? value : "";
    return action == "start" || action == "cancel";
}

void PassLauncher(HWND dialog, std::string_view action)
{
    if (action == "cancel") {
        win::PressDialogButton(dialog, IDCANCEL);
        return;
    }
    // The readiness check runs before any wait: the archives are mostly indexed by now, and a
    // wait first would delay every test's start for nothing.
    for (int tick = 0; tick < 3000 && !win::IsDlgItemEnabled(dialog, kLauncherStartButton); ++tick) {
        // Each round advances the dialog's timers by one readiness period, then really sleeps 10
        // ms if Start is still disabled. 3000 rounds give the archives about 30 seconds before
        // Start is pressed regardless.
        win::AdvanceDialogTimers(kReadinessPeriod);
        if (!win::IsDlgItemEnabled(dialog, kLauncherStartButton))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    win::PressDialogButton(dialog, kLauncherStartButton);
}

}  // namespace

void ShowLauncherTab(HWND dialog, int tab)
{
    ClosePage();
    // Setting a tab from code sends no TCN_SELCHANGE in Win32, so the page is closed and opened
    // here by hand.
    win::SetTabSelection(dialog, kTabControl, tab);
    OpenPage(dialog, tab, 1);
}

HWND CurrentLauncherPage() { return currentPage; }

void EndLauncher(LRESULT result)
{
    if (launcherWindow) Close(launcherWindow, result);
}

LRESULT LauncherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: Init(dialog); return 1;
    case WM_TIMER:
        if (wParam == kReadinessTimer) CheckReadiness(dialog);
        return 1;
    case win::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const win::notify_header_t*>(lParam);
        if (header && header->id == kTabControl && header->code == win::TCN_SELCHANGE) {
            ClosePage();
            // The notification comes after the selection has moved, so the control already reports
            // the new tab.
            OpenPage(dialog, win::GetTabSelection(dialog, kTabControl), 1);
        }
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kLauncherStartButton: Start(dialog); break;
        case IDCANCEL: Close(dialog, 2); break;
        case kLauncherManualLink: app::OpenManual(dialog); break;
        default: break;
        }
        return 1;
    case WM_CLOSE: Close(dialog, 2); return 1;
    default: return 0;
    }
}

int RunLauncher()
{
    std::string_view action;
    const bool passed = PassedByTest(action);
    // The backend in use is remembered so that dialogs after a scripted run behave as before.
    const win::dialog_backend_kind_t backend = win::GetDialogBackend();
    if (passed) {
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        win::PushDialogAnswer([action](HWND dialog) { PassLauncher(dialog, action); });
    }
    const LRESULT result = win::DialogBoxParam(LauncherTemplate(LanguageIndex()), nullptr, LauncherDialogProc, 0);
    if (passed) win::SetDialogBackend(backend);
    // A launcher that cannot be shown lets the game start with the stored settings.
    return result == 2 ? 2 : 1;
}

}  // namespace rothmel::launcher
