/*
 * Reads pads through SDL and converts them to DirectInput or XInput form. On the DirectInput side,
 * a caller lists devices, opens one by its identity, acquires it, then polls before each state
 * read. On the XInput side, each call refreshes SDL, finds the controller for the user number and
 * converts it at once, so nothing needs opening first. PadLock guards subsystem start-up, device
 * listing, opening and closing, and the tables kept between XInput calls.
 */
#include "platform/input/pads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::input {
namespace {

// The mutex is not recursive. InitPadSubsystem locks it too, so the public functions call that
// first and take the lock only afterwards.
std::mutex& PadLock()
{
    static std::mutex lock;
    return lock;
}

guid_t DeviceGuid(int index)
{
    const SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(index);
    guid_t guid;
    std::copy(std::begin(sdl.data), std::end(sdl.data), guid.bytes.begin());
    return guid;
}

// Two devices of one kind share SDL's GUID; the slot among them makes each identity unique,
// and the first keeps the plain GUID.
guid_t InstanceGuid(int index)
{
    guid_t guid = DeviceGuid(index);
    std::uint8_t slot = 0;
    // Only earlier devices count: three identical pads at indices 0, 1 and 2 get slots 0, 1 and 2.
    // The identity therefore depends on device order among pads of one kind.
    for (int other = 0; other < index; ++other) {
        if (DeviceGuid(other) == DeviceGuid(index)) {
            ++slot;
        }
    }
    // XOR with slot 0 changes nothing, and different slots always give different last bytes for
    // the same GUID.
    guid.bytes[15] = static_cast<std::uint8_t>(guid.bytes[15] ^ slot);
    return guid;
}

// The index refers to SDL's current device list, which can shift as devices come and go, so
// callers hold PadLock and use it straight away.
pad_instance_t DescribeDevice(int index)
{
    pad_instance_t info;
    info.instance = InstanceGuid(index);
    info.joystickId = static_cast<std::uint32_t>(index);
    const char* name = SDL_JoystickNameForIndex(index);
    // SDL may have no name for a device, and a std::string must not be built from a null pointer.
    info.productName = name != nullptr ? name : "";
    info.instanceName = info.productName;
    return info;
}

// Turns a hat position into hundredths of a degree clockwise from up, so right-up is 4500.
std::uint32_t HatToPov(std::uint8_t hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    // Covers the centred hat and opposite directions held together, such as up with down, which
    // have no angle.
    default:
        return POV_CENTERED;
    }
}

// The default range only shifts SDL's signed values: -32768 becomes 0 and 32767 becomes 65535.
struct axis_range_t {
    std::int32_t min = 0;
    std::int32_t max = 65535;
};

// Maps -32768..32767 linearly onto the range, hitting both ends exactly. With -1000..1000, raw 0
// gives offset 32768, then 32768 * 2000 / 65535 = 1000, and the result is 0.
std::int32_t ScaleAxis(int raw, axis_range_t range)
{
    // 64-bit arithmetic is needed because a wide range times an offset of up to 65535 overflows 32
    // bits.
    const std::int64_t span = static_cast<std::int64_t>(range.max) - range.min;
    const std::int64_t offset = static_cast<std::int64_t>(std::clamp(raw, -32768, 32767)) + 32768;
    return static_cast<std::int32_t>(range.min + offset * span / 65535);
}

// Owns the joystick handle and, when SDL knows the device as a game controller, a second handle
// for it. With a controller the fixed pad layout is reported; without one, the device's own axes,
// buttons and hats are.
class sdl_joystick_device_t final : public joystick_device_t {
public:
    sdl_joystick_device_t(int index, SDL_Joystick* joystick, SDL_GameController* controller)
        : info_(DescribeDevice(index)), joystick_(joystick), controller_(controller)
    {
        // AxisCount reads both handles, so they must be initialised before this. The number of
        // ranges then stays fixed for the object's life.
        ranges_.resize(AxisCount());
    }

    ~sdl_joystick_device_t() override
    {
        // Takes the lock itself, so the object must not be destroyed by a thread already holding
        // PadLock. SDL counts opens per device, so closing here leaves a controller opened by
        // ControllerForUser open.
        std::lock_guard guard(PadLock());
        if (controller_ != nullptr) {
            SDL_GameControllerClose(controller_);
        }
        SDL_JoystickClose(joystick_);
    }

    pad_instance_t Info() const override { return info_; }

