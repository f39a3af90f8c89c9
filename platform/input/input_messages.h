// Window-message numbers and raw-input records of the keyboard and mouse, with the system's
// values, as the input layer receives them from the window.
#pragma once
#include <cstdint>

namespace platform::input {

inline constexpr unsigned WM_INPUTLANGCHANGE = 0x0051;
inline constexpr unsigned WM_INPUT = 0x00FF;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
inline constexpr unsigned WM_XBUTTONDOWN = 0x020B;
inline constexpr unsigned WM_XBUTTONUP = 0x020C;

inline constexpr int WHEEL_DELTA = 120;
inline constexpr std::uint16_t XBUTTON1 = 1, XBUTTON2 = 2;

// Packed forms of mouse and wheel message parameters.
constexpr std::intptr_t MakeMousePosition(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PositionX(std::intptr_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
constexpr int PositionY(std::intptr_t lParam)
{
    return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
constexpr std::uintptr_t MakeWheelParam(int delta)
{
    return static_cast<std::uintptr_t>(static_cast<std::uint16_t>(delta)) << 16;
}
constexpr int WheelDelta(std::uintptr_t wParam)
{
    return static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
}
constexpr unsigned XButtonOf(std::uintptr_t wParam) { return (wParam >> 16) & 0xFFFF; }

// Raw-input registration, by usage page 1 and usage 2 (mouse) or 6 (keyboard).
inline constexpr std::uint16_t USAGE_MOUSE = 2;
inline constexpr std::uint16_t USAGE_KEYBOARD = 6;

inline constexpr std::uint32_t RIM_TYPEMOUSE = 0;
inline constexpr std::uint32_t RIM_TYPEKEYBOARD = 1;

// Raw mouse button flags: down/up pairs of the five buttons, and the wheel.
inline constexpr std::uint16_t RI_MOUSE_BUTTON_1_DOWN = 0x0001, RI_MOUSE_BUTTON_1_UP = 0x0002;
inline constexpr std::uint16_t RI_MOUSE_BUTTON_2_DOWN = 0x0004, RI_MOUSE_BUTTON_2_UP = 0x0008;
inline constexpr std::uint16_t RI_MOUSE_BUTTON_3_DOWN = 0x0010, RI_MOUSE_BUTTON_3_UP = 0x0020;
inline constexpr std::uint16_t RI_MOUSE_BUTTON_4_DOWN = 0x0040, RI_MOUSE_BUTTON_4_UP = 0x0080;
inline constexpr std::uint16_t RI_MOUSE_BUTTON_5_DOWN = 0x0100, RI_MOUSE_BUTTON_5_UP = 0x0200;
inline constexpr std::uint16_t RI_MOUSE_WHEEL = 0x0400;

// Raw keyboard flags.
inline constexpr std::uint16_t RI_KEY_BREAK = 1, RI_KEY_E0 = 2, RI_KEY_E1 = 4;

struct raw_mouse_t {
    std::int32_t lastX = 0;  // relative movement
    std::int32_t lastY = 0;
    std::uint16_t buttonFlags = 0;
    std::int16_t buttonData = 0;  // wheel delta with RI_MOUSE_WHEEL
};

struct raw_keyboard_t {
    std::uint16_t makeCode = 0;
    std::uint16_t flags = 0;
    std::uint16_t vkey = 0;
};

struct raw_input_t {
    std::uint32_t type = RIM_TYPEMOUSE;
    raw_mouse_t mouse;
    raw_keyboard_t keyboard;
};

// Registration of raw input for a device kind; on this platform it always succeeds. The window
// that turns events into messages asks whether to send WM_INPUT for a kind.
bool RegisterRawInputDevice(std::uint16_t usage, bool add);
bool IsRawInputRegistered(std::uint16_t usage);

// Raw records travel in WM_INPUT by handle: the window stores the record and passes the handle
// as the long parameter; the receiver reads it back once. Old handles stay readable until 64
// newer records have been stored, then reading them fails.
std::intptr_t StoreRawInput(const raw_input_t& record);
bool GetRawInputData(std::intptr_t handle, raw_input_t& out);

}  // namespace platform::input
