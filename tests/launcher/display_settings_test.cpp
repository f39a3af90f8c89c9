// The display settings on a recording device: the screen size, the window mode and the lists
// that stored values and the desktop give.
#include "launcher/display_settings.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/shell_identity.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/shell_graphics.h"
#include "platform/gfx/recording_backend.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"

namespace {

namespace win = rothmel::win;
using rothmel::launcher::DisplayLists;
using rothmel::launcher::RefreshDisplaySettings;

// The tests set a desktop and registry values, call RefreshDisplaySettings, then check the lists
// in DisplayLists and the globals screenWidth, screenHeight and presentParameters. Those globals,
// the registry in memory and the headless desktop outlive a test, so the fixture saves or resets
// them. The recording backend has to be in place before the Direct3D application is created, and
// the application goes before the backend factory is cleared. Values written after the refresh
// would have no effect on what a test reads.
class DisplaySettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::registry::use_memory();
        setup_ = rothmel::gfx::UseRecordingBackend();
        saved_ = presentParameters;
        ASSERT_EQ(D3D_CreateApplication(false), 1);
    }
    void TearDown() override
    {
        D3D_DestroyApplication();
        rothmel::gfx::SetBackendFactory({});
        presentParameters = saved_;
        screenWidth = 1280;
        screenHeight = 720;
        win::SetHeadlessDesktop(1920, 1080, {});
    }
    void Desktop(std::uint32_t width, std::uint32_t height)
    {
        // The device and the window system are given the same size, since a desktop known to only
        // one of them would leave the two disagreeing during the refresh.
        setup_.options->desktop = D3DDISPLAYMODE{width, height, 60, D3DFMT_X8R8G8B8};
        win::SetHeadlessDesktop(static_cast<int>(width), static_cast<int>(height), {});
    }
    bool Shown(std::uint32_t width, std::uint32_t height) const
    {
        // Only the size is compared, so an entry counts whatever its adapter or refresh rate.
        for (const auto& m : DisplayLists().shown)
            if (m.width == width && m.height == height) return true;
        return false;
    }

    rothmel::gfx::recording_setup_t setup_;
    D3DPRESENT_PARAMETERS saved_{};
};

TEST_F(DisplaySettings, SmallDesktopWindowGets800x600)
{
    Desktop(1024, 768);
    RefreshDisplaySettings(nullptr);
    EXPECT_TRUE(DisplayLists().windowed);
    EXPECT_TRUE(Shown(800, 600));
    // 1280 is wider than the 1024 of this desktop, so the size must not be offered as a window.
    EXPECT_FALSE(Shown(1280, 720));
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 600);
    EXPECT_EQ(presentParameters.BackBufferWidth, 800u);
    EXPECT_EQ(presentParameters.Windowed, 1u);
}

TEST_F(DisplaySettings, StoredWindowSizeIsKeptOnALargeDesktop)
{
    Desktop(1920, 1080);
    WriteRegistryDword(1280, u"main", u"ScreenWidth");
    WriteRegistryDword(720, u"main", u"ScreenHeight");
    RefreshDisplaySettings(nullptr);
    EXPECT_TRUE(Shown(1280, 720));
    EXPECT_FALSE(Shown(1920, 1080)) << "a window as large as the desktop is no window size";
    EXPECT_EQ(screenWidth, 1280);
    EXPECT_DOUBLE_EQ(screenAspect, 16.0 / 9.0);
}

TEST_F(DisplaySettings, FullScreenTakesTheStoredModeAndItsRefreshRate)
{
    Desktop(1920, 1080);
    WriteRegistryDword(1, u"main", u"Fullscreen");
    WriteRegistryDword(1920, u"main", u"ScreenWidth");
    WriteRegistryDword(1080, u"main", u"ScreenHeight");
    WriteRegistryDword(5, u"main", u"DisplayAdapter");  // beyond the adapters: adapter 0
    RefreshDisplaySettings(nullptr);
    EXPECT_FALSE(DisplayLists().windowed);
    EXPECT_EQ(presentParameters.Windowed, 0u);
    // In full screen the list shown to the player is the full-screen list itself, not a filtered
    // copy of it.
    EXPECT_EQ(DisplayLists().shown, DisplayLists().fullScreen);
    EXPECT_EQ(screenWidth, 1920);
    EXPECT_EQ(presentParameters.FullScreen_RefreshRateInHz, 60u);
}

TEST_F(DisplaySettings, FullScreenSizeNoModeHasFallsToTheNearestMode)
{
    Desktop(1920, 1080);
    WriteRegistryDword(1, u"main", u"Fullscreen");
    WriteRegistryDword(1000, u"main", u"ScreenWidth");
    WriteRegistryDword(700, u"main", u"ScreenHeight");
    RefreshDisplaySettings(nullptr);
    // Width and height must come from one and the same mode: the stored 1000x700 becomes 1280x720,
    // never a mixture such as 1000x720.
    EXPECT_EQ(screenWidth, 1280);
    EXPECT_EQ(screenHeight, 720);
}

TEST_F(DisplaySettings, WithoutADirect3DObjectOnlyTheSwitchesAreRead)
{
    // TearDown calls this a second time, so destroying must also work when no application exists.
    D3D_DestroyApplication();
    WriteRegistryDword(0, u"main", u"HWCursor");
    // A width no other test uses: if it is still there after the refresh, no size was chosen.
    screenWidth = 1234;
    RefreshDisplaySettings(nullptr);
    EXPECT_EQ(rothmel::app::LauncherSettings().hwCursor, 0);
    EXPECT_EQ(screenWidth, 1234);
    // The fixture does not restore this switch, so the test puts it back for those that follow.
    rothmel::app::LauncherSettings().hwCursor = 1;
}

}  // namespace