    DIDEVCAPS Capabilities() const override
    {
        DIDEVCAPS caps{};
        caps.dwSize = sizeof(DIDEVCAPS);
        caps.dwFlags = SDL_JoystickGetAttached(joystick_) ? DIDC_ATTACHED : 0;
        caps.dwDevType = controller_ != nullptr ? 0x200 | DI8DEVTYPE_GAMEPAD : 0x200 | DI8DEVTYPE_JOYSTICK;
        caps.dwAxes = AxisCount();
        // Matches the ten entries of kButtons in ReadController; change both together.
        caps.dwButtons = controller_ != nullptr
                             ? 10u
                             : static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumButtons(joystick_), 0, 128));
        caps.dwPOVs = controller_ != nullptr
                          ? 1u
                          : static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumHats(joystick_), 0, 4));
        return caps;
    }

    std::uint32_t AxisCount() const override
    {
        if (controller_ != nullptr) {
            // The axes ReadController fills: lX, lY, lZ, lRx and lRy.
            return 5;
        }
        // Eight is the number of targets ReadJoystick has: six axes and two sliders.
        return static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumAxes(joystick_), 0, 8));
    }

    HRESULT SetAxisRange(std::uint32_t axis, std::int32_t min, std::int32_t max) override
    {
        // Equal limits are accepted and pin the axis to that one value.
        if (axis >= ranges_.size() || min > max) {
            return DIERR_INVALIDPARAM;
        }
        ranges_[axis] = {min, max};
        return DI_OK;
    }

    HRESULT Acquire() override
    {
        if (!SDL_JoystickGetAttached(joystick_)) {
            return DIERR_UNPLUGGED;
        }
        acquired_ = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        acquired_ = false;
        return DI_OK;
    }

    HRESULT Poll() override
    {
        if (!acquired_) {
            return DIERR_NOTACQUIRED;
        }
        SDL_JoystickUpdate();
        if (!SDL_JoystickGetAttached(joystick_)) {
            // Losing the device also ends the acquisition: this call reports DIERR_UNPLUGGED,
            // later ones DIERR_NOTACQUIRED until Acquire succeeds again.
            acquired_ = false;
            return DIERR_UNPLUGGED;
        }
        return DI_OK;
    }

    // Copies the values SDL already holds without refreshing them, so call Poll first for new
    // data. The state is left untouched when the device is not acquired.
    HRESULT GetDeviceState(DIJOYSTATE2& state) override
    {
        if (!acquired_) {
            return DIERR_NOTACQUIRED;
        }
        state = DIJOYSTATE2{};
        // The cleared value 0 would read as up, so unused POVs must be set to centred explicitly.
        std::fill(std::begin(state.rgdwPOV), std::end(state.rgdwPOV), POV_CENTERED);
        if (controller_ != nullptr) {
            ReadController(state);
        } else {
            ReadJoystick(state);
        }
        return DI_OK;
    }

