// The start-up launcher: an information tab and a settings tab, the manual link, and the start
// button, usable once the archives are indexed. Cancel or the close box end the program.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// 1 to start the game, 2 to end the program.
LRESULT LauncherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int RunLauncher();
// The page of the selected tab, or null.
HWND CurrentLauncherPage();
// Ends the running launcher (2 ends the program).
void EndLauncher(LRESULT result);
// Shows the settings tab (closing the current page).
void ShowLauncherTab(HWND dialog, int tab);

}  // namespace rothmel::launcher
