// The start-up warning shown when no OpenGL 3.3 context can be made: the player may play anyway
// or quit.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// 1 to play anyway ("play anyway" or Enter), 2 to end the program ("quit", Esc or the close box).
LRESULT GraphicsWarningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int RunGraphicsWarning();

}  // namespace rothmel::launcher
