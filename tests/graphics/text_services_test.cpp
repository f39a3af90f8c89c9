// The shell's text services: the renderer's start and end around the device, and the overlay
// font made at its first use.
#include "graphics_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/text/d3d_font.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/d3dx_tex.h"
#include "platform/image/image.h"

namespace rothmel::test {
namespace {

// The colours of the screen vertices (28 bytes each) of every recorded draw.
std::vector<D3DCOLOR> DrawnColours(const gfx::recording_log_t& log)
{
    std::vector<D3DCOLOR> colours;
    for (const auto& draw : log.draws) {
        for (std::size_t at = 0; at + 28 <= draw.vertices.size(); at += 28) {
            D3DCOLOR colour = 0;
            std::memcpy(&colour, &draw.vertices[at + 16], 4);
            colours.push_back(colour);
        }
    }
    return colours;
}

class text_services_test : public application_test {};

TEST_F(text_services_test, TheOverlayFontIsMadeOnceAndDrawsInTheColourOfEachCall)
{
    ASSERT_TRUE(StartGdiPlus());
    EXPECT_FALSE(StartGdiPlus()) << "the renderer runs once";
    ASSERT_TRUE(DrawOverlayText(u"FPS=60.00", 13, 2, 2, 0xFF000000u));
    ASSERT_EQ(D3D_FontList().size(), 1u);
    EXPECT_EQ(D3D_FontList().front()->shared->description.logfont.lfHeight, 13);
    const auto black = DrawnColours(log());
    ASSERT_FALSE(black.empty());
    for (D3DCOLOR colour : black) EXPECT_EQ(colour, 0xFF000000u);

    log().Clear();
    ASSERT_TRUE(DrawOverlayText(u"FPS=60.00", 26, 0, 0, 0xFF00FF00u));
    EXPECT_EQ(D3D_FontList().size(), 1u) << "the font of the first use stays";
    for (D3DCOLOR colour : DrawnColours(log())) EXPECT_EQ(colour, 0xFF00FF00u);

    StopGdiPlus();
    EXPECT_TRUE(D3D_FontList().empty());
    EXPECT_EQ(DebugLogText().find("still held"), std::string::npos) << "the overlay font went first";
}

// The smallest and largest x and y of the screen vertices of every recorded draw.
RECT VertexBounds(const gfx::recording_log_t& log)
{
    RECT bounds{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const auto& draw : log.draws) {
        for (std::size_t at = 0; at + 28 <= draw.vertices.size(); at += 28) {
            float x = 0, y = 0;
            std::memcpy(&x, &draw.vertices[at], 4);
            std::memcpy(&y, &draw.vertices[at + 4], 4);
            bounds.left = std::min<std::int32_t>(bounds.left, static_cast<std::int32_t>(std::floor(x + 0.5f)));
            bounds.top = std::min<std::int32_t>(bounds.top, static_cast<std::int32_t>(std::floor(y + 0.5f)));
            bounds.right = std::max<std::int32_t>(bounds.right, static_cast<std::int32_t>(std::ceil(x + 0.5f)));
            bounds.bottom = std::max<std::int32_t>(bounds.bottom, static_cast<std::int32_t>(std::ceil(y + 0.5f)));
        }
    }
    return bounds;
}

// A font whose baseline correction is negative still starts the overlay's first line where it
// was asked to, not above the edge of the screen.
TEST_F(text_services_test, TheOverlaysFirstLineStartsWhereItIsAsked)
{
    ASSERT_TRUE(StartGdiPlus());
    ASSERT_TRUE(DrawOverlayText(u"FPS=60.00", 13, 0, 0, 0xFF00FF00u));
    D3D_FontList().front()->shared->baselineOffset = -4;
    const auto drawnAt = [&](std::int32_t y) {
        log().Clear();
        EXPECT_TRUE(DrawOverlayText(u"FPS=60.00\r\n1280x720", 13, 0, y, 0xFF00FF00u));
        return VertexBounds(log());
    };
    const RECT atTop = drawnAt(0), lower = drawnAt(20);
    EXPECT_EQ(atTop.top + 20, lower.top);
    EXPECT_EQ(atTop.bottom - atTop.top, lower.bottom - lower.top) << "the top edge cut the first line";
    StopGdiPlus();
}

// The backdrop clears what the text and its shadow will cover, so the figures of the frames
// before never show through, and nothing more.
TEST_F(text_services_test, TheOverlayBackdropCoversTheTextAndItsShadowOnly)
{
    ASSERT_TRUE(StartGdiPlus());
    const std::u16string text = u"FPS=59.94\r\n1280x720";
    ASSERT_EQ(device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    ASSERT_TRUE(ClearOverlayBackdrop(text, 13, 3, 4, 2));
    log().Clear();
    ASSERT_TRUE(DrawOverlayText(text, 13, 5, 6, 0xFF000000u));
    ASSERT_TRUE(DrawOverlayText(text, 13, 3, 4, 0xFF00FF00u));
    const RECT covered = VertexBounds(log());

    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device()->GetRenderTarget(0, &target), D3D_OK);
    ID3DXBuffer* file = nullptr;
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(&file, D3DXIFF_PNG, target, nullptr, nullptr), D3D_OK);
    target->Release();
    image::image_t picture;
    std::string error;
    ASSERT_TRUE(image::DecodeImage(file->GetBufferPointer(), file->GetBufferSize(), picture, error)) << error;
    file->Release();
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        std::uint32_t argb = 0;
        std::memcpy(&argb, picture.data.data() + (static_cast<std::size_t>(y) * picture.info.width + x) * 4, 4);
        return argb;
    };
    ASSERT_LE(covered.right, 64);
    ASSERT_LE(covered.bottom, 64);
    for (std::int32_t y = std::max<std::int32_t>(covered.top, 0); y < covered.bottom; ++y)
        for (std::int32_t x = std::max<std::int32_t>(covered.left, 0); x < covered.right; ++x)
            ASSERT_EQ(pixel(x, y), 0xFF000000u) << x << "," << y << " of the text's area was not cleared";
    EXPECT_EQ(pixel(63, 63), 0xFF00FF00u) << "the rest of the screen stays";
    EXPECT_EQ(pixel(0, 4), 0xFF00FF00u);
    StopGdiPlus();
}

}  // namespace
}  // namespace rothmel::test
