// One poll of the input owner: records and pad into the current state, then the hold timers.
#include "input/input_devices.h"

#include "base/debug_log.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace win = rothmel::win;
namespace input = platform::input;

stick_t CombineStickWithDigital(std::int32_t stickX, std::int32_t stickY, std::int32_t digitalX,
                                std::int32_t digitalY, std::int32_t low, std::int32_t high)
{
    auto pushed = [&](std::int32_t v) { return v < low / 3 || v > high / 3; };
    auto combine = [&](std::int32_t stick, std::int32_t digital) {
        std::int32_t value = digital;
        if (pushed(stick) && pushed(digital)) {
            value = (stick + digital) / 2;
        } else if (pushed(stick)) {
            value = stick;
        }
        return std::clamp(value, low, high);
    };
    return {combine(stickX, digitalX), combine(stickY, digitalY)};
}

namespace {

// Stick x (or a right stick x): -32768 .. 32767 to the axis range.
std::int32_t ScaleX(std::int32_t v, std::int32_t axisMin, std::int32_t axisMax)
{
    if (v < 0) {
        return -(v * axisMin) / 32768;
    }
    return v * axisMax / 32767;
}

// Stick y turned over, since up is negative on the joystick axes.
std::int32_t ScaleY(std::int32_t v, std::int32_t axisMin, std::int32_t axisMax)
{
    if (v < 0) {
        return -(v * axisMax) / 32768;
    }
    return v * axisMin / 32767;
}

std::uint32_t DirectionPadPov(std::uint16_t buttons)
{
    int x = 0;
    int y = 0;
    if ((buttons & input::XINPUT_GAMEPAD_DPAD_UP) != 0) {
        --y;
    }
    if ((buttons & input::XINPUT_GAMEPAD_DPAD_DOWN) != 0) {
        ++y;
    }
    if ((buttons & input::XINPUT_GAMEPAD_DPAD_LEFT) != 0) {
        --x;
    }
    if ((buttons & input::XINPUT_GAMEPAD_DPAD_RIGHT) != 0) {
        ++x;
    }
    static constexpr std::uint32_t kPov[3][3] = {
        {31500, 0, 4500},      // up-left, up, up-right
        {27000, input::POV_CENTERED, 9000},
        {22500, 18000, 13500},  // down-left, down, down-right
    };
    return kPov[y + 1][x + 1];
}

}  // namespace

void ConvertXInputToJoyState(const xinput_pad_t& record, std::int32_t axisMin, std::int32_t axisMax,
                             DIJOYSTATE2& state)
{
    const XINPUT_GAMEPAD& pad = record.gamepad;
    state.lX = ScaleX(pad.sThumbLX, axisMin, axisMax);
    state.lRx = ScaleX(pad.sThumbRX, axisMin, axisMax);
    state.lY = ScaleY(pad.sThumbLY, axisMin, axisMax);
    state.lRy = ScaleY(pad.sThumbRY, axisMin, axisMax);
    const std::int32_t d = static_cast<std::int32_t>(pad.bLeftTrigger) - pad.bRightTrigger;
    if (d < 0) {
        state.lZ = d * axisMin / -255;
    } else if (d > 0) {
        state.lZ = d * axisMax / 255;
    }
    state.rgdwPOV[0] = DirectionPadPov(pad.wButtons);
    for (std::size_t i = 0; i < std::size(kPadButtonBits); ++i) {
        state.rgbButtons[i] = (record.flags & kPadButtonBits[i]) != 0 ? 0x80 : 0;
    }
}

void DIApplication::MaskSwallowedKeys()
{
    for (std::size_t code = 0; code < 256; ++code) {
        if (!swallowed_.test(code)) {
            continue;
        }
        if ((keys[code] & 0x80) == 0) {
            swallowed_.reset(code);
        } else {
            keys[code] = 0;
        }
    }
}

void DIApplication::ReleaseAll()
{
    std::memcpy(prev_keys, keys, sizeof keys);
    std::memset(keys, 0, sizeof keys);
    if (keyboard_record) {
        std::memset(keyboard_record->keys, 0, sizeof keyboard_record->keys);
    }
    prev_mouse = mouse;
    mouse = mouse_state_t{};
    if (mouse_record) {
        mouse_record->dx = mouse_record->dy = mouse_record->wheel = 0;
        std::memset(mouse_record->buttons, 0, sizeof mouse_record->buttons);
        mouse_record->last_position = 0;
    }
    if (xinput_pad) {
        xinput_pad_t& x = *xinput_pad;
        x.prev_gamepad = x.gamepad;
        x.prev_flags = x.flags;
        x.prev_stick_x = x.stick_x;
        x.prev_stick_y = x.stick_y;
        x.gamepad = XINPUT_GAMEPAD{};
        x.flags = 0;
        x.stick_x = x.stick_y = 0;
    }
    prev_pad = pad;
    ClearPadState(pad);
}

