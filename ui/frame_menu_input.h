// The input the frame menus read each frame, as one snapshot: taking it from the input devices is
// kept apart from the menus' rules, so that the rules run on any input.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/win/win_types.h"

namespace rothmel::frame_menu {

struct frame_menu_input_t {
    std::array<std::uint8_t, 256> keys{};       // bit 7: held
    std::array<std::uint8_t, 256> prev_keys{};
    std::int32_t stick_x = 0;
    std::int32_t stick_y = 0;
    std::int32_t stick_range = 1000;
    std::array<bool, 8> pad_pressed{};  // went down in this frame
    bool has_pointer = false;           // the window is active and the pointer is known
    POINT pointer{};                    // client pixels
    bool left_now = false;
    bool left_before = false;
    bool right_now = false;
    bool right_before = false;
    std::int32_t wheel = 0;
    double repeat_delay = 0.4;
    double repeat_interval = 0.08;
    bool wheel_enabled = true;
    std::int32_t wheel_threshold = 0;
    std::int32_t wheel_step = 120;
};

// The pointer in client pixels as the last mouse-move message gave it; the menus read the pointer
// from here rather than converting the desktop position.
void NotePointer(POINT pointer);
// The pointer went out of the game area: the menus see none.
void ForgetPointer();
std::optional<POINT> LastPointer();

// While a menu's callback takes code 1: whether the decision is a click on the cursor row rather
// than a key or a pad button.
bool DecidingByClick();

// The snapshot of the input devices (all quiet when they do not exist).
frame_menu_input_t ReadFrameMenuInput();

// The active menu's input step for a frame of `seconds`.
void InputStep(double seconds, const frame_menu_input_t& input);
// Mouse moves: the menu under the pointer gets codes 3 and 4, and its cursor follows the pointer.
void UpdateMenuHover(POINT pointer);

}  // namespace rothmel::frame_menu
