/*
 * Feeds SDL virtual joysticks to two pad interfaces, one in the manner of DirectInput and one in
 * that of XInput. A test attaches a joystick and sets its axes, buttons and hats through the
 * fixture's own handle, while the tested code finds the pad by itself and reads it back. TearDown
 * releases what is still held, so that no pad is left over for the next test.
 */
#include "platform/input/pads.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

// Named, so that its using-directive stays inside it when test files are compiled together.
namespace input_pads_test {

using namespace platform::input;

// A virtual joystick attached for one test and detached afterwards.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPadSubsystem());
    }

    // Called by each test and not by SetUp, since the tests need pads of different shapes.
    void Attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        index_ = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(index_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr);
    }

    void TearDown() override
    {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
        }
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
        }
        SDL_JoystickUpdate();
    }

    // Opens the first pad listed, so it expects the virtual one to come first. Gives null when
    // there is none.
    std::unique_ptr<joystick_device_t> OpenFirst()
    {
        const std::vector<pad_instance_t> pads = EnumGamePads();
        if (pads.empty()) {
            return nullptr;
        }
        return joystick_device_t::Create(pads.front().instance);
    }

    // An index of -1 and a null handle mean that nothing is left to release. A test that detaches
    // the pad itself must set both back, or TearDown would release them twice.
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualPad, JoystickAxesScaleToTheSetRange)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    auto device = OpenFirst();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->AxisCount(), 2u);
    for (std::uint32_t axis = 0; axis < device->AxisCount(); ++axis) {
        ASSERT_EQ(device->SetAxisRange(axis, -1000, 1000), DI_OK);
    }
    // Axes count from 0, so 2 is one past the last.
    EXPECT_EQ(device->SetAxisRange(2, -1000, 1000), DIERR_INVALIDPARAM);
    DIJOYSTATE2 state{};
    // A device has to be acquired before its state can be read, even when its ranges are already
    // set.
    EXPECT_EQ(device->GetDeviceState(state), DIERR_NOTACQUIRED);
    ASSERT_EQ(device->Acquire(), DI_OK);

    // SDL's range has one more step below zero than above, so raw 0 is not its exact middle, yet
    // it must still come out as 0.
    const std::pair<Sint16, std::int32_t> cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0}};
    for (const auto& [raw, expected] : cases) {
        SDL_JoystickSetVirtualAxis(joystick_, 0, raw);
        SDL_JoystickSetVirtualButton(joystick_, 2, SDL_PRESSED);
        SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_LEFTDOWN);
        ASSERT_EQ(device->Poll(), DI_OK);
        ASSERT_EQ(device->GetDeviceState(state), DI_OK);
        EXPECT_EQ(state.lX, expected) << raw;
    }
    // From here on, state is what the last pass of the loop read.
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    EXPECT_EQ(state.rgbButtons[0], 0);
    // Hundredths of a degree clockwise from up: down-left is 225 degrees. The pad has one hat, so
    // the second entry stays centred.
    EXPECT_EQ(state.rgdwPOV[0], 22500u);
    EXPECT_EQ(state.rgdwPOV[1], POV_CENTERED);

    const DIDEVCAPS caps = device->Capabilities();
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 4u);
    EXPECT_EQ(caps.dwPOVs, 1u);
    EXPECT_EQ(caps.dwFlags & DIDC_ATTACHED, DIDC_ATTACHED);
}

TEST_F(VirtualPad, DetachedPadReportsUnplugged)
{
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    auto device = OpenFirst();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Acquire(), DI_OK);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
    index_ = -1;
    EXPECT_EQ(device->Poll(), DIERR_UNPLUGGED);
    EXPECT_EQ(device->Acquire(), DIERR_UNPLUGGED);
}

TEST_F(VirtualPad, GameControllerReadsAsXInputUserZero)
{
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (!SDL_IsGameController(index_)) {
        GTEST_SKIP() << "this SDL gives virtual joysticks no controller mapping";
    }
    XINPUT_CAPABILITIES caps{};
    ASSERT_EQ(XInputGetCapabilities(0, XINPUT_FLAG_GAMEPAD, caps), ERROR_SUCCESS);
    EXPECT_EQ(XInputGetCapabilities(1, XINPUT_FLAG_GAMEPAD, caps), ERROR_DEVICE_NOT_CONNECTED);
    // Users run from 0 to 3: 1 is a valid number with no pad behind it, while 4 is a wrong
    // argument.
    EXPECT_EQ(XInputGetCapabilities(4, 0, caps), ERROR_BAD_ARGUMENTS);

    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    XINPUT_STATE state{};
    ASSERT_EQ(XInputGetState(0, state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad.sThumbLX, -32768);
    // SDL counts down as positive, so the sign is turned. -(-32768) = 32768 does not fit in 16
    // bits, and the result stops at 32767.
    EXPECT_EQ(state.Gamepad.sThumbLY, 32767);  // up is positive
    EXPECT_EQ(state.Gamepad.bLeftTrigger, 255);
    EXPECT_EQ(state.Gamepad.bRightTrigger, 0);
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_UP);
    const std::uint32_t packet = state.dwPacketNumber;
    ASSERT_EQ(XInputGetState(0, state), ERROR_SUCCESS);
    // The packet number may change only when the state does, so that a caller can skip equal
    // packets.
    EXPECT_EQ(state.dwPacketNumber, packet);
}

TEST(Pads, NoPadMeansNotConnected)
{
    ASSERT_TRUE(InitPadSubsystem());
    if (!EnumGamePads().empty()) {
        GTEST_SKIP() << "a real pad is attached";
    }
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(0, state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(joystick_device_t::Create(guid_t{}), nullptr);
}

}  // namespace input_pads_test
