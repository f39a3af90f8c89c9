// The drawing widgets, balloons and frames on the OpenGL backend under a virtual display: exact
// pixels read back, and whole pictures compared with the expected ones in fixtures/ (each capture
// is also written to the test's temporary folder for a look).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/device_fixture.h"
#include "platform/image/image.h"
#include "ui/balloon.h"
#include "ui/box_widgets.h"
#include "ui/frame_appearance.h"
#include "ui/line_widgets.h"
#include "ui/menu_state_guards.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

constexpr D3DCOLOR kBorder = 0xFF3A4660;
constexpr D3DCOLOR kBody = 0xF8FFF8E8;

std::vector<std::uint32_t> Blank(std::uint32_t w, std::uint32_t h, std::uint32_t argb = 0)
{
    return std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb);
}

// A balloon frame: a bordered box in columns 0 to 2, a tail pointing down in column 3.
std::vector<std::uint32_t> BalloonPicture()
{
    std::vector<std::uint32_t> p = Blank(64, 64);
    const auto put = [&](int x, int y, std::uint32_t c) { p[static_cast<std::size_t>(y * 64 + x)] = c; };
    // The box fills pixels 1 to 46, with a border two pixels thick and a clear pixel around it, so
    // that filtering doesn't pull in neighbouring cells.
    for (int y = 1; y < 47; ++y) {
        for (int x = 1; x < 47; ++x) put(x, y, (x < 3 || x > 44 || y < 3 || y > 44) ? kBorder : kBody);
    }
    for (int y = 0; y < 32; ++y) {
        // The tail keeps its width for 16 rows, then loses a pixel on each side every three rows:
        // half is 5 at row 16 and 0 at row 31, where two border pixels form the tip.
        const int half = y < 16 ? 5 : 5 - (y - 16) / 3;
        for (int x = 56 - half - 1; x <= 56 + half; ++x) {
            if (half < 0) break;
            put(x, y, (x == 56 - half - 1 || x == 56 + half) ? kBorder : kBody);
        }
    }
    return p;
}

// Pixels within a small distance per channel count as equal; a few may differ where glyph edges
// fall differently.
::testing::AssertionResult MatchesPicture(const std::vector<D3DCOLOR>& pixels, std::uint32_t w, std::uint32_t h,
                                          const std::string& name)
{
    std::vector<std::uint8_t> png;
    std::string error;
    image::EncodeImage(image::file_format::png, pixels.data(), w * 4, w, h, png, error);
    const std::string captured = std::string(::testing::TempDir()) + name + ".png";
    // Written before any comparison, so the capture is there to look at even when the expected
    // picture is missing or has another size.
    std::ofstream(captured, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    std::ifstream in(std::string(ROTHMEL_TEST_FIXTURES) + "/" + name + ".png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    image::image_t expected;
    // The comparison below reads four bytes per pixel straight from the decoded data, so another
    // pixel format can't be accepted.
    if (!image::DecodeImage(bytes.data(), bytes.size(), expected, error) || expected.format != D3DFMT_A8R8G8B8) {
        return ::testing::AssertionFailure() << "no expected picture " << name << ".png (captured: " << captured << ")";
    }
    // With equal sizes, index i means the same place in both pictures.
    if (expected.info.width != w || expected.info.height != h) {
        return ::testing::AssertionFailure() << name << ": expected picture of another size";
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint32_t e = 0;
        std::memcpy(&e, expected.data.data() + i * 4, 4);
        // Covers blue, green and red; the alpha in the top byte is not compared. The break counts
        // a pixel once, however many of its channels are off.
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((pixels[i] >> shift) & 0xFF);
            const int b = static_cast<int>((e >> shift) & 0xFF);
            if (std::abs(a - b) > 24) {
                ++differing;
                break;
            }
        }
    }
    // Allows up to half a percent of the pixels to differ. Of the 320 x 160 = 51200 here, 256
    // still pass and 257 fail.
    if (differing * 200 > pixels.size()) {
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ (captured: " << captured << ")";
    }
    return ::testing::AssertionSuccess();
}

class widgets_on_display : public ::testing::Test {
protected:
    static constexpr std::uint32_t kWidth = 320;
    static constexpr std::uint32_t kHeight = 160;

    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            // Taken down before the skip, because GoogleTest runs TearDown after a skipped SetUp
            // too. The device check there keeps the application from being destroyed a second
            // time.
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        context_.bone = GetIdentityBone();
        // Tests compare untouched pixels with this colour, so the clear has to come before any
        // drawing.
        D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        letterboxRect = {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
    }
    void TearDown() override
    {
        if (D3D_Device() != nullptr) D3D_DestroyApplication();
    }

    // 16-pixel checks of two colours over the whole screen.
    void DrawCheckerboard()
    {
        // Holds the 2D drawing states for the whole loop and gives them back when the function
        // ends.
        menu2::Menu2DStateGuard states(false);
        for (std::uint32_t y = 0; y < kHeight; y += 16) {
            for (std::uint32_t x = 0; x < kWidth; x += 16) {
                // Both coordinates are multiples of 16, so the parity of their sum picks the
                // colour: (0, 0) is light, (16, 0) dark, (16, 16) light again.
                const bool light = ((x + y) / 16) % 2 == 0;
                widget::solid_box_t box({static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 16),
                                         static_cast<float>(y + 16)},
                                        light ? 0xFFE0E0E0 : 0xFF202020, 1.0);
                box.prepare(context_);
                box.draw(context_);
            }
        }
    }

    data_folder_t data_;
    draw::context_t context_;
};

