// The whole update: the check, the player's consent, the download with its progress dialog, and
// then the private folder shown to the player. Downloaded files are never opened or run: the
// player installs the update from the folder.
#pragma once
#include "platform/win/win_types.h"

namespace rothmel::launcher {

// True when every file of an update was downloaded and its folder shown (the caller ends the
// program so that the player can install it).
bool RunUpdateCheck(HWND owner);

LRESULT UpdateProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace rothmel::launcher
