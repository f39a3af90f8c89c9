// The picture behind the system menus on the OpenGL backend under a virtual display: the screen
// copied at half size and drawn five times, shifted, at low opacity over black, reads darker and
// blurred.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_fixture.h"
#include "system/menus/menu_background.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kBackdropWidth = 160;
constexpr std::uint32_t kBackdropHeight = 96;
constexpr D3DCOLOR kBackdropWhite = 0xFFFFFFFFu;
constexpr D3DCOLOR kBackdropBlack = 0xFF000000u;

class menu_background_on_display : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kBackdropWidth, kBackdropHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        opened_ = true;
        savedScale_ = uiScale;
        savedLetterbox_ = letterboxRect;
        uiScale = 1.0;
        letterboxRect = {0, 0, static_cast<std::int32_t>(kBackdropWidth), static_cast<std::int32_t>(kBackdropHeight)};
    }
    void TearDown() override
    {
        background_ = {};
        if (!opened_) return;
        D3D_DestroyApplication();
        uiScale = savedScale_;
        letterboxRect = savedLetterbox_;
    }

    // Captures what is on the back buffer and draws the background in its place within a
    // frame, as the menus do.
    std::vector<D3DCOLOR> CaptureAndDraw()
    {
        EXPECT_TRUE(background_.Capture());
        // A fresh device's stage states (alpha from the texture alone): the draw sets its own.
        D3D_Device()->BeginScene();
        background_.Draw();
        D3D_Device()->EndScene();
        return ReadBackBuffer(D3D_Device());
    }

    static int Green(const std::vector<D3DCOLOR>& pixels, std::uint32_t x, std::uint32_t y)
    {
        return static_cast<int>((pixels[static_cast<std::size_t>(y) * kBackdropWidth + x] >> 8) & 0xFF);
    }

    sysmenu::menu_background_t background_;
    bool opened_ = false;
    double savedScale_ = 1.0;
    RECT savedLetterbox_{};
};

TEST_F(menu_background_on_display, AWhiteFieldReadsAboutHalfBrightness)
{
    D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackdropWhite, 1.0f, 0);
    const std::vector<D3DCOLOR> pixels = CaptureAndDraw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBackdropWidth) * kBackdropHeight);
    // Five taps of 32/255 over black: 255 * (1 - (223/255)^5), about 125.
    for (const auto& [x, y] : {std::pair{80u, 48u}, std::pair{20u, 20u}, std::pair{140u, 70u}}) {
        const D3DCOLOR c = pixels[static_cast<std::size_t>(y) * kBackdropWidth + x];
        for (int shift = 0; shift < 24; shift += 8) {
            const int channel = static_cast<int>((c >> shift) & 0xFF);
            EXPECT_NEAR(channel, 125, 4) << x << "," << y;
        }
        EXPECT_EQ(c >> 24, 0xFFu) << "opaque";
    }
}

TEST_F(menu_background_on_display, AWhiteDotBleedsIntoItsNeighboursAndNoFurther)
{
    D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackdropBlack, 1.0f, 0);
    // Two by two on even pixels: one whole texel of the half-size copy.
    const D3DRECT dot{80, 48, 82, 50};
    D3D_Device()->Clear(1, &dot, D3DCLEAR_TARGET, kBackdropWhite, 1.0f, 0);
    const std::vector<D3DCOLOR> pixels = CaptureAndDraw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBackdropWidth) * kBackdropHeight);

    const int centre = Green(pixels, 80, 48);
    EXPECT_GT(centre, 0);
    EXPECT_LT(centre, 200) << "the dot is spread, not kept whole";
    for (const auto& [x, y] : {std::pair{78u, 48u}, std::pair{83u, 48u}, std::pair{80u, 46u}, std::pair{81u, 51u}})
        EXPECT_GT(Green(pixels, x, y), 0) << "the neighbour " << x << "," << y << " lights up";
    for (const auto& [x, y] : {std::pair{70u, 48u}, std::pair{92u, 48u}, std::pair{80u, 38u}, std::pair{80u, 60u}})
        EXPECT_EQ(Green(pixels, x, y), 0) << "far pixel " << x << "," << y << " stays black";
}

}  // namespace
}  // namespace rothmel::test
