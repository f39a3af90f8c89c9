// SDL keyboard and mouse events in the form the input layer receives them from the window:
// key and mouse messages with their parameters, and raw-input records.
#pragma once
#include "platform/input/input_messages.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>

namespace platform::input {

struct input_message_t {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* while Alt is held or for F10) for a key event; none for keys
// outside the table.
std::optional<input_message_t> KeyMessageFromSdl(const SDL_KeyboardEvent& event);

// Button and wheel messages for mouse events (motion gives WM_MOUSEMOVE at the window position).
// `modifierKeys` is the MK_ state to carry in wParam of button and move messages.
std::optional<input_message_t> MouseMessageFromSdl(const SDL_Event& event, std::uint32_t modifierKeys);

// The raw record of a keyboard or mouse event; false for other events.
bool RawInputFromSdl(const SDL_Event& event, raw_input_t& out);

// Wheel notches in WHEEL_DELTA units, using the precise amount where SDL reports one.
int WheelDeltaFromSdl(const SDL_MouseWheelEvent& event);

}  // namespace platform::input