TEST_F(widgets_on_display, AGaugeAtHalfFillsExactlyHalfItsRectangle)
{
    widget::solid_gauge_t gauge({8, 8, 108, 40}, widget::kRight, 0xFF00FF00, 1.0);
    gauge.set_value(0.5);
    {
        menu2::Menu2DStateGuard states(false);
        gauge.prepare(context_);
        gauge.draw(context_);
    }
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(D3D_Device());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t filled = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // The rectangle is 100 wide, so half of it runs from x 8 up to but not including 58.
            // Every pixel of the screen is checked, which also catches drawing outside the gauge.
            const bool inside = x >= 8 && x < 58 && y >= 8 && y < 40;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * kWidth + x], inside ? 0xFF00FF00u : kBackground) << x << "," << y;
            filled += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(filled, 50u * 32u);
}

TEST_F(widgets_on_display, ALineCoversItsWidthAndFadesAtItsEdges)
{
    widget::line_segment_t line({20, 50}, {120, 50}, 0xFFFF0000, 3.0f, 1.0);
    {
        menu2::Menu2DStateGuard states(false);
        line.prepare(context_);
        line.draw(context_);
    }
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(D3D_Device());
    // Stops here when the read-back failed or has another size, since the lookups below don't
    // check their index.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; };
    // The columns stay clear of both ends of the line, where the caps would affect coverage.
    for (std::uint32_t x = 22; x < 118; x += 8) {
        for (std::uint32_t y = 49; y <= 51; ++y) EXPECT_EQ(at(x, y), 0xFFFF0000u) << x << "," << y;
        // A width of 3 around y 50 covers rows 49 to 51 fully. The rows next to them are only
        // partly covered, and as the background has no red, the red channel alone shows how much.
        for (std::uint32_t y : {48u, 52u}) {
            const std::uint32_t red = (at(x, y) >> 16) & 0xFF;
            EXPECT_GT(red, 0x20u) << x << "," << y;
            EXPECT_LT(red, 0xE0u) << x << "," << y;
        }
        EXPECT_EQ(at(x, 46), kBackground) << x;
        EXPECT_EQ(at(x, 54), kBackground) << x;
    }
    EXPECT_EQ(at(10, 50), kBackground);
    EXPECT_EQ(at(130, 50), kBackground);
}

TEST_F(widgets_on_display, ABalloonWithASlashDrawsTwoLines)
{
    // Text needs GDI+ running from before the balloon is created until after it is destroyed,
    // hence the order of the calls at the end.
    ASSERT_TRUE(StartGdiPlus());
    write_picture("balloon", 64, 64, BalloonPicture());
    FontDescription font{};
    font.logfont.lfHeight = 18;
    font.logfont.lfWeight = FW_BOLD;
    font.logfont.lfCharSet = ANSI_CHARSET;
    const std::u16string_view face = u"DejaVu Sans";
    // Copies no terminating zero; the face name ends properly because font was value-initialised.
    std::copy(face.begin(), face.end(), font.logfont.lfFaceName);
    menu2::CBalloon* balloon = menu2::CBalloon::CreateWithText(160, 150, u"Lantern/Caves", &font, 0);
    ASSERT_NE(balloon, nullptr);
    {
        menu2::Menu2DStateGuard states(false);
        balloon->Draw();
    }
    balloon->Destroy();
    StopGdiPlus();
    EXPECT_TRUE(MatchesPicture(ReadBackBuffer(D3D_Device()), kWidth, kHeight, "balloon_slash"));
}

TEST_F(widgets_on_display, AFramedPanelBlursTheCheckerboardUnderIt)
{
    // Half transparent, so what lies under the panel shows through and the blur can be seen.
    write_picture("frame0", 32, 32, Blank(32, 32, 0x80182848));
    // Edges carry a line 6 pixels in from the outer side of each half; corners a square ring.
    const auto edge = [](bool across, bool along) {
        std::vector<std::uint32_t> p = Blank(32, 32);
        for (std::uint32_t y = 0; y < 32; ++y) {
            for (std::uint32_t x = 0; x < 32; ++x) {
                // An axis that is not wanted gets 99, which can't win the minimum. For a vertical
                // edge, x 5 is 5 from the side and clear, x 6 and 7 are the line, x 8 is body, and
                // the other half mirrors this.
                const std::uint32_t dx = across ? std::min(x, 31 - x) : 99;
                const std::uint32_t dy = along ? std::min(y, 31 - y) : 99;
                const std::uint32_t fromOuter = std::min(dx, dy);
                p[static_cast<std::size_t>(y) * 32 + x] =
                    fromOuter < 6 ? 0 : fromOuter < 8 ? 0xFFC8D8F0 : 0x80182848;
            }
        }
        return p;
    };
    write_picture("frame1", 32, 32, edge(true, false));
    write_picture("frame2", 32, 32, edge(false, true));
    write_picture("frame3", 32, 32, edge(true, true));
    // Has to be on the screen before the panel, as the blur works on what is already drawn there.
    DrawCheckerboard();
    menu2::CStandardFrameAppearance frame;
    frame.SetScale(1.0f);
    frame.SetSize(160, 64);
    frame.inset_left = frame.inset_top = frame.inset_right = frame.inset_bottom = 8;
    frame.blur_wanted = true;
    {
        menu2::Menu2DStateGuard states(false);
        // A panel of 160 x 64 placed at (80, 48) sits in the middle of the 320 x 160 screen, with
        // checkerboard left sharp all round for comparison.
        menu2::DrawAppearance(frame, menu2::draw_param_t(80, 48));
    }
    EXPECT_TRUE(MatchesPicture(ReadBackBuffer(D3D_Device()), kWidth, kHeight, "frame_blur"));
}

}  // namespace
}  // namespace rothmel::test
