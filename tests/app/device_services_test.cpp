/*
 * Runs the functions that InstallDeviceServices puts into device_services_t against a headless
 * window and SDL's dummy video driver. The fixture creates the window and makes it the foreground
 * one, and a test that needs input then calls input_initialize, after which diApplication holds
 * the key and pad state. Key events enter through input_message as stored raw input, while pad
 * buttons are picked up by poll. The main window and the settings are globals shared with other
 * tests, so what is changed in them is put back.
 */
#include "app/device_services.h"

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "input/input_devices.h"
#include "platform/input/sdl_events.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"
#include "sound/sound_levels.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

namespace win = rothmel::win;
namespace input = platform::input;

LRESULT ServicesTestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return win::DefWindowProc(window, message, wParam, lParam);
}

class DeviceServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The driver name must be in the environment before SDL starts its video part.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        rothmel::registry::use_memory();
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        win::RegisterClass({"ServicesTestWindow", ServicesTestWindowProc, 0});
        saved_ = mainWindow;
        mainWindow = win::CreateWindowEx(0, "ServicesTestWindow", u"", 0, 0, 0, 0, 0, nullptr);
        win::SetHeadlessForeground(mainWindow);
        InstallDeviceServices(devices_);
    }

    // Input is closed while its window still exists, then the window goes, then the window system.
    // This also runs after tests that never opened input, so closing must work without an owner.
    void TearDown() override
    {
        devices_.input_uninitialize();
        win::DestroyWindow(mainWindow);
        mainWindow = saved_;
        win::ShutdownWindowSystem();
    }

    rothmel::app::device_services_t devices_;
    HWND saved_ = nullptr;
};

TEST_F(DeviceServices, WithoutTheInputOwnerNothingHappens)
{
    EXPECT_FALSE(devices_.input_exists());
    EXPECT_FALSE(devices_.poll());
    EXPECT_FALSE(devices_.take_changed());
    EXPECT_FALSE(devices_.input_message(mainWindow, input::WM_KEYDOWN, 'A', 0x1E0001));
    EXPECT_EQ(devices_.wheel_restart(), 0);
}

TEST_F(DeviceServices, TheSoundFollowsTheVoicePowerSetting)
{
    // The fixture does not reset the settings, so the old value is kept and restored here. The
    // sound side sees each change without a new install.
    const std::int32_t saved = mainSettings.VoicePower;
    mainSettings.VoicePower = 1;
    EXPECT_TRUE(rothmel::sound::VoicePowerOn());
    mainSettings.VoicePower = 0;
    EXPECT_FALSE(rothmel::sound::VoicePowerOn());
    mainSettings.VoicePower = saved;
}

TEST_F(DeviceServices, KeyChangesAreReportedOnceAndPollsSeeThem)
{
    ASSERT_TRUE(devices_.input_initialize());
    ASSERT_TRUE(devices_.input_exists());
    EXPECT_EQ(devices_.wheel_restart(), 59);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_Z;
    input::raw_input_t raw;
    // The SDL event becomes a raw input record, which is stored, and what StoreRawInput returns
    // travels as the message's lParam.
    ASSERT_TRUE(input::RawInputFromSdl(event, raw));
    EXPECT_TRUE(devices_.input_message(mainWindow, input::WM_INPUT, 0, input::StoreRawInput(raw)));
    EXPECT_TRUE(devices_.take_changed());
    // Asking for the change also clears it.
    EXPECT_FALSE(devices_.take_changed());
    devices_.advance_input_clock(0.25);
    // A held key does not make poll return true, yet the key table and timers checked below are
    // current after it.
    EXPECT_FALSE(devices_.poll());
    EXPECT_EQ(diApplication->keys['Z'], 0x80);
    EXPECT_EQ(diApplication->input_clock, 0.25);
    // The timer holds the negated time of the first repeat: at clock 0.25 a delay of 0.5 would
    // give -0.75.
    EXPECT_EQ(diApplication->key_timers['Z'], -(0.25 + diApplication->repeat_delay));
}

TEST_F(DeviceServices, PadButtonNineGoingDownIsReported)
{
    ASSERT_TRUE(input::InitPadSubsystem());
    // The virtual pad has 2 axes, 12 buttons and no hat, so button index 9 exists. It is attached
    // before input_initialize, which has to find it.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_TRUE(devices_.input_initialize());
    ASSERT_TRUE(diApplication->pad_device != nullptr);
    SDL_JoystickSetVirtualButton(joystick, 9, SDL_PRESSED);
    EXPECT_TRUE(devices_.poll());
    EXPECT_FALSE(devices_.poll());  // held, not newly down
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
