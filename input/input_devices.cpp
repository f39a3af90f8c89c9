/*
 * Turns window messages and raw input packets into held-key, button and motion data, and creates
 * and destroys the object that owns them. Initialize publishes the instance, and SetupDevices then
 * allocates the message records and chooses a pad. From then on, OnWindowMessage routes each event
 * through one of two paths per device, raw input or ordinary messages, picked by the record's raw
 * flag. Both paths end in SetKeyByte and SetMouseByte, which note real changes in a shared flag.
 * Before SetupDevices the records are null, so the entry points test them before use.
 */
#include "input/input_devices.h"

#include "base/debug_log.h"
#include "base/registry_settings.h"
#include "input/key_names.h"
#include "input/pad_settings.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstring>

namespace win = rothmel::win;
namespace input = platform::input;

DIApplication* diApplication = nullptr;
bool padAvailable = false;

// The function-local static is built on the first call, so the lock exists however early another
// unit asks for it. It has to be recursive because holders call each other: Initialize calls
// Uninitialize, and SetupDevices calls SetPadDevice, each of which locks again.
std::recursive_mutex& InputLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void ClearPadState(pad_block_t& block)
{
    block = pad_block_t{};
    // A POV value of 0 means "pushed up" in DirectInput, so zeroing alone would leave every hat
    // reading as held; the centred value has to be written after the reset.
    std::fill(std::begin(block.state.rgdwPOV), std::end(block.state.rgdwPOV), input::POV_CENTERED);
}

HRESULT DIApplication::Initialize(HWND mainWindow)
{
    std::lock_guard guard(InputLock());
    // A second Initialize replaces the earlier instance, whose devices are let go before the new
    // one is built.
    Uninitialize();
    auto* instance = new DIApplication();
    ClearPadState(instance->pad);
    ClearPadState(instance->prev_pad);
    // Half of the default axis maximum of 1000.
    instance->direction_threshold = 500;
    instance->poll_count = 1;
    BuildScanCodeMaps();
    // The global is set before the pad system starts so that Uninitialize, which works through it,
    // can find and delete the instance if the start fails.
    diApplication = instance;
    if (!input::InitPadSubsystem()) {
        DebugPrintf("%s: %s", "DIApplication::Initialize", HResultToName(E_FAIL));
        Uninitialize();
        return E_FAIL;
    }
    instance->has_direct_input = true;
    instance->window = mainWindow;
    return S_OK;
}

void DIApplication::Uninitialize()
{
    std::lock_guard guard(InputLock());
    DIApplication* instance = diApplication;
    if (instance == nullptr) {
        return;
    }
    // A record exists only once SetupDevices has run, so an instance that failed in Initialize
    // unregisters nothing here.
    if (instance->keyboard_record) {
        input::RegisterRawInputDevice(input::USAGE_KEYBOARD, false);
    }
    if (instance->mouse_record) {
        input::RegisterRawInputDevice(input::USAGE_MOUSE, false);
    }
    instance->DropPad();
    // The global is cleared before the delete, so it does not point at a half-destroyed object
    // while the members are torn down.
    diApplication = nullptr;
    delete instance;
}

// Leaves neither kind of pad selected and the capabilities at zero. SetPadDevice starts with this,
// which is why at most one of pad_device and xinput_pad is set at a time.
void DIApplication::DropPad()
{
    pad_caps = DIDEVCAPS{};
    pad_button_count = 0;
    if (pad_device) {
        pad_device->Unacquire();
        pad_device.reset();
    }
    xinput_pad.reset();
}

using rothmel::input::pad_identity_kind_t;
using rothmel::input::pad_identity_t;
using rothmel::input::pad_settings_t;
using rothmel::input::ReadPadIdentity;
using rothmel::input::ReadPadSettings;

namespace {

// What the system's keyboard settings would give; SDL has none, so the defaults apply.
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.04;

}  // namespace