void DIApplication::UpdatePovStick()
{
    const std::uint32_t pov = pad.state.rgdwPOV[0];
    if (pad_caps.dwPOVs >= 1 && (pov & 0xFFFF) != 0xFFFF) {
        const float angle = (static_cast<float>(pov) / 100.0f + 270.0f) / 360.0f * 2.0f * 3.1415927f;
        auto scale = [this](float v) {
            return static_cast<std::int32_t>(v < 0 ? v * static_cast<float>(-axis_min) : v * static_cast<float>(axis_max));
        };
        pad.pov_x = scale(std::cos(angle));
        pad.pov_y = scale(std::sin(angle));
        const stick_t combined =
            CombineStickWithDigital(pad.state.lX, pad.state.lY, pad.pov_x, pad.pov_y, axis_min, axis_max);
        pad.stick_x = combined.x;
        pad.stick_y = combined.y;
    } else {
        pad.stick_x = pad.state.lX;
        pad.stick_y = pad.state.lY;
        pad.pov_x = pad.pov_y = 0;
    }
}

void DIApplication::PollPad(HRESULT& result, bool& logFailure)
{
    prev_pad = pad;
    HRESULT polled = pad_device->Poll();
    if (FAILED(polled)) {
        polled = pad_device->Acquire();
        if (FAILED(polled)) {
            ClearPadState(pad);
            result = polled;
            logFailure = polled != input::DIERR_OTHERAPPHASPRIO && polled != input::DIERR_UNPLUGGED;
            return;
        }
    }
    DIJOYSTATE2 state{};
    result = pad_device->GetDeviceState(state);
    if (FAILED(result)) {
        ClearPadState(pad);
        logFailure = true;
        return;
    }
    pad.state = state;
    UpdatePovStick();
}

void DIApplication::PollXInput(HRESULT& result)
{
    xinput_pad_t& x = *xinput_pad;
    x.prev_gamepad = x.gamepad;
    x.prev_flags = x.flags;
    x.prev_stick_x = x.stick_x;
    x.prev_stick_y = x.stick_y;
    input::XINPUT_STATE state{};
    const std::uint32_t error = input::XInputGetState(static_cast<std::uint32_t>(x.user_index), state);
    prev_pad = pad;
    ClearPadState(pad);
    if (error != input::ERROR_SUCCESS) {
        x.gamepad = XINPUT_GAMEPAD{};
        x.flags = 0;
        x.stick_x = x.stick_y = 0;
        result = error == input::ERROR_DEVICE_NOT_CONNECTED ? S_FALSE : HRESULT_FROM_WIN32(error);
        return;
    }
    x.gamepad = state.Gamepad;
    x.flags = x.gamepad.wButtons | (x.gamepad.bLeftTrigger > 30 ? 0x10000u : 0u) |
              (x.gamepad.bRightTrigger > 30 ? 0x20000u : 0u);
    const std::uint16_t directions = x.gamepad.wButtons & 0x000F;
    if (directions != 0) {
        const std::int32_t padX = ((directions & input::XINPUT_GAMEPAD_DPAD_RIGHT) != 0 ? 32767 : 0) +
                                  ((directions & input::XINPUT_GAMEPAD_DPAD_LEFT) != 0 ? -32768 : 0);
        const std::int32_t padY = ((directions & input::XINPUT_GAMEPAD_DPAD_UP) != 0 ? 32767 : 0) +
                                  ((directions & input::XINPUT_GAMEPAD_DPAD_DOWN) != 0 ? -32768 : 0);
        const stick_t combined =
            CombineStickWithDigital(x.gamepad.sThumbLX, x.gamepad.sThumbLY, padX, padY, -32768, 32767);
        x.stick_x = combined.x;
        x.stick_y = combined.y;
    } else {
        x.stick_x = x.gamepad.sThumbLX;
        x.stick_y = x.gamepad.sThumbLY;
    }
    ConvertXInputToJoyState(x, axis_min, axis_max, pad.state);
    result = S_OK;
    UpdatePovStick();
}

namespace {

// One hold timer: 0 up; negative when pressed or repeated at this poll (its magnitude is the
// next due time); positive while held between events.
void StepTimer(double& timer, bool down, bool wasDown, double now, double first, double next)
{
    if (!down) {
        timer = 0.0;
    } else if (!wasDown) {
        timer = first;
    } else {
        timer = std::fabs(timer);
    }
    if (timer > 0.0 && timer <= now) {
        timer = next;
    }
}

}  // namespace

