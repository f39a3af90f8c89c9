// Posting a screenshot to the information service: the service's rules first, then a title and
// the spoiler mark from the player, then the picture sent as a form; every outcome ends in a
// message box, and the screenshot stays where it was saved.
#pragma once
#include "platform/win/win_types.h"

#include <string>

namespace rothmel::launcher {

// The whole post for the saved screenshot at `path` (a host path).
void PostScreenshot(const std::u16string& path);

LRESULT ScreenshotPostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace rothmel::launcher