private:
    axis_range_t Range(std::size_t axis) const { return axis < ranges_.size() ? ranges_[axis] : axis_range_t{}; }

    void ReadJoystick(DIJOYSTATE2& state) const
    {
        // The position in this table is the axis index that SetAxisRange takes. ranges_ never
        // exceeds eight entries, so the loop stays inside it.
        std::int32_t* axes[] = {&state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz,
                                &state.rglSlider[0], &state.rglSlider[1]};
        for (std::size_t axis = 0; axis < ranges_.size(); ++axis) {
            *axes[axis] = ScaleAxis(SDL_JoystickGetAxis(joystick_, static_cast<int>(axis)), ranges_[axis]);
        }
        const int buttons = std::clamp(SDL_JoystickNumButtons(joystick_), 0, 128);
        for (int button = 0; button < buttons; ++button) {
            state.rgbButtons[button] = SDL_JoystickGetButton(joystick_, button) ? 0x80 : 0;
        }
        const int hats = std::clamp(SDL_JoystickNumHats(joystick_), 0, 4);
        for (int hat = 0; hat < hats; ++hat) {
            state.rgdwPOV[hat] = HatToPov(SDL_JoystickGetHat(joystick_, hat));
        }
    }

    // A game controller in the layout of the common pads' DirectInput view: left stick, triggers
    // on one axis (left trigger positive), right stick; ten buttons; the direction pad as POV.
    void ReadController(DIJOYSTATE2& state) const
    {
        auto axis = [this](SDL_GameControllerAxis which) { return SDL_GameControllerGetAxis(controller_, which); };
        state.lX = ScaleAxis(axis(SDL_CONTROLLER_AXIS_LEFTX), Range(0));
        state.lY = ScaleAxis(axis(SDL_CONTROLLER_AXIS_LEFTY), Range(1));
        // Both triggers at rest, or pulled equally, give the middle. In the default range, a full
        // left trigger gives 65535 and a full right one gives 1.
        state.lZ = ScaleAxis(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), Range(2));
        state.lRx = ScaleAxis(axis(SDL_CONTROLLER_AXIS_RIGHTX), Range(3));
        state.lRy = ScaleAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY), Range(4));
        // The order sets the DirectInput button numbers: A is 0 and the right stick is 9.
        static constexpr SDL_GameControllerButton kButtons[] = {
            SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START,
            SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            state.rgbButtons[i] = SDL_GameControllerGetButton(controller_, kButtons[i]) ? 0x80 : 0;
        }
        // The direction bits add up to SDL's diagonal values, so up plus right becomes
        // SDL_HAT_RIGHTUP and then 4500.
        std::uint8_t hat = SDL_HAT_CENTERED;
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_UP)) {
            hat |= SDL_HAT_UP;
        }
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
            hat |= SDL_HAT_DOWN;
        }
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
            hat |= SDL_HAT_LEFT;
        }
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
            hat |= SDL_HAT_RIGHT;
        }
        state.rgdwPOV[0] = HatToPov(hat);
    }

    pad_instance_t info_;
    SDL_Joystick* joystick_;
    // Null when SDL does not treat the device as a game controller or could not open it as one.
    SDL_GameController* controller_;
    std::vector<axis_range_t> ranges_;
    bool acquired_ = false;
};

// The game controller that plays XInput user `user`, opened and kept while attached.
SDL_GameController* ControllerForUser(std::uint32_t user)
{
    // Keyed by instance id, which stays with a device while it is connected, whereas its index can
    // change. Callers must hold PadLock.
    static std::map<SDL_JoystickID, SDL_GameController*> opened;
    std::vector<int> controllers;
    int byPlayer = -1;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) {
            continue;
        }
        controllers.push_back(index);
        if (SDL_JoystickGetDevicePlayerIndex(index) == static_cast<int>(user)) {
            byPlayer = index;
        }
    }
    int chosen = byPlayer;
    if (chosen < 0 && user < controllers.size()) {
        // Device order is used only when no controller has a player index. If the sole pad is
        // player 1, user 0 gets null instead of that pad.
        const bool anyPlayerIndex = std::any_of(controllers.begin(), controllers.end(), [](int index) {
            return SDL_JoystickGetDevicePlayerIndex(index) >= 0;
        });
        if (!anyPlayerIndex) {
            chosen = controllers[user];
        }
    }
    if (chosen < 0) {
        return nullptr;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(chosen);
    auto found = opened.find(id);
    if (found != opened.end() && SDL_GameControllerGetAttached(found->second)) {
        return found->second;
    }
    // A handle whose device has gone is closed and dropped before a new one is opened under the
    // same id.
    if (found != opened.end()) {
        SDL_GameControllerClose(found->second);
        opened.erase(found);
    }
    SDL_GameController* controller = SDL_GameControllerOpen(chosen);
    // A failed open is not remembered, so the next call tries again.
    if (controller != nullptr) {
        opened[id] = controller;
    }
    return controller;
}

// Scales 0..32767 to 0..255, rounding down: 16384 * 255 / 32767 gives 127.
std::uint8_t TriggerByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 32767) * 255 / 32767);
}

// SDL's vertical axes grow downwards and XInput's upwards. Negating -32768 gives 32768, which does
// not fit 16 bits, so it is clamped to 32767.
std::int16_t UpPositive(int value)
{
    return static_cast<std::int16_t>(std::clamp(-value, -32768, 32767));
}

// Needs an open controller and reads the state from SDL's last update, which XInputGetState
// requests just before.
XINPUT_GAMEPAD ReadGamepad(SDL_GameController* controller)
{
    static constexpr std::pair<SDL_GameControllerButton, std::uint16_t> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
    };
    XINPUT_GAMEPAD pad{};
    for (const auto& [button, bit] : kButtons) {
        if (SDL_GameControllerGetButton(controller, button)) {
            pad.wButtons = static_cast<std::uint16_t>(pad.wButtons | bit);
        }
    }
    pad.bLeftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.bRightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.sThumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.sThumbLY = UpPositive(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    pad.sThumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.sThumbRY = UpPositive(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    return pad;
}

bool SameGamepad(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b)
{
    return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger && a.bRightTrigger == b.bRightTrigger &&
           a.sThumbLX == b.sThumbLX && a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX &&
           a.sThumbRY == b.sThumbRY;
}

}  // namespace

