#include "platform/win/accelerators.h"

#include "platform/input/virtual_keys.h"
#include "platform/win/window_system.h"

namespace rothmel::win {

bool TranslateAccelerator(HWND window, const accelerator_table_t& table, const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const bool shift = GetKeyState(vk::SHIFT) < 0;
    const bool control = GetKeyState(vk::CONTROL) < 0;
    // Alt shows in the message itself (a system key with the context bit) as well as in the state.
    const bool alt = GetKeyState(vk::MENU) < 0 || (msg.message == WM_SYSKEYDOWN && (msg.lParam & (1 << 29)));
    for (const auto& a : table) {
        if (a.key != (msg.wParam & 0xFF)) continue;
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
            ((a.fVirt & FALT) != 0) != alt)
            continue;
        SendMessage(window ? window : msg.hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return true;
    }
    return false;
}

}  // namespace rothmel::win