// Needs the instance from Initialize. A failed raw registration is only logged: raw stays 0, and
// OnWindowMessage then feeds that device from the ordinary messages instead.
void DIApplication::SetupDevices()
{
    std::lock_guard guard(InputLock());
    mouse_record = std::make_unique<mouse_record_t>();
    mouse_record->raw = input::RegisterRawInputDevice(input::USAGE_MOUSE, true) ? 1 : 0;
    if (mouse_record->raw == 0) {
        DebugPrintf("%s: RawInput initialize error. 0x%08x", "DIApplication::SetMouseDevice",
                    static_cast<unsigned>(E_FAIL));
    }
    // SDL reports logical buttons, so the system never swaps them for us; a wheel is assumed.
    swap_buttons = 0;
    wheel_step = 120;
    wheel_half = wheel_step / 2;
    // With a step of 120 the half is 60 and this becomes 59; the test keeps it from going below 0
    // if the half is ever 0.
    wheel_restart = wheel_half > 0 ? wheel_half - 1 : 0;
    keyboard_record = std::make_unique<keyboard_record_t>();
    keyboard_record->raw = input::RegisterRawInputDevice(input::USAGE_KEYBOARD, true) ? 1 : 0;
    if (keyboard_record->raw == 0) {
        DebugPrintf("%s: RawInput initialize error. 0x%08x", "DIApplication::SetKeyboardDevice",
                    static_cast<unsigned>(E_FAIL));
    }
    repeat_delay = kRepeatDelay;
    repeat_interval = kRepeatInterval;

    const pad_settings_t pads = ReadPadSettings();
    if (pads.enabled) {
        HRESULT result = S_OK;
        const pad_identity_t identity = ReadPadIdentity(pads.chosen);
        if (identity.kind == pad_identity_kind_t::automatic) {
            result = SetPadDevice(nullptr, kAnyPad);
            // S_FALSE means that no pad was found, and it passes SUCCEEDED, so it needs its own
            // test. The retry names port 0, for which SetPadDevice keeps an XInput record even
            // when nothing is connected there.
            if (FAILED(result) || result == S_FALSE) {
                result = SetPadDevice(nullptr, 0);
            }
        } else if (identity.kind == pad_identity_kind_t::port) {
            result = SetPadDevice(nullptr, identity.port);
        } else if (identity.kind == pad_identity_kind_t::device) {
            guid_t guid;
            guid.bytes = identity.guid;
            // An identity together with kAnyPad skips the XInput search, so only the named device
            // is tried.
            result = SetPadDevice(&guid, kAnyPad);
        } else {
            result = SetPadDevice(nullptr, kAnyPad);
        }
        padAvailable = SUCCEEDED(result);
    }
    DebugPrintf("Mouse: %s", mouse_record->raw != 0 ? "RawInput" : "WindowsMessage");
    if (swap_buttons != 0) {
        DebugPrintf("  Swap the left and right buttons.");
    }
    DebugPrintf("Keyboard: %s", keyboard_record->raw != 0 ? "RawInput" : "WindowsMessage");
    ReportDevices();
}

// --- Messages -----------------------------------------------------------------------------------

void DIApplication::SetKeyByte(std::uint32_t code, bool down)
{
    const std::uint8_t value = down ? 0x80 : 0;
    if (keyboard_record->keys[code] != value) {
        keyboard_record->keys[code] = value;
        changed = 1;
    }
}

// Indexes are 0 left, 1 right, 2 middle, 3 and 4 the extra buttons. The array has eight entries,
// and the caller keeps the index inside it.
void DIApplication::SetMouseByte(std::size_t index, bool down)
{
    const std::uint8_t value = down ? 0x80 : 0;
    if (mouse_record->buttons[index] != value) {
        mouse_record->buttons[index] = value;
        changed = 1;
    }
}

namespace {

// Mouse button codes are dropped here because the buttons have their own bytes in the mouse
// record. Code 0 and codes from 255 up stand for no usable key.
bool IgnoredKeyboardCode(std::uint32_t code)
{
    return code == 0 || code >= 255 || code == vk::LBUTTON || code == vk::RBUTTON || code == vk::MBUTTON ||
           code == vk::XBUTTON1 || code == vk::XBUTTON2 || (code >= vk::GAMEPAD_FIRST && code <= vk::GAMEPAD_LAST);
}

// Return, Shift, Control and Alt are stored under the code of the physical key.
bool MapThroughScanCode(std::uint32_t& code, std::uint32_t scanCode, std::uint32_t prefixFlags)
{
    // The range test covers Shift, Control and Alt because their generic codes are consecutive,
    // 0x10 to 0x12. Other keys keep the code they came with.
    if (code != vk::RETURN && (code < vk::SHIFT || code > vk::MENU)) {
        return true;
    }
    const std::uint32_t mapped = ScanCodeToVirtualKey(scanCode, prefixFlags);
    // A result above 255 would not fit the key array, so the event is dropped. A result of 0 means
    // that the map has no entry, and the generic code is kept.
    if (mapped > 255) {
        return false;
    }
    if (mapped != 0) {
        code = mapped;
    }
    return true;
}

}  // namespace

