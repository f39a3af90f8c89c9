// What the effect test scene reads of the devices in one frame: keys and mouse buttons held now
// and before, the mouse motion and wheel, the pointer in the window, the pad's stick and buttons,
// the cursor mode. Taken from the input owner each frame, or handed in by whoever drives the
// scene without devices.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace senvaro {

struct input_frame_t {
    std::array<std::uint8_t, 256> keys{};
    std::array<std::uint8_t, 256> prev_keys{};
    std::array<std::uint8_t, 8> buttons{};
    std::array<std::uint8_t, 8> prev_buttons{};
    std::int32_t mouse_dx = 0;
    std::int32_t mouse_dy = 0;
    std::int32_t wheel = 0;
    bool has_mouse = true;
    std::int32_t cursor_x = 0;  // in the window's client area
    std::int32_t cursor_y = 0;
    std::int32_t client_width = 0;
    std::int32_t client_height = 0;
    bool has_pad = false;
    std::int32_t stick_x = 0;  // -1000..1000
    std::int32_t stick_y = 0;
    std::array<std::uint8_t, 128> pad_buttons{};
    std::array<std::uint8_t, 128> prev_pad_buttons{};
    std::int32_t cursor_mode = 0;

    bool held(std::uint8_t key) const { return (keys[key] & 0x80) != 0; }
    bool pressed(std::uint8_t key) const { return held(key) && (prev_keys[key] & 0x80) == 0; }
    bool button(std::size_t index) const { return (buttons[index] & 0x80) != 0; }
    bool button_down(std::size_t index) const { return button(index) && (prev_buttons[index] & 0x80) == 0; }
    bool button_up(std::size_t index) const { return !button(index) && (prev_buttons[index] & 0x80) != 0; }
    bool pad_held(std::size_t index) const { return has_pad && (pad_buttons[index] & 0x80) != 0; }
    bool pad_down(std::size_t index) const { return pad_held(index) && (prev_pad_buttons[index] & 0x80) == 0; }
    bool shift() const;
    bool ctrl() const;
    // No wheel motion and no button held (or no mouse at all).
    bool mouse_idle() const;
};

using input_source_t = std::function<input_frame_t()>;

// The input owner's state of this frame (nothing held without one).
input_frame_t ReadDeviceInput();

}  // namespace senvaro
