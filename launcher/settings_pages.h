// The procedures of the configuration dialog's pages.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// Stores the sound settings on WM_DESTROY, so there is no separate step for saving them.
LRESULT SoundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MessagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VoicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OtherPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Only shows information: it does not handle WM_DESTROY and stores no setting.
LRESULT SystemPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rothmel::launcher
