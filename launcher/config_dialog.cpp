/*
 * Runs the settings dialog as a tab control with one child page window at a time. OpenConfig
 * passes the page command through the dialog's start parameter to Init, which adds the tabs,
 * selects the matching one and shows its page. A tab change destroys the current page before the
 * next is made, and a button click or WM_CLOSE ends in Close. The table kPages ties command,
 * caption, template and procedure to a tab index, so tab order and table order must agree.
 */
#include "launcher/config_dialog.h"

#include <array>
#include <mutex>

#include "app/cursor.h"
#include "app/dialog_timer.h"
#include "app/main_window.h"
#include "base/debug_log.h"
#include "launcher/page_templates.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "platform/win/window_system.h"
#include "sound/sound_levels.h"

namespace rothmel::launcher {

namespace {

struct page_t {
    int command;
    std::uint32_t label;  // system text of its tab
    const win::dialog_template_t& (*page_template)(int languageIndex);
    win::DLGPROC procedure;
};

// In the order of the tabs.
const std::array<page_t, 5> kPages = {{
    {kSoundPageCommand, 15, SoundPageTemplate, SoundPageProc},
    {kMessagePageCommand, 16, MessagePageTemplate, MessagePageProc},
    {kVoicePageCommand, 17, VoicePageTemplate, VoicePageProc},
    {kOtherPageCommand, 18, OtherPageTemplate, OtherPageProc},
    {kSystemPageCommand, 19, SystemPageTemplate, SystemPageProc},
}};

// Null whenever no page exists: before the first ShowPage and after CloseConfigPage.
HWND currentConfigPage = nullptr;
int selectedTab = 0;

void ShowPage(HWND dialog, int index)
{
    // An index outside 0 to 4 becomes 0, so the table lookup below stays in range.
    selectedTab = index >= 0 && index < static_cast<int>(kPages.size()) ? index : 0;
    const page_t& page = kPages[static_cast<std::size_t>(selectedTab)];
    currentConfigPage = win::CreateChildDialog(page.page_template(LanguageIndex()), dialog, kTabControl, page.procedure, 0);
}

void CloseConfigPage()
{
    // The page stores its values as it goes.
    win::DestroyChildDialog(currentConfigPage);
    currentConfigPage = nullptr;
}

void Init(HWND dialog, LPARAM command)
{
    // Command 41015 matches the third entry and selects tab 2; an unknown command leaves tab 0.
    int selected = 0;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        win::AddTab(dialog, kTabControl, SystemText(kPages[i].label));
        if (kPages[i].command == command)
            selected = static_cast<int>(i);
    }
    win::SetTabSelection(dialog, kTabControl, selected);
    ShowPage(dialog, selected);
    std::lock_guard guard(DialogTimerLock());
    StartDialogTimer(dialog);
}

void Close(HWND dialog)
{
    // The page goes first, while its parent dialog still exists, so it can store its values.
    CloseConfigPage();
    win::EndDialog(dialog, 0);
    StopDialogTimer(dialog);
}

}  // namespace

LRESULT ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: Init(dialog, lParam); return 1;
    case win::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const win::notify_header_t*>(lParam);
        if (header && header->id == kTabControl && header->code == win::TCN_SELCHANGE) {
            CloseConfigPage();
            ShowPage(dialog, win::GetTabSelection(dialog, kTabControl));
        }
        return 1;
    }
    case WM_COMMAND:
        // The close button, Enter and Esc alike; a page's own controls never reach here.
        if (HIWORD(wParam) == win::BN_CLICKED)
            Close(dialog);
        return 1;
    case WM_CLOSE: Close(dialog); return 1;
    default: return 0;
    }
}

void OpenConfig(int command)
{
    EnableDialogBox(true);
    // The modal call returns once Close has ended the dialog, so the levels logged below are the
    // final ones.
    win::DialogBoxParam(ConfigDialogTemplate(LanguageIndex()), mainWindow, ConfigDialogProc, command);
    EnableDialogBox(false);
    // The levels the player left, for support reports.
    DebugPrintf("[Config] sound levels: music %d, sound effects %d, voices %d, background voices %d", musicLevel,
                soundEffectLevel, voiceLevel, backgroundVoiceLevel);
    if (mainWindow)
        win::PostMessage(mainWindow, kSettingsChangedMessage, 0, 0);
}

HWND CurrentConfigPage() { return currentConfigPage; }

}  // namespace rothmel::launcher
