// Frame menus on the OpenGL backend under a virtual display: where a child level overlaps the
// level it opened from, as the window menu's levels do at the screen's edge, the child is seen,
// whichever of the two has the keys; an item's text is drawn in the item's own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/device_fixture.h"
#include "ui/frame_menu.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using frame_menu::CMenu;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr D3DCOLOR kParentFill = 0xFFFF0000;
constexpr D3DCOLOR kChildFill = 0xFF00FF00;

class frame_menus_on_display : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
        // Small pictures of a single colour, so one pixel tells which menu covers a spot. The
        // digit in the name is the one that is put before the extension of the path given to
        // SetFrameImages.
        write_picture("parent0", 8, 8, std::vector<std::uint32_t>(64, kParentFill));
        write_picture("child0", 8, 8, std::vector<std::uint32_t>(64, kChildFill));
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kWidth, kHeight);
        // Menus are drawn front first, so the one behind comes later and only the depth test keeps
        // it from painting over the one in front.
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            // opened_ is still false here, so TearDown will not destroy the application a second
            // time.
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        opened_ = true;
        // The game area fills the whole window, so menu coordinates are also pixel positions in
        // the back buffer.
        letterboxRect = {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
    }
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        if (opened_) D3D_DestroyApplication();
        StopGdiPlus();
    }

    // Opens a level of four rows of 30, 120 high, at the given place. The items have no text, so
    // the frame picture's colour shows. Layout comes last, since it has to see the picture, x and
    // width set after Open.
    CMenu* OpenLevel(const char16_t* pictures, std::int32_t layer, POINT at)
    {
        auto* menu = new CMenu();
        menu->Open(at.y, 30, nullptr, nullptr, 0);
        for (int i = 0; i < 4; ++i) menu->AddItem({0, u"", 0, u"", 0});
        menu->SetFrameImages(pictures);
        menu->layer = layer;
        menu->x = at.x;
        menu->width = 300;
        menu->Layout();
        return menu;
    }

    std::vector<D3DCOLOR> DrawnPixels()
    {
        // Lets the same menus be drawn again, so one test can draw several times.
        for (CMenu* menu : CMenu::Menus()) menu->flags &= ~frame_menu::kDrawn;
        D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        frame_menu::DrawAllMenus();
        return ReadBackBuffer(D3D_Device());
    }
    D3DCOLOR PixelAfterDrawing(std::uint32_t x, std::uint32_t y)
    {
        // Alpha is forced to full, so the result compares with the opaque fills whatever alpha the
        // back buffer holds.
        return DrawnPixels()[static_cast<std::size_t>(y) * kWidth + x] | 0xFF000000u;
    }

    data_folder_t data_;
    bool opened_ = false;
};

TEST_F(frame_menus_on_display, AChildLevelCoversTheLevelItOpenedFrom)
{
    // The parent covers x 100 to 400 and y 100 to 220, the child x 250 to 550 and y 130 to 250. So
    // 150, 200 lies in the parent alone and 300, 200 in both.
    CMenu* parent = OpenLevel(u"bmp\\parent.png", 0, {100, 100});
    CMenu* child = OpenLevel(u"bmp\\child.png", 1, {250, 130});
    EXPECT_EQ(PixelAfterDrawing(150, 200), kParentFill) << "the parent shows where nothing covers it";
    for (CMenu* keys : {parent, child}) {
        keys->Activate();
        EXPECT_EQ(PixelAfterDrawing(300, 200), kChildFill) << (keys == parent ? "keys on the parent" : "keys on the child");
    }
}

// The brightest red, green and blue of the screen's columns [left, right).
std::array<int, 3> FrameMenuBrightest(const std::vector<D3DCOLOR>& pixels, std::uint32_t left, std::uint32_t right)
{
    // Each channel is taken by itself, so the three values may come from different pixels. The
    // shift 16 - 8 * channel picks red at 16, green at 8 and blue at 0.
    std::array<int, 3> brightest{};
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = left; x < right; ++x)
            for (int channel = 0; channel < 3; ++channel)
                brightest[static_cast<std::size_t>(channel)] =
                    std::max(brightest[static_cast<std::size_t>(channel)],
                             static_cast<int>((pixels[static_cast<std::size_t>(y) * kWidth + x] >> (16 - 8 * channel)) & 0xFF));
    return brightest;
}

TEST_F(frame_menus_on_display, AnItemsTextTakesTheItemsColour)
{
    // A black frame adds no light of its own, so the brightest pixels belong to the text.
    write_picture("dark0", 8, 8, std::vector<std::uint32_t>(64, 0xFF000000u));
    // With a width of 400 the white menu covers x 100 to 500 and the grey one 700 to 1100, so each
    // stays in its own half of the screen, split at 640.
    const std::pair<D3DCOLOR, std::int32_t> items[] = {{0xFFFFFFFFu, 100}, {0xFF808080u, 700}};
    for (const auto& [colour, x] : items) {
        auto* menu = new CMenu();
        menu->Open(200, 40, nullptr, nullptr, 0);
        frame_menu::menu_item_desc_t item{0, u"MMMMMMMM", 0, u"", 0};
        item.colour = colour;
        menu->AddItem(item);
        menu->SetFrameImages(u"bmp\\dark.png");
        menu->x = x;
        menu->width = 400;
        menu->Layout();
    }
    const std::vector<D3DCOLOR> pixels = DrawnPixels();
    const std::array<int, 3> white = FrameMenuBrightest(pixels, 0, kWidth / 2);
    const std::array<int, 3> grey = FrameMenuBrightest(pixels, kWidth / 2, kWidth);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_GE(white[channel], 240) << "channel " << channel;
        // 0x80 is 128, so 116 to 140 passes; text left white would come out near 255.
        EXPECT_NEAR(grey[channel], 128, 12) << "channel " << channel;
    }
}

}  // namespace
}  // namespace rothmel::test
