// The configuration dialog: a tab control whose tabs show the settings pages, one page window
// at a time (made when its tab is chosen, destroyed, storing its values, when another is).
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// Page commands of the main window's menu; any other number opens the first page.
inline constexpr int kSoundPageCommand = 41012;
inline constexpr int kMessagePageCommand = 41013;
inline constexpr int kOtherPageCommand = 41014;
inline constexpr int kVoicePageCommand = 41015;
inline constexpr int kSystemPageCommand = 41011;
// Posted to the main window once the dialog closed: the settings changed.
inline constexpr UINT kSettingsChangedMessage = 1046;

// Enters dialog mode, runs the dialog over the main window on the page of `command`, leaves
// dialog mode and tells the main window.
void OpenConfig(int command);

// The page window shown now, or null.
HWND CurrentConfigPage();

LRESULT ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rothmel::launcher
