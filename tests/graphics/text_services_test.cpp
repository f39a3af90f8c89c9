// The shell's text services: the renderer's start and end around the device, and the overlay
// font made at its first use.
#include "graphics_test_support.h"

#include <cstring>

#include "graphics/text/d3d_font.h"
#include "graphics/text/text_services.h"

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

}  // namespace
}  // namespace rothmel::test
