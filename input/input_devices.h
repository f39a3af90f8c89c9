// The one owner of the keyboard, the mouse and one game pad. Keyboard and mouse arrive through
// the main window's messages and are collected into two message records; the pad is read as a
// DirectInput joystick or an XInput user. Each poll copies the records and the pad into the
// current state, keeps the previous state beside it and runs a hold timer per key, button and
// stick direction that turns holding into auto-repeat events.
#pragma once
#include "platform/hresult.h"
#include "platform/input/input_messages.h"
#include "platform/input/pad_types.h"
#include "platform/input/pads.h"
#include "platform/win/win_types.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

using ::platform::input::DIDEVCAPS;
using ::platform::input::DIJOYSTATE2;
using ::platform::input::guid_t;
using ::platform::input::XINPUT_GAMEPAD;

// The input lock: recursive; every operation of the input owner takes it.
std::recursive_mutex& InputLock();

struct keyboard_record_t {
    std::uint8_t keys[256] = {};
    std::uint8_t raw = 0;
};

struct mouse_record_t {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t wheel = 0;
    std::uint8_t buttons[8] = {};
    std::uint8_t raw = 0;
    std::int32_t last_position = 0;
};

struct mouse_state_t {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t wheel = 0;
    std::uint8_t buttons[8] = {};
};

struct pad_block_t {
    DIJOYSTATE2 state{};
    std::int32_t pov_x = 0;
    std::int32_t pov_y = 0;
    std::int32_t stick_x = 0;
    std::int32_t stick_y = 0;
};

struct xinput_pad_t {
    std::int32_t user_index = 0;
    XINPUT_GAMEPAD gamepad{};
    std::uint32_t flags = 0;
    std::int32_t stick_x = 0;
    std::int32_t stick_y = 0;
    XINPUT_GAMEPAD prev_gamepad{};
    std::uint32_t prev_flags = 0;
    std::int32_t prev_stick_x = 0;
    std::int32_t prev_stick_y = 0;
    double timers[32] = {};
};

// The XInput button bit of each of the first ten DirectInput buttons.
inline constexpr std::uint16_t kPadButtonBits[10] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100,
                                                     0x0200, 0x0020, 0x0010, 0x0040, 0x0080};

inline constexpr std::uint32_t kAnyPad = 0xFFFFFFFFu;

class DIApplication {
public:
    bool has_direct_input = false;
    std::unique_ptr<keyboard_record_t> keyboard_record;
    std::unique_ptr<mouse_record_t> mouse_record;
    std::unique_ptr<::platform::input::joystick_device_t> pad_device;
    std::unique_ptr<xinput_pad_t> xinput_pad;
    std::uint32_t poll_count = 1;
    std::uint8_t changed = 0;
    HWND window = nullptr;
    std::uint8_t keys[256] = {};
    std::uint8_t prev_keys[256] = {};
    double repeat_delay = 0.0;
    double repeat_interval = 0.0;
    double input_clock = 0.0;
    mouse_state_t mouse;
    mouse_state_t prev_mouse;
    std::int32_t swap_buttons = 0;
    std::int32_t wheel_step = 0;
    std::int32_t wheel_half = 0;
    std::int32_t wheel_restart = 0;
    pad_block_t pad;
    pad_block_t prev_pad;
    DIDEVCAPS pad_caps{};
    std::int32_t pad_button_count = 0;
    std::int32_t axis_min = -1000;
    std::int32_t axis_max = 1000;
    std::int32_t direction_threshold = 500;
    double key_timers[256] = {};
    double mouse_timers[8] = {};
    double pad_timers[128] = {};
    double direction_timers[4] = {};  // left, right, up, down

    // Creates the one instance for the main window; E_FAIL (logged) when the pad system is
    // missing, and then there is no instance.
    static HRESULT Initialize(HWND mainWindow);
    static void Uninitialize();
    // The start-up set-up: message records, mouse facts, repeat timing, the pad from the
    // settings, and the device report.
    void SetupDevices();

    HRESULT SetPadDevice(const guid_t* identity, std::uint32_t index);
    HRESULT SetPadRange();
    HRESULT SetAcquire(std::uint32_t mask, bool acquire);
    HRESULT Poll(std::uint32_t mask);
    void ResetState(bool clear);
    bool OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ReportDevices();
    bool KeyPressed(std::uint32_t code) const;
    // While the window menu holds the input the game reads none of it: the poll's state is set
    // aside, and everything reads released with nothing newly pressed. Handing it back restores
    // that state, so the next poll still tells a key held through the menu from a new press.
    void HoldBackInput();
    void HandBackInput();

private:
    struct polled_state_t {
        std::uint8_t keys[256];
        std::uint8_t prev_keys[256];
        mouse_state_t mouse;
        mouse_state_t prev_mouse;
        pad_block_t pad;
        pad_block_t prev_pad;
    };
    std::optional<polled_state_t> held_back_;
    std::bitset<256> swallowed_;

    void OnKey(std::uint32_t code, bool down, std::uint32_t scanCode, std::uint32_t prefixFlags);
    void OnRawKey(std::uint32_t code, bool released, std::uint16_t scanCode, std::uint16_t prefixFlags);
    void OnKeyMessage(std::uint32_t code, bool up, LPARAM lParam);
    void OnRawInput(LPARAM handle);
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void SetKeyByte(std::uint32_t code, bool down);
    void SetMouseByte(std::size_t index, bool down);
    void ReleaseAll();
    bool AltHeld() const;
    void MaskSwallowedKeys();
    void PollPad(HRESULT& result, bool& logFailure);
    void PollXInput(HRESULT& result);
    void UpdatePovStick();
    void StepTimers();
    void DropPad();
};

// The instance; null before Initialize and after Uninitialize.
extern DIApplication* diApplication;
// Whether the start-up found a pad (read by the configuration menu).
extern bool padAvailable;
// Whether a second game pad is connected now (pad user 1).
bool second_pad_connected();

// MK_ bits of the mouse buttons and modifier keys.
std::uint32_t GetMouseKeyState();
// Right-hand modifiers folded onto the left-hand ones.
void FoldModifierVirtualKey(std::uint8_t& output, std::uint32_t code);

struct stick_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
stick_t CombineStickWithDigital(std::int32_t stickX, std::int32_t stickY, std::int32_t digitalX,
                                std::int32_t digitalY, std::int32_t low, std::int32_t high);
// The XInput game pad in the DirectInput layout, scaled to the axis range.
void ConvertXInputToJoyState(const xinput_pad_t& record, std::int32_t axisMin, std::int32_t axisMax,
                             DIJOYSTATE2& state);
// Clears a pad block: POVs centred, everything else 0.
void ClearPadState(pad_block_t& block);