// Tests three codes because the scan code mapping may have stored Alt under its left or right
// code, or left it generic when there was no mapping.
bool DIApplication::AltHeld() const
{
    const std::uint8_t* held = keyboard_record->keys;
    return ((held[vk::MENU] | held[vk::LMENU] | held[vk::RMENU]) & 0x80) != 0;
}

void DIApplication::OnKey(std::uint32_t code, bool down, std::uint32_t scanCode, std::uint32_t prefixFlags)
{
    if (IgnoredKeyboardCode(code)) {
        return;
    }
    // Alt+Enter switches the screen mode: that Enter is the window's, and the game reads it
    // released until it is let go, so that it does not also choose in a menu.
    const bool windowEnter = code == vk::RETURN && down && AltHeld();
    // The Alt+Enter test above must come before this call, which may replace the Return code. The
    // swallowed bit is then set under the mapped code, the same one whose byte is stored below.
    if (!MapThroughScanCode(code, scanCode, prefixFlags)) {
        return;
    }
    if (windowEnter) {
        swallowed_.set(code);
    }
    SetKeyByte(code, down);
}

void DIApplication::OnRawKey(std::uint32_t code, bool released, std::uint16_t scanCode, std::uint16_t prefixFlags)
{
    OnKey(code, !released, scanCode, prefixFlags);
}

void DIApplication::OnKeyMessage(std::uint32_t code, bool up, LPARAM lParam)
{
    const auto bits = static_cast<std::uint32_t>(lParam);
    // Bits 16 to 23 of lParam hold the scan code and bit 24 marks an extended key. For 0x011D0001
    // this gives scan code 0x1D with the E0 prefix, which is the right Control key.
    OnKey(code, !up, (bits >> 16) & 0xFF, (bits & (1u << 24)) != 0 ? input::RI_KEY_E0 : 0);
}

void DIApplication::OnRawInput(LPARAM handle)
{
    input::raw_input_t raw;
    if (!input::GetRawInputData(handle, raw)) {
        return;
    }
    if (raw.type == input::RIM_TYPEMOUSE && mouse_record && mouse_record->raw != 0) {
        // Motion is added up, since several packets can arrive between two polls.
        mouse_record->dx += raw.mouse.lastX;
        mouse_record->dy += raw.mouse.lastY;
        const std::uint16_t flags = raw.mouse.buttonFlags;
        for (std::size_t button = 0; button < 5; ++button) {
            // Each button owns two neighbouring bits, down then up: button 0 has 0x0001 and
            // 0x0002, button 4 has 0x0100 and 0x0200. If one packet carries both, the up bit is
            // applied last and the button ends released.
            const auto down = static_cast<std::uint16_t>(1u << (button * 2));
            const auto up = static_cast<std::uint16_t>(down << 1);
            if ((flags & down) != 0) {
                SetMouseByte(button, true);
            }
            if ((flags & up) != 0) {
                SetMouseByte(button, false);
            }
        }
        if ((flags & input::RI_MOUSE_WHEEL) != 0) {
            mouse_record->wheel += raw.mouse.buttonData;
        }
    } else if (raw.type == input::RIM_TYPEKEYBOARD && keyboard_record && keyboard_record->raw != 0) {
        OnRawKey(raw.keyboard.vkey, (raw.keyboard.flags & input::RI_KEY_BREAK) != 0, raw.keyboard.makeCode,
                 raw.keyboard.flags & (input::RI_KEY_E0 | input::RI_KEY_E1));
    }
}

