// The presentation parameters follow the stored display settings as far as the device allows.
#include "graphics_test_support.h"

#include <optional>
#include <set>

#include "base/registry_settings.h"
#include "graphics/device/shell_graphics.h"
#include "platform/registry.h"

namespace rothmel::test {
namespace {

// Each test stores display settings in an in-memory registry, refreshes the global
// presentParameters through the installed service and checks which fields changed. SetUp puts in a
// fresh store and keeps a copy of the global, which TearDown writes back, so one test's parameters
// do not reach the next. Store writes or removes a setting and Refresh chooses the window mode
// before it calls the service. What the device accepts comes from setup_.options, which a test has
// to fill in before it refreshes.
class present_parameters_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        registry::use_memory(); // a fresh, empty store for each test
        InstallGraphicsServices(g_);
        // Taken after the base SetUp, so the copy holds whatever that step left in the global.
        saved_ = presentParameters;
    }

    void TearDown() override
    {
        presentParameters = saved_;
        application_test::TearDown();
    }

    // An empty value deletes the entry instead of skipping the write. In a loop the previous
    // case's value would otherwise still be stored, and the default would go untested.
    static void Store(const char16_t* name, std::optional<std::uint32_t> value)
    {
        if (value) {
            WriteRegistryDword(*value, u"main", name);
        } else {
            DeleteRegistryValue(u"main", name);
        }
    }

    void Refresh(bool windowed)
    {
        // The window mode is an input to the service, so it has to be in place before the call.
        presentParameters.Windowed = windowed ? 1 : 0;
        g_.refresh_present_parameters();
    }

    app::graphics_services_t g_;
    D3DPRESENT_PARAMETERS saved_{};
};

TEST_F(present_parameters_test, TheBackBufferFollowsFullColourOrTheDesktop)
{
    const struct {
        bool windowed;
        std::optional<std::uint32_t> fullColour;
        D3DFORMAT desktop;
        D3DFORMAT expected;
    } cases[] = {
        {false, std::nullopt, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}, // full colour unless switched off
        {false, 1, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8},
        {false, 0, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
        {true, 0, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}, // a window takes the desktop's format
        {true, 1, D3DFMT_R5G6B5, D3DFMT_R5G6B5},
    };
    for (const auto& c : cases) {
        // 99 marks an absent setting in the trace, since value_or needs a number to print.
        SCOPED_TRACE(testing::Message() << c.windowed << " " << c.fullColour.value_or(99) << " " << c.desktop);
        Store(u"Fullcolor", c.fullColour);
        setup_.options->desktop.Format = c.desktop;
        Refresh(c.windowed);
        EXPECT_EQ(presentParameters.BackBufferFormat, c.expected);
    }
}

TEST_F(present_parameters_test, TheDepthFormatIsTheStoredOneOrTheDeepestAccepted)
{
    const struct {
        std::uint32_t stored;
        // Formats the device turns down for this case. With D24S8 and D24X4S4 both refused, the
        // choice falls to D15S1.
        std::set<D3DFORMAT> refused;
        D3DFORMAT expected;
    } cases[] = {
        {0, {}, D3DFMT_D24S8},
        {0, {D3DFMT_D24S8}, D3DFMT_D24X4S4},
        {0, {D3DFMT_D24S8, D3DFMT_D24X4S4}, D3DFMT_D15S1},
        {D3DFMT_D24X4S4, {}, D3DFMT_D24X4S4},
        {D3DFMT_D24X4S4, {D3DFMT_D24X4S4}, D3DFMT_D24S8},
        {D3DFMT_A8R8G8B8, {}, D3DFMT_D24S8}, // not a depth format
        {0xDEADBEEF, {}, D3DFMT_D24S8},
    };
    for (const bool windowed : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << windowed << " " << c.stored << " refused " << c.refused.size());
            Store(u"DepthFormat", c.stored);
            setup_.options->unsupportedFormats = c.refused;
            // The depth format is chosen only while this flag is set, so it is set before each
            // refresh.
            presentParameters.EnableAutoDepthStencil = 1;
            Refresh(windowed);
            EXPECT_EQ(presentParameters.AutoDepthStencilFormat, c.expected);
        }
    }
}

TEST_F(present_parameters_test, WithoutAutomaticDepthTheDepthFormatIsLeftAlone)
{
    Store(u"DepthFormat", D3DFMT_D24X4S4);
    presentParameters.EnableAutoDepthStencil = 0;
    // D16 is neither the stored format nor D24S8, the choice when nothing is stored, so finding it
    // afterwards shows the field was not written.
    presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
    Refresh(true);
    EXPECT_EQ(presentParameters.AutoDepthStencilFormat, D3DFMT_D16);
}

TEST_F(present_parameters_test, VsyncChoosesTheIntervalAndTheRefreshRateIsForFullScreenOnly)
{
    const struct {
        std::optional<std::uint32_t> vsync;
        std::uint32_t interval;
    } intervals[] = {
        {std::nullopt, D3DPRESENT_INTERVAL_DEFAULT},
        {1, D3DPRESENT_INTERVAL_DEFAULT},
        {0, D3DPRESENT_INTERVAL_IMMEDIATE},
        {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_IMMEDIATE},
    };
    Store(u"RefreshRate", 75);
    for (const auto& c : intervals) {
        SCOPED_TRACE(c.vsync.value_or(99));
        Store(u"Vsync", c.vsync);
        // Full screen goes first, so the windowed refresh has to turn 75 back into 0 rather than
        // merely find a 0 there.
        Refresh(false);
        EXPECT_EQ(presentParameters.PresentationInterval, c.interval);
        EXPECT_EQ(presentParameters.FullScreen_RefreshRateInHz, 75u);
        Refresh(true);
        EXPECT_EQ(presentParameters.PresentationInterval, c.interval);
        EXPECT_EQ(presentParameters.FullScreen_RefreshRateInHz, 0u);
    }
}

TEST_F(present_parameters_test, MultisamplingTheDeviceCannotDoIsDropped)
{
    presentParameters.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(4);
    presentParameters.MultiSampleQuality = 2;
    // Type and quality are dropped together: 4 and 2 become none and 0.
    Refresh(true);
    EXPECT_EQ(presentParameters.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(presentParameters.MultiSampleQuality, 0u);
}

TEST_F(present_parameters_test, WithoutDirect3DNothingChanges)
{
    // With the application gone, the refresh must return without touching the global. Full screen
    // with Fullcolor 0 would otherwise give R5G6B5, as in the back buffer table.
    D3D_DestroyApplication();
    Store(u"Fullcolor", 0);
    presentParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    Refresh(false);
    EXPECT_EQ(presentParameters.BackBufferFormat, D3DFMT_X8R8G8B8);
}

} // namespace
} // namespace rothmel::test
