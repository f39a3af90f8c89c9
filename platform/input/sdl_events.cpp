#include "platform/input/sdl_events.h"

#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"

#include <cmath>

namespace platform::input {

std::optional<input_message_t> KeyMessageFromSdl(const SDL_KeyboardEvent& event)
{
    const int sdl = event.keysym.scancode;
    const bool numLock = (event.keysym.mod & KMOD_NUM) != 0;
    const std::uint8_t code = VirtualKeyFromSdl(sdl, numLock);
    if (code == 0) {
        return std::nullopt;
    }
    const bool up = event.type == SDL_KEYUP;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const bool system = alt || code == vk::F1 + 9;
    input_message_t message;
    message.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    message.wParam = code;
    std::uint32_t lParam = MakeKeyLParam(ScanCodeFromSdl(sdl), up, event.repeat != 0);
    if (alt) {
        lParam |= 1u << 29;  // context code: Alt is down
    }
    message.lParam = static_cast<std::intptr_t>(lParam);
    return message;
}

int WheelDeltaFromSdl(const SDL_MouseWheelEvent& event)
{
    const float notches = event.preciseY != 0.0f ? event.preciseY : static_cast<float>(event.y);
    int delta = static_cast<int>(std::lround(notches * WHEEL_DELTA));
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        delta = -delta;
    }
    return delta;
}

namespace {

std::optional<input_message_t> ButtonMessage(const SDL_MouseButtonEvent& event, std::uint32_t mk)
{
    const bool up = event.type == SDL_MOUSEBUTTONUP;
    input_message_t message;
    message.wParam = mk;
    message.lParam = MakeMousePosition(event.x, event.y);
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        message.message = up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        message.message = up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        message.message = up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        message.message = up ? WM_XBUTTONUP : WM_XBUTTONDOWN;
        message.wParam |= static_cast<std::uintptr_t>(event.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2)
                          << 16;
        break;
    default:
        return std::nullopt;
    }
    return message;
}

std::uint16_t RawButtonFlag(std::uint8_t button, bool up)
{
    static constexpr std::uint16_t kDown[] = {RI_MOUSE_BUTTON_1_DOWN, RI_MOUSE_BUTTON_2_DOWN,
                                              RI_MOUSE_BUTTON_3_DOWN, RI_MOUSE_BUTTON_4_DOWN,
                                              RI_MOUSE_BUTTON_5_DOWN};
    int index = -1;
    switch (button) {
    case SDL_BUTTON_LEFT:
        index = 0;
        break;
    case SDL_BUTTON_RIGHT:
        index = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        index = 2;
        break;
    case SDL_BUTTON_X1:
        index = 3;
        break;
    case SDL_BUTTON_X2:
        index = 4;
        break;
    default:
        return 0;
    }
    // Each up flag is the down flag shifted one bit left.
    return static_cast<std::uint16_t>(up ? kDown[index] << 1 : kDown[index]);
}

}  // namespace

std::optional<input_message_t> MouseMessageFromSdl(const SDL_Event& event, std::uint32_t modifierKeys)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        input_message_t message;
        message.message = WM_MOUSEMOVE;
        message.wParam = modifierKeys;
        message.lParam = MakeMousePosition(event.motion.x, event.motion.y);
        return message;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return ButtonMessage(event.button, modifierKeys);
    case SDL_MOUSEWHEEL: {
        input_message_t message;
        message.message = WM_MOUSEWHEEL;
        message.wParam = MakeWheelParam(WheelDeltaFromSdl(event.wheel)) | (modifierKeys & 0xFFFF);
        message.lParam = MakeMousePosition(event.wheel.mouseX, event.wheel.mouseY);
        return message;
    }
    default:
        return std::nullopt;
    }
}

bool RawInputFromSdl(const SDL_Event& event, raw_input_t& out)
{
    out = raw_input_t{};
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int sdl = event.key.keysym.scancode;
        const scan_code_t scan = ScanCodeFromSdl(sdl);
        if (scan.code == 0) {
            return false;
        }
        out.type = RIM_TYPEKEYBOARD;
        out.keyboard.makeCode = scan.code;
        out.keyboard.flags = static_cast<std::uint16_t>((event.type == SDL_KEYUP ? RI_KEY_BREAK : 0) |
                                                        (scan.extended ? RI_KEY_E0 : 0));
        out.keyboard.vkey = VirtualKeyFromSdl(sdl, (event.key.keysym.mod & KMOD_NUM) != 0);
        return true;
    }
    case SDL_MOUSEMOTION:
        out.type = RIM_TYPEMOUSE;
        out.mouse.lastX = event.motion.xrel;
        out.mouse.lastY = event.motion.yrel;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = RIM_TYPEMOUSE;
        out.mouse.buttonFlags = RawButtonFlag(event.button.button, event.type == SDL_MOUSEBUTTONUP);
        return out.mouse.buttonFlags != 0;
    case SDL_MOUSEWHEEL:
        out.type = RIM_TYPEMOUSE;
        out.mouse.buttonFlags = RI_MOUSE_WHEEL;
        out.mouse.buttonData = static_cast<std::int16_t>(WheelDeltaFromSdl(event.wheel));
        return true;
    default:
        return false;
    }
}

}  // namespace platform::input