void DIApplication::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case input::WM_MOUSEMOVE:
        // These messages carry positions, not movement, so the step is the difference from the
        // last position. Both coordinates are packed into the low 32 bits of lParam, which is why
        // one integer can remember them.
        mouse_record->dx += input::PositionX(lParam) - input::PositionX(mouse_record->last_position);
        mouse_record->dy += input::PositionY(lParam) - input::PositionY(mouse_record->last_position);
        mouse_record->last_position = static_cast<std::int32_t>(lParam);
        break;
    case input::WM_LBUTTONDOWN:
    case input::WM_LBUTTONUP:
        SetMouseByte(swap_buttons != 0 ? 1 : 0, message == input::WM_LBUTTONDOWN);
        break;
    case input::WM_RBUTTONDOWN:
    case input::WM_RBUTTONUP:
        SetMouseByte(swap_buttons != 0 ? 0 : 1, message == input::WM_RBUTTONDOWN);
        break;
    case input::WM_MBUTTONDOWN:
    case input::WM_MBUTTONUP:
        SetMouseByte(2, message == input::WM_MBUTTONDOWN);
        break;
    case input::WM_XBUTTONDOWN:
    case input::WM_XBUTTONUP: {
        const unsigned button = input::XButtonOf(wParam);
        if (button == input::XBUTTON1 || button == input::XBUTTON2) {
            // Extra buttons are numbered from 1, so they land at indexes 3 and 4, matching the raw
            // input path.
            SetMouseByte(2 + button, message == input::WM_XBUTTONDOWN);
        }
        break;
    }
    case input::WM_MOUSEWHEEL:
        mouse_record->wheel += input::WheelDelta(wParam);
        break;
    default:
        break;
    }
}

// Returns true only for raw input; the other messages are read here but reported as unhandled.
bool DIApplication::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case input::WM_INPUTLANGCHANGE:
        BuildScanCodeMaps();
        return false;
    case input::WM_INPUT:
        OnRawInput(lParam);
        return true;
    case input::WM_KEYDOWN:
    case input::WM_KEYUP:
        // Ordinary messages count only while raw input is off for the device. Without this test a
        // key or movement delivered both ways would be taken twice.
        if (keyboard_record && keyboard_record->raw == 0) {
            OnKeyMessage(static_cast<std::uint32_t>(wParam), message == input::WM_KEYUP, lParam);
        }
        return false;
    case input::WM_MOUSEMOVE:
    case input::WM_LBUTTONDOWN:
    case input::WM_LBUTTONUP:
    case input::WM_RBUTTONDOWN:
    case input::WM_RBUTTONUP:
    case input::WM_MBUTTONDOWN:
    case input::WM_MBUTTONUP:
    case input::WM_XBUTTONDOWN:
    case input::WM_XBUTTONUP:
    case input::WM_MOUSEWHEEL:
        if (mouse_record && mouse_record->raw == 0) {
            OnMouseMessage(message, wParam, lParam);
        }
        return false;
    default:
        return false;
    }
}

// With clear set, everything becomes released; otherwise the records are refilled from what is
// physically held now. Pending motion and wheel are dropped in both cases.
void DIApplication::ResetState(bool clear)
{
    std::lock_guard guard(InputLock());
    if (mouse_record) {
        mouse_record->dx = mouse_record->dy = mouse_record->wheel = 0;
        static constexpr int kMouseKeys[5] = {vk::LBUTTON, vk::RBUTTON, vk::MBUTTON, vk::XBUTTON1, vk::XBUTTON2};
        for (std::size_t button = 0; button < 8; ++button) {
            // The button < 5 test must stand before the table lookup: the record has eight buttons
            // but the table only five codes.
            const bool down = !clear && button < 5 && win::GetAsyncKeyState(kMouseKeys[button]) < 0;
            SetMouseByte(button, down);
        }
    }
    if (keyboard_record) {
        SetKeyByte(0, false);
        for (std::uint32_t code = 1; code < 256; ++code) {
            SetKeyByte(code, !clear && win::GetAsyncKeyState(static_cast<int>(code)) < 0);
        }
    }
    // Brings the polled state in line with the records just rewritten. The mask 7 includes bit 4,
    // which SetAcquire takes as the pad.
    Poll(7);
}

