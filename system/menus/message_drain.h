// Keeping input from leaking between the game and the system menus: the queued key and mouse
// messages are dropped when a menu opens or acts, and a mouse move is posted afterwards so that
// whatever lies under the pointer is hovered again.
#pragma once
#include "platform/win/win_types.h"

namespace rothmel::sysmenu {

// Drops queued WM_KEYDOWN..WM_UNICHAR messages of the main window; a WM_QUIT met on the way is
// posted again and ends the draining.
void DrainKeyMessages();
// The same for WM_LBUTTONDOWN..WM_MOUSEHWHEEL.
void DrainMouseMessages();
// Posts WM_MOUSEMOVE at the pointer's client position with the mouse key state.
void PostMouseMove(HWND window);
// Re-reads the key and button state, so that nothing held counts as newly pressed.
void ResyncInput();

}  // namespace rothmel::sysmenu
