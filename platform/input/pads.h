// Game pads on SDL's joystick and game-controller interfaces, presented the two ways the game
// reads them: as a DirectInput joystick (axes scaled to a range, hats as POVs, button bytes) and
// as XInput users 0 to 3.
#pragma once
#include "platform/input/pad_types.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::input {

// Starts SDL's joystick and game-controller subsystems once; false when SDL refuses.
bool InitPadSubsystem();

struct pad_instance_t {
    guid_t instance;             // stable per device kind and slot, stored in the settings
    std::uint32_t joystickId = 0;  // the device's slot: the lowest id is the first pad
    std::string productName;
    std::string instanceName;
};

// The attached game controllers and joysticks.
std::vector<pad_instance_t> EnumGamePads();

// One joystick read the DirectInput way.
class joystick_device_t {
public:
    virtual ~joystick_device_t() = default;

    // The device with this instance identity, or null when it is not attached.
    static std::unique_ptr<joystick_device_t> Create(const guid_t& instance);

    virtual pad_instance_t Info() const = 0;
    virtual DIDEVCAPS Capabilities() const = 0;
    virtual std::uint32_t AxisCount() const = 0;
    // Range of one axis object (by index); failure for an index past the axes.
    virtual HRESULT SetAxisRange(std::uint32_t axis, std::int32_t min, std::int32_t max) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Fetches new data; DIERR_NOTACQUIRED when not acquired, DIERR_UNPLUGGED once detached.
    virtual HRESULT Poll() = 0;
    virtual HRESULT GetDeviceState(DIJOYSTATE2& state) = 0;
};

// XInput users 0-3 are the game controllers by player index (or, where SDL gives none, in
// device order).
std::uint32_t XInputGetCapabilities(std::uint32_t user, std::uint32_t flags, XINPUT_CAPABILITIES& caps);
std::uint32_t XInputGetState(std::uint32_t user, XINPUT_STATE& state);

}  // namespace platform::input
