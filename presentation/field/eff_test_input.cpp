/*
 * Gathers one frame of window, mouse, keyboard and pad state into a plain value. Current and
 * previous states are copied together, so presses and releases can be told later by comparing the
 * two without going back to the devices.
 */
#include "presentation/field/eff_test_input.h"

#include <algorithm>
#include <mutex>

#include "app/cursor.h"
#include "app/main_window.h"
#include "input/input_devices.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/window_system.h"

namespace senvaro {

// Either the general code or a sided one counts, so a source may fill in just one of them.
bool input_frame_t::shift() const { return held(vk::SHIFT) || held(vk::LSHIFT) || held(vk::RSHIFT); }

bool input_frame_t::ctrl() const { return held(vk::CONTROL) || held(vk::LCONTROL) || held(vk::RCONTROL); }

bool input_frame_t::mouse_idle() const
{
    // Without a mouse the wheel and button fields are not consulted.
    if (!has_mouse)
        return true;
    return wheel == 0 && std::none_of(buttons.begin(), buttons.end(), [](std::uint8_t b) { return (b & 0x80) != 0; });
}

input_frame_t ReadDeviceInput()
{
    input_frame_t in;
    in.cursor_mode = requestedCursorMode;
    // The screen size stands in when there is no window or its client area cannot be read.
    in.client_width = screenWidth;
    in.client_height = screenHeight;
    if (mainWindow != nullptr) {
        POINT point{};
        RECT client{};
        // Both calls must succeed, otherwise the pointer stays at 0, 0.
        if (rothmel::win::GetCursorPos(point) && rothmel::win::ScreenToClient(mainWindow, point)) {
            in.cursor_x = point.x;
            in.cursor_y = point.y;
        }
        if (rothmel::win::GetClientRect(mainWindow, client)) {
            in.client_width = client.right - client.left;
            in.client_height = client.bottom - client.top;
        }
    }
    // The arrays are still zero here, which reads as nothing held.
    if (diApplication == nullptr)
        return in;
    // Held until the return, so that the current and previous states belong to the same frame.
    std::lock_guard lock(InputLock());
    const DIApplication& devices = *diApplication;
    std::copy(std::begin(devices.keys), std::end(devices.keys), in.keys.begin());
    std::copy(std::begin(devices.prev_keys), std::end(devices.prev_keys), in.prev_keys.begin());
    std::copy(std::begin(devices.mouse.buttons), std::end(devices.mouse.buttons), in.buttons.begin());
    std::copy(std::begin(devices.prev_mouse.buttons), std::end(devices.prev_mouse.buttons), in.prev_buttons.begin());
    in.mouse_dx = devices.mouse.dx;
    in.mouse_dy = devices.mouse.dy;
    in.wheel = devices.mouse.wheel;
    in.has_pad = devices.pad_device != nullptr || devices.xinput_pad != nullptr;
    in.stick_x = devices.pad.state.lX;
    in.stick_y = devices.pad.state.lY;
    std::copy(std::begin(devices.pad.state.rgbButtons), std::end(devices.pad.state.rgbButtons), in.pad_buttons.begin());
    std::copy(std::begin(devices.prev_pad.state.rgbButtons), std::end(devices.prev_pad.state.rgbButtons),
              in.prev_pad_buttons.begin());
    return in;
}

}  // namespace senvaro
