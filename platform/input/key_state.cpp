/*
 * Answers instant key queries from SDL's own input state instead of window messages.
 * GetAsyncKeyState checks the code's range, then SdlKeyDown sends the five mouse-button codes to
 * MouseButtonDown and searches the held keys for the rest. SDL refreshes these states as its
 * events are pumped, so answers are as recent as the last pump.
 */
#include "platform/input/key_state.h"

#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"

#include <SDL2/SDL.h>


namespace platform::input {
namespace {

bool MouseButtonDown(int virtualKey)
{
    const std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case vk::LBUTTON:
        return (buttons & SDL_BUTTON_LMASK) != 0;
    case vk::RBUTTON:
        return (buttons & SDL_BUTTON_RMASK) != 0;
    case vk::MBUTTON:
        return (buttons & SDL_BUTTON_MMASK) != 0;
    case vk::XBUTTON1:
        return (buttons & SDL_BUTTON_X1MASK) != 0;
    case vk::XBUTTON2:
        return (buttons & SDL_BUTTON_X2MASK) != 0;
    default:
        return false;
    }
}

bool SdlKeyDown(int virtualKey)
{
    if (virtualKey == vk::LBUTTON || virtualKey == vk::RBUTTON || virtualKey == vk::MBUTTON ||
        virtualKey == vk::XBUTTON1 || virtualKey == vk::XBUTTON2) {
        return MouseButtonDown(virtualKey);
    }
    int count = 0;
    const std::uint8_t* keys = SDL_GetKeyboardState(&count);
    const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    // SDL's array is indexed by SDL scancode, not virtual key, so each held key is translated and
    // compared.
    for (int sdl = 0; sdl < count; ++sdl) {
        if (keys[sdl] == 0) {
            continue;
        }
        const scan_code_t scan = ScanCodeFromSdl(sdl);
        // The 0xE000 prefix marks an extended key, which lets the lookup tell right-hand keys from
        // left-hand ones.
        const unsigned exact = MapVirtualKeyW(scan.code | (scan.extended ? 0xE000u : 0u), MAPVK_VSC_TO_VK_EX);
        if (static_cast<int>(exact) == virtualKey || VirtualKeyFromSdl(sdl, numLock) == virtualKey) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int16_t GetAsyncKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF) {
        return 0;
    }
    // Only the top bit is reported, so the result is -32768 or 0.
    return SdlKeyDown(virtualKey) ? static_cast<std::int16_t>(0x8000) : std::int16_t{0};
}

}  // namespace platform::input
