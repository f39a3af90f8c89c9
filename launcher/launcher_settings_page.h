// The launcher's settings tab: screen, pads, network and account, language. Every change is
// stored at once and the matching setting of the run follows it, so the game started from the
// launcher uses it. The page keeps nothing: it is rebuilt whenever its tab is shown.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

LRESULT LauncherSettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rothmel::launcher
