// The game's manual, opened with the desktop's viewer from the launcher, the safety box and the
// window menu's Help.
#pragma once
#include "platform/win/win_types.h"

namespace rothmel::app {

// Opens the manual of the session's language; a manual that is missing, or that no viewer could
// be started for, is told to the player in a box owned by `owner` (which may be null). True
// when the viewer was started.
bool OpenManual(HWND owner);

}  // namespace rothmel::app
