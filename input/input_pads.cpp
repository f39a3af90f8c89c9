// Choosing the game pad and setting it up.
#include "input/input_devices.h"

#include "base/debug_log.h"

namespace input = platform::input;

namespace {

void LogResult(const char* operation, HRESULT result)
{
    DebugPrintf("%s: %s", operation, HResultToName(result));
}

// Acquire, repeated while the input is reported lost.
HRESULT AcquireDevice(input::joystick_device_t& device)
{
    HRESULT result = device.Acquire();
    // Gives at most 17 attempts, the first and 16 repeats, so a device that keeps reporting lost
    // input cannot hang the caller. Any other result ends the loop at once.
    for (int tries = 0; result == input::DIERR_INPUTLOST && tries < 16; ++tries) {
        result = device.Acquire();
    }
    // Another program holding priority is not logged, but the failure is still returned.
    if (FAILED(result) && result != input::DIERR_OTHERAPPHASPRIO) {
        LogResult("DIApplication::SetAcquire", result);
    }
    return result;
}

// The attached pad with the smallest joystick id.
std::unique_ptr<input::joystick_device_t> FirstPad()
{
    std::unique_ptr<input::joystick_device_t> chosen;
    // Starting at the largest value lets the first usable pad win. With ids 3, 1, 2 the pad 3 is
    // opened, 1 replaces it, and 2 is skipped without being opened.
    std::uint32_t smallest = 0xFFFFFFFFu;
    for (const input::pad_instance_t& pad : input::EnumGamePads()) {
        if (pad.joystickId >= smallest) {
            continue;
        }
        std::unique_ptr<input::joystick_device_t> device = input::joystick_device_t::Create(pad.instance);
        if (!device) {
            // A pad that cannot be opened leaves the smallest id alone, so a later pad with a
            // higher id can still be chosen.
            continue;
        }
        chosen = std::move(device);
        smallest = pad.joystickId;
        if (smallest == 0) {
            break;
        }
    }
    return chosen;
}

}  // namespace

bool second_pad_connected()
{
    input::XINPUT_CAPABILITIES caps{};
    return input::XInputGetCapabilities(1, input::XINPUT_FLAG_GAMEPAD, caps) == input::ERROR_SUCCESS;
}

// An index of 0 to 3 selects that XInput user, whatever the identity. Otherwise an identity opens
// that one device, and with neither the first connected XInput user is taken before any joystick.
// S_FALSE reports that no pad was found.
HRESULT DIApplication::SetPadDevice(const guid_t* identity, std::uint32_t index)
{
    std::lock_guard guard(InputLock());
    DropPad();
    bool useXInput = index < 4;
    std::uint32_t user = index;
    if (!useXInput && identity == nullptr) {
        for (std::uint32_t candidate = 0; candidate < 4; ++candidate) {
            input::XINPUT_CAPABILITIES caps{};
            if (input::XInputGetCapabilities(candidate, input::XINPUT_FLAG_GAMEPAD, caps) == input::ERROR_SUCCESS) {
                useXInput = true;
                user = candidate;
                break;
            }
        }
    }
    if (useXInput) {
        xinput_pad = std::make_unique<xinput_pad_t>();
        xinput_pad->user_index = static_cast<std::int32_t>(user);
        input::XINPUT_CAPABILITIES caps{};
        const std::uint32_t found = input::XInputGetCapabilities(user, input::XINPUT_FLAG_GAMEPAD, caps);
        // A user that is not connected still gets the fixed description, only without the attached
        // flag. After any other error the capabilities stay as DropPad cleared them.
        if (found == input::ERROR_SUCCESS || found == input::ERROR_DEVICE_NOT_CONNECTED) {
            pad_caps = DIDEVCAPS{};
            pad_caps.dwSize = 48;
            pad_caps.dwFlags = found == input::ERROR_SUCCESS ? input::DIDC_ATTACHED : 0;
            pad_caps.dwDevType = 0x215;
            pad_caps.dwAxes = 5;
            pad_caps.dwButtons = 10;
            pad_caps.dwPOVs = 1;
            // Matches the ten entries of kPadButtonBits.
            pad_button_count = 10;
        }
        const HRESULT result = SetPadRange();
        if (FAILED(result)) {
            LogResult("DIApplication::SetPadDevice", result);
        }
        return result;
    }
    std::unique_ptr<input::joystick_device_t> device =
        identity != nullptr ? input::joystick_device_t::Create(*identity) : FirstPad();
    if (!device) {
        if (identity != nullptr) {
            LogResult("DIApplication::SetPadDevice", input::DIERR_UNPLUGGED);
            return input::DIERR_UNPLUGGED;
        }
        return S_FALSE;
    }
    // Must be read before the move below, which leaves the local pointer null.
    pad_caps = device->Capabilities();
    pad_device = std::move(device);
    pad_button_count = static_cast<std::int32_t>(pad_caps.dwButtons);
    // The result is not used: a pad that cannot be acquired at this moment stays chosen.
    AcquireDevice(*pad_device);
    return SetPadRange();
}

HRESULT DIApplication::SetPadRange()
{
    std::lock_guard guard(InputLock());
    if (xinput_pad) {
        // An XInput pad has no range to set on the device; these limits are what its values are
        // scaled to.
        axis_min = -1000;
        axis_max = 1000;
        return S_OK;
    }
    if (!pad_device) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    for (std::uint32_t axis = 0; axis < pad_device->AxisCount() && SUCCEEDED(result); ++axis) {
        result = pad_device->SetAxisRange(axis, -1000, 1000);
    }
    if (FAILED(result)) {
        LogResult("DIApplication::SetPadRange", result);
        // Some axes may already have the new range, so the old limits, still held in axis_min and
        // axis_max, are written back to them. Those members change only after every axis has
        // accepted. A failed restore is returned in place of the first error.
        HRESULT restore = S_OK;
        for (std::uint32_t axis = 0; axis < pad_device->AxisCount() && SUCCEEDED(restore); ++axis) {
            restore = pad_device->SetAxisRange(axis, axis_min, axis_max);
        }
        return FAILED(restore) ? restore : result;
    }
    axis_min = -1000;
    axis_max = 1000;
    return result;
}

HRESULT DIApplication::SetAcquire(std::uint32_t mask, bool acquire)
{
    std::lock_guard guard(InputLock());
    // Bit 4 of the mask stands for the pad, the only device handled here. Other bits, an XInput
    // pad or no pad at all give S_OK with nothing done.
    if (!pad_device || (mask & 4) == 0) {
        return S_OK;
    }
    if (acquire) {
        const HRESULT result = AcquireDevice(*pad_device);
        // Turns other success codes, such as S_FALSE for a device already acquired, into plain
        // S_OK.
        return FAILED(result) ? result : S_OK;
    }
    return pad_device->Unacquire();
}