void DIApplication::StepTimers()
{
    const double now = input_clock;
    const double first = -(now + repeat_delay);
    const double next = -(now + repeat_interval);
    for (std::size_t i = 0; i < 256; ++i) {
        StepTimer(key_timers[i], (keys[i] & 0x80) != 0, (prev_keys[i] & 0x80) != 0, now, first, next);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        StepTimer(mouse_timers[i], (mouse.buttons[i] & 0x80) != 0, (prev_mouse.buttons[i] & 0x80) != 0, now, first,
                  next);
    }
    for (std::size_t i = 0; i < 128; ++i) {
        StepTimer(pad_timers[i], (pad.state.rgbButtons[i] & 0x80) != 0, (prev_pad.state.rgbButtons[i] & 0x80) != 0,
                  now, first, next);
    }
    if (xinput_pad) {
        xinput_pad_t& x = *xinput_pad;
        for (std::size_t bit = 0; bit < 32; ++bit) {
            StepTimer(x.timers[bit], (x.flags >> bit & 1u) != 0, (x.prev_flags >> bit & 1u) != 0, now, first, next);
        }
    }
    const std::int32_t t = direction_threshold;
    const bool active[4] = {pad.stick_x <= -t, pad.stick_x >= t, pad.stick_y <= -t, pad.stick_y >= t};
    const bool wasCentred[4] = {std::abs(prev_pad.stick_x) < t, std::abs(prev_pad.stick_x) < t,
                                std::abs(prev_pad.stick_y) < t, std::abs(prev_pad.stick_y) < t};
    for (std::size_t d = 0; d < 4; ++d) {
        // A stick that swapped sides within one poll counts as still held.
        StepTimer(direction_timers[d], active[d], !wasCentred[d], now, first, next);
    }
}

HRESULT DIApplication::Poll(std::uint32_t)
{
    std::lock_guard guard(InputLock());
    if (++poll_count == 0) {
        poll_count = 1;
    }
    HRESULT result = S_OK;
    bool logFailure = false;
    if (window != nullptr && win::GetForegroundWindow() != window) {
        ReleaseAll();
    } else {
        std::memcpy(prev_keys, keys, sizeof keys);
        if (keyboard_record) {
            std::memcpy(keys, keyboard_record->keys, sizeof keys);
            MaskSwallowedKeys();
        }
        prev_mouse = mouse;
        if (mouse_record) {
            mouse.dx = mouse_record->dx;
            mouse.dy = mouse_record->dy;
            mouse.wheel = mouse_record->wheel;
            std::memcpy(mouse.buttons, mouse_record->buttons, sizeof mouse.buttons);
            mouse_record->dx = mouse_record->dy = mouse_record->wheel = 0;
        }
        if (swap_buttons != 0) {
            std::swap(mouse.buttons[0], mouse.buttons[1]);
        }
        if (pad_device) {
            PollPad(result, logFailure);
            if (logFailure) {
                DebugPrintf("%s: %s", "DIApplication::Poll", HResultToName(result));
                return result;
            }
        } else if (xinput_pad) {
            PollXInput(result);
        }
    }
    StepTimers();
    if (FAILED(result) && result != input::DIERR_OTHERAPPHASPRIO && result != input::DIERR_UNPLUGGED) {
        DebugPrintf("%s: %s", "DIApplication::Poll", HResultToName(result));
    }
    return result;
}

void DIApplication::HoldBackInput()
{
    std::lock_guard guard(InputLock());
    if (held_back_) {
        return;
    }
    held_back_.emplace();
    std::memcpy(held_back_->keys, keys, sizeof keys);
    std::memcpy(held_back_->prev_keys, prev_keys, sizeof prev_keys);
    held_back_->mouse = mouse;
    held_back_->prev_mouse = prev_mouse;
    held_back_->pad = pad;
    held_back_->prev_pad = prev_pad;
    std::memset(keys, 0, sizeof keys);
    std::memset(prev_keys, 0, sizeof prev_keys);
    mouse = prev_mouse = mouse_state_t{};
    ClearPadState(pad);
    ClearPadState(prev_pad);
}

void DIApplication::HandBackInput()
{
    std::lock_guard guard(InputLock());
    if (!held_back_) {
        return;
    }
    std::memcpy(keys, held_back_->keys, sizeof keys);
    std::memcpy(prev_keys, held_back_->prev_keys, sizeof prev_keys);
    mouse = held_back_->mouse;
    prev_mouse = held_back_->prev_mouse;
    pad = held_back_->pad;
    prev_pad = held_back_->prev_pad;
    held_back_.reset();
}