// True only for a key that is down in this poll and was up in the previous one. The range test
// comes first, so a code of 256 or more gives false without touching the arrays.
bool DIApplication::KeyPressed(std::uint32_t code) const
{
    return code < 256 && (keys[code] & 0x80) != 0 && (prev_keys[code] & 0x80) == 0;
}

// --- Report -------------------------------------------------------------------------------------

namespace {

const char* DeviceTypeName(std::uint32_t type)
{
    // Only the low byte is the type; the next byte is a subtype. The 0x215 that SetPadDevice
    // stores for an XInput pad is therefore 0x15, a game pad.
    switch (type & 0xFF) {
    case 0x12:
        return "mouse";
    case 0x13:
        return "keyboard";
    case 0x14:
        return "joystick";
    case 0x15:
        return "game pad";
    case 0x16:
        return "steering type";
    case 0x17:
        return "for Flight Simulator";
    case 0x18:
        return "for 1st person";
    case 0x1A:
        return "screen pointer";
    case 0x1B:
        return "remote control device";
    case 0x1C:
        return "supplemental";
    default:
        return "unknown";
    }
}

}  // namespace

void DIApplication::ReportDevices()
{
    std::lock_guard guard(InputLock());
    const char* typeName = nullptr;
    if (xinput_pad) {
        DebugPrintf("Game Controller: XInput");
        DebugPrintf("  User index: %d", xinput_pad->user_index);
        typeName = "game pad";
    } else if (pad_device) {
        DebugPrintf("Game Controller: DirectInput");
        const input::pad_instance_t info = pad_device->Info();
        DebugPrintf("  Device name: %s(%s)", info.productName.c_str(), info.instanceName.c_str());
        DebugPrintf("  Firmware Revision: %d", static_cast<int>(pad_caps.dwFirmwareRevision));
        DebugPrintf("  Hardware Revision: %d", static_cast<int>(pad_caps.dwHardwareRevision));
        DebugPrintf("  Driver Version: %d", static_cast<int>(pad_caps.dwFFDriverVersion));
        typeName = DeviceTypeName(pad_caps.dwDevType);
    } else {
        DebugPrintf("Game Controller: No devices.");
        // Leaving here means that the shared lines below run only with a pad chosen, so typeName
        // is never null there.
        return;
    }
    DebugPrintf("  Device Type: %s (0x%02x, sub:0x%02x)", typeName, pad_caps.dwDevType & 0xFF,
                (pad_caps.dwDevType >> 8) & 0xFF);
    DebugPrintf("  Axes: %d", static_cast<int>(pad_caps.dwAxes));
    DebugPrintf("  Buttons: %d", static_cast<int>(pad_caps.dwButtons));
    DebugPrintf("  POVs: %d", static_cast<int>(pad_caps.dwPOVs));
}

// --- Helpers ------------------------------------------------------------------------------------

std::uint32_t GetMouseKeyState()
{
    std::uint32_t state = 0;
    // The bits do not follow the order of the buttons: Shift and Control sit between right and
    // middle. Left button with Control held gives 0x01 | 0x08 = 0x09.
    const std::pair<int, std::uint32_t> keys[] = {{vk::LBUTTON, 0x01}, {vk::RBUTTON, 0x02}, {vk::SHIFT, 0x04},
                                                  {vk::CONTROL, 0x08}, {vk::MBUTTON, 0x10}, {vk::XBUTTON1, 0x20},
                                                  {vk::XBUTTON2, 0x40}};
    for (const auto& [code, bit] : keys) {
        if (win::GetKeyState(code) < 0) {
            state |= bit;
        }
    }
    return state;
}

void FoldModifierVirtualKey(std::uint8_t& output, std::uint32_t code)
{
    switch (code) {
    case vk::RWIN:
        output = vk::LWIN;
        break;
    case vk::RSHIFT:
        output = vk::LSHIFT;
        break;
    case vk::RCONTROL:
        output = vk::LCONTROL;
        break;
    case vk::RMENU:
        output = vk::LMENU;
        break;
    default:
        // Codes without a left-hand twin pass through, cut to their low 8 bits.
        output = static_cast<std::uint8_t>(code);
        break;
    }
}