bool InitPadSubsystem()
{
    std::lock_guard guard(PadLock());
    constexpr Uint32 kWanted = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
    // Both subsystems must be running to skip the start; if only one is, the code goes on to start
    // them.
    if (SDL_WasInit(kWanted) == kWanted) {
        return true;
    }
    // The game reads its pad whether or not its window has the focus; it ignores the pad
    // itself while inactive.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The hint is set first so that it is in force when the joystick subsystem starts. After a
    // failure, a later call can try again.
    return SDL_InitSubSystem(kWanted) == 0;
}

// Lists devices without opening them. An empty result means either no devices or that SDL could
// not start.
std::vector<pad_instance_t> EnumGamePads()
{
    std::vector<pad_instance_t> pads;
    if (!InitPadSubsystem()) {
        return pads;
    }
    std::lock_guard guard(PadLock());
    SDL_JoystickUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        pads.push_back(DescribeDevice(index));
    }
    return pads;
}

std::unique_ptr<joystick_device_t> joystick_device_t::Create(const guid_t& instance)
{
    if (!InitPadSubsystem()) {
        return nullptr;
    }
    std::lock_guard guard(PadLock());
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        // Identities are worked out afresh from the current device list, so a stored one matches
        // only while a device of that kind holds the same slot.
        if (!(InstanceGuid(index) == instance)) {
            continue;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (joystick == nullptr) {
            return nullptr;
        }
        // If this gives null the device is still usable, read through its raw joystick layout.
        SDL_GameController* controller = SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
        return std::make_unique<sdl_joystick_device_t>(index, joystick, controller);
    }
    return nullptr;
}

std::uint32_t XInputGetCapabilities(std::uint32_t user, std::uint32_t flags, XINPUT_CAPABILITIES& caps)
{
    // The only flags accepted are 0 and XINPUT_FLAG_GAMEPAD. On any error, caps is left unchanged.
    if (user > 3 || (flags & ~XINPUT_FLAG_GAMEPAD) != 0) {
        return ERROR_BAD_ARGUMENTS;
    }
    if (!InitPadSubsystem()) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    std::lock_guard guard(PadLock());
    SDL_GameControllerUpdate();
    SDL_GameController* controller = ControllerForUser(user);
    if (controller == nullptr) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    caps = XINPUT_CAPABILITIES{};
    caps.Type = XINPUT_DEVTYPE_GAMEPAD;
    caps.SubType = XINPUT_DEVSUBTYPE_GAMEPAD;
    // The union of the fourteen button bits; the values here are the same for every controller.
    caps.Gamepad.wButtons = 0xF3FF;
    caps.Gamepad.bLeftTrigger = caps.Gamepad.bRightTrigger = 0xFF;
    caps.Gamepad.sThumbLX = caps.Gamepad.sThumbLY = caps.Gamepad.sThumbRX = caps.Gamepad.sThumbRY =
        static_cast<std::int16_t>(0xFFC0);
    return ERROR_SUCCESS;
}

std::uint32_t XInputGetState(std::uint32_t user, XINPUT_STATE& state)
{
    if (user > 3) {
        return ERROR_BAD_ARGUMENTS;
    }
    if (!InitPadSubsystem()) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    // One remembered state per user, kept between calls and guarded by PadLock. It starts as all
    // zeros, so a pad at rest on its first read reports packet number 0.
    static XINPUT_STATE last[4]{};
    std::lock_guard guard(PadLock());
    SDL_GameControllerUpdate();
    SDL_GameController* controller = ControllerForUser(user);
    if (controller == nullptr) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    const XINPUT_GAMEPAD pad = ReadGamepad(controller);
    // The packet number changes only when the state does.
    if (!SameGamepad(pad, last[user].Gamepad)) {
        last[user].Gamepad = pad;
        ++last[user].dwPacketNumber;
    }
    // Returns the stored copy, so two reads of an unmoved pad give identical states and packet
    // numbers.
    state = last[user];
    return ERROR_SUCCESS;
}

}  // namespace platform::input
