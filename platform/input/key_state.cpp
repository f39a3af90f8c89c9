#include "platform/input/key_state.h"

#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <mutex>

namespace platform::input {
namespace {

struct scripted_state_t {
    std::atomic<bool> on{false};
    std::mutex lock;
    std::array<bool, 256> down{};
};

scripted_state_t& Scripted()
{
    static scripted_state_t state;
    return state;
}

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
    for (int sdl = 0; sdl < count; ++sdl) {
        if (keys[sdl] == 0) {
            continue;
        }
        const scan_code_t scan = ScanCodeFromSdl(sdl);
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
    bool down = false;
    scripted_state_t& scripted = Scripted();
    if (scripted.on) {
        std::lock_guard guard(scripted.lock);
        down = scripted.down[static_cast<std::size_t>(virtualKey)];
    } else {
        down = SdlKeyDown(virtualKey);
    }
    return down ? static_cast<std::int16_t>(0x8000) : std::int16_t{0};
}

void UseScriptedKeyState(bool on)
{
    Scripted().on = on;
}

void SetScriptedKeyState(int virtualKey, bool down)
{
    scripted_state_t& scripted = Scripted();
    if (virtualKey > 0 && virtualKey <= 0xFF) {
        std::lock_guard guard(scripted.lock);
        scripted.down[static_cast<std::size_t>(virtualKey)] = down;
    }
}

void ClearScriptedKeyState()
{
    scripted_state_t& scripted = Scripted();
    std::lock_guard guard(scripted.lock);
    scripted.down.fill(false);
}

}  // namespace platform::input
