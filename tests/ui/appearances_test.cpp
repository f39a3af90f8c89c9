// Menu appearances on the recording device: the frame's pieces and margins, the arrow button,
// the scroll bar's rectangles, the cursor glow, the shared frame pictures and the font kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/cursor_appearance.h"
#include "ui/frame_appearance.h"
#include "ui/image_appearance.h"
#include "ui/scroll_bar_appearance.h"
#include "ui/shared_font.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using namespace menu2;

// Gives the appearances small pictures whose sizes the expected numbers rest on: half of frame3's
// 24 x 20 is a 12 x 10 corner, and the arrow rectangles are cells of gridmarks and frame5. A
// changed size here changes the numbers in the tests.
class appearance_test : public widget_fixture_t {
protected:
    void SetUp() override
    {
        write_picture("frame0", 32, 32, 0xFF202040);
        write_picture("frame1", 16, 32, 0xFF8080FF);
        write_picture("frame2", 32, 16, 0xFF8080FF);
        write_picture("frame3", 24, 20, 0xFFFFFFFF);
        write_picture("gridmarks", 32, 32, 0xFFC0C0C0);
        write_picture("frame5", 40, 20, 0xFFC0C0C0);
    }
};

// A quad has four vertices, and a piece that is left out has none, so it counts as 0.
std::size_t Quads(const CStandardFrameAppearance& frame, int image)
{
    return frame.quads(image).size() / 4;
}

// The sides need a height and the top and bottom need a width, so 0 x 50 keeps two sides and 100 x
// 0 keeps top and bottom. The four corners stay even at 0 x 0.
TEST_F(appearance_test, AFrameWithoutWidthOrHeightDropsThoseEdgesButKeepsItsCorners)
{
    const struct {
        float w, h;
        std::size_t sides, topBottom;
    } cases[] = {{100, 50, 2, 2}, {0, 50, 2, 0}, {100, 0, 0, 2}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        CStandardFrameAppearance frame;
        frame.SetScale(1.0f);
        frame.SetSize(c.w, c.h);
        DrawAppearance(frame, draw_param_t());
        // Drawing lays out a frame that has changed and clears the mark, which is why no Layout
        // call is needed before the quads are counted.
        EXPECT_FALSE(frame.dirty);
        EXPECT_EQ(Quads(frame, kFrameSides), c.sides) << c.w << "x" << c.h;
        EXPECT_EQ(Quads(frame, kFrameTopBottom), c.topBottom) << c.w << "x" << c.h;
        EXPECT_EQ(Quads(frame, kFrameCorners), 4u);
    }
}

TEST_F(appearance_test, CornersDefaultToHalfTheCornerPicture)
{
    CStandardFrameAppearance frame;
    frame.SetScale(1.0f);
    frame.SetSize(100, 50);
    // The half-picture default is worked out when it is needed and not stored, so the corner size
    // still reads as unset.
    EXPECT_EQ(frame.GetCornerSize().first, CStandardFrameAppearance::kUnset);
    const auto margins = frame.GetMargins();
    EXPECT_EQ(margins.left, 12.0f - 1.0f) << "half of frame3's 24 pixels, less one";
    EXPECT_EQ(margins.top, 10.0f - 1.0f);
    EXPECT_EQ(margins.right, 12.0f);
    frame.corner_width = 6;
    frame.inset_left = 2;
    // A set width replaces the default of 12, and the inset comes off it: 6 - 2 - 1 = 3.
    EXPECT_EQ(frame.GetMargins().left, 6.0f - 2.0f - 1.0f);
    // The fields were changed without a draw, so the quads have to be laid out by hand before they
    // are read.
    frame.Layout();
    const auto& corners = frame.quads(kFrameCorners);
    // The inset does not move the corner quad: it starts the full 6 pixels left of the origin, and
    // half a pixel less for the pixel edge.
    EXPECT_EQ(corners[0].x, -6.5f) << "top-left corner, 6 wide, pixel aligned";
    // The picture is cut rather than squeezed: 6 of its 24 pixels are sampled.
    EXPECT_FLOAT_EQ(corners[1].u, 6.0f / 24.0f);
    // The outer rectangle is the drawing position and size widened by the margins: 3 on the left
    // as set above, and 10 at the bottom from half of frame3's height.
    const D3DRECTF outer = frame.GetOuterRect(draw_param_t(10, 20));
    EXPECT_EQ(outer.left, 10 - 3.0f);
    EXPECT_EQ(outer.bottom, 20 + 50 + 10.0f);
}

TEST_F(appearance_test, AFrameHandsItsFillRectangleToTheBlur)
{
    CStandardFrameAppearance frame;
    frame.SetScale(1.0f);
    frame.SetSize(100, 50);
    frame.blur_wanted = true;
    DrawAppearance(frame, draw_param_t(200, 100));
    const RECT& r = frame.blur_rect();
    // 200 less the margin of 11 is 189, and one more pixel gives 188. The right side has no such
    // extra pixel: 200 + 100 + 12 = 312.
    EXPECT_EQ(r.left, 200 - 11 - 1) << "fill starts one margin left, at a pixel edge";
    EXPECT_EQ(r.right, 200 + 100 + 12);
    EXPECT_FALSE(rec_.log().Calls({"StretchRect"}).empty()) << "the blur copied the back buffer";
    EXPECT_EQ(rec_.sampler_state(0, D3DSAMP_ADDRESSU), static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
    // Cleared so that the copy and the draws counted below belong to the second draw alone.
    rec_.log().Clear();
    // blur_wanted is still set, so this shows that no_blur wins over it.
    frame.no_blur = true;
    DrawAppearance(frame, draw_param_t(200, 100));
    EXPECT_TRUE(rec_.log().Calls({"StretchRect"}).empty());
    EXPECT_EQ(rec_.log().draws.size(), 4u) << "fill, sides, top and bottom, corners";
}

// The source rectangles lie one pixel inside their cells. Directions 0 and 2 take the lower 16 x
// 16 cells of a 32 x 32 picture, and 1 and 3 the two 20 x 20 halves of a 40 x 20 one.
TEST_F(appearance_test, ArrowButtonsCutTheirQuarterAndCentreOnTheOrigin)
{
    const struct {
        int direction;
        D3DRECTF source;
    } cases[] = {
        {0, {17, 17, 31, 31}},
        {2, {1, 17, 15, 31}},
        {1, {1, 1, 19, 19}},
        {3, {21, 1, 39, 19}},
    };
    for (const auto& c : cases) {
        CStandardButtonAppearance button(c.direction);
        const D3DRECTF& s = button.layer(0).source();
        EXPECT_EQ(s.left, c.source.left) << c.direction;
        EXPECT_EQ(s.top, c.source.top) << c.direction;
        EXPECT_EQ(s.right, c.source.right) << c.direction;
        EXPECT_EQ(s.bottom, c.source.bottom) << c.direction;
        const float w = s.right - s.left;
        // Layer 0 is centred, layer 1 sits one pixel to the right of that and layer 2 two pixels
        // up. For direction 0, 14 pixels square, this gives x -7, x -6 and y -9.
        EXPECT_EQ(button.layer(0).position().x, -w / 2);
        EXPECT_EQ(button.layer(1).position().x, -w / 2 + 1);
        EXPECT_EQ(button.layer(2).position().y, -(s.bottom - s.top) / 2 - 2);
        EXPECT_TRUE(button.HitTest(0, 0, draw_param_t()));
        EXPECT_FALSE(button.HitTest(w / 2, 0, draw_param_t())) << "right edge is outside";
    }
}

TEST_F(appearance_test, ImageQuadsSitOnPixelEdges)
{
    CImageAppearance image;
    // 16 of the fill picture's 32 pixels are used, so u ends at 0.5.
    image.SetImage(GetFrameImage(kFrameFill), D3DRECTF{0, 0, 16, 8});
    image.SetPosition(10.4f, -20.6f);
    DrawAppearance(image, draw_param_t(0, 0, 1, 0.5f));
    const auto& v = image.vertices();
    // Positions are rounded to whole pixels and moved back by half a one: 10.4 becomes 10 and then
    // 9.5, -20.6 becomes -21 and then -21.5. The width is added after the rounding and stays 16.
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].y, -21.5f);
    EXPECT_EQ(v[2].x, 25.5f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    D3DCOLOR colour = 0;
    // The colour follows four floats in the vertex, so it starts at byte 16.
    std::memcpy(&colour, rec_.log().draws[0].vertices.data() + 16, 4);
    EXPECT_EQ(colour, 0x80FFFFFFu) << "alpha 0.5 rounds to 128";
}

// Alpha is held to the range 0 to 1 before it is scaled to 255, so -1 and 3 do not spill into the
// colour bytes, which stay white.
TEST(appearance_colours, DrawAlphaBecomesTheVertexAlpha)
{
    const std::pair<float, D3DCOLOR> cases[] = {
        {-1.0f, 0x00FFFFFF}, {0.0f, 0x00FFFFFF}, {0.5f, 0x80FFFFFF}, {1.0f, 0xFFFFFFFF}, {3.0f, 0xFFFFFFFF}};
    for (const auto& [alpha, colour] : cases) EXPECT_EQ(AlphaToVertexColour(alpha), colour) << alpha;
    // Halves round away from zero before the half pixel comes off: 2.5 goes to 3 and then 2.5,
    // -2.5 goes to -3 and then -3.5. Direct3D 9 puts pixel centres at whole coordinates, hence the
    // half pixel.
    EXPECT_EQ(PixelEdge(2.5f), 2.5f);
    EXPECT_EQ(PixelEdge(-2.5f), -3.5f);
}

TEST_F(appearance_test, AScrollBarWithAnEmptyRangeHasNoThumb)
{
    CStandardScrollBarAppearance bar;
    bar.SetLength(100);
    bar.SetPageFraction(0.25f);
    // With both ends at 5, the position's share of the range would be 0 / 0. The bar has to catch
    // this before the value reaches its rectangles as a NaN.
    bar.SetRange(5, 5);
    bar.SetPosition(5);
    DrawAppearance(bar, draw_param_t());
    EXPECT_FALSE(bar.HasThumb());
    EXPECT_EQ(bar.quad_count(), 3u) << "the track alone";
    const D3DRECTF thumb = bar.GetRect(CScrollBarAppearance::kThumb, draw_param_t());
    EXPECT_EQ(thumb.right - thumb.left, 0.0f);
    EXPECT_FALSE(bar.HitTest(CScrollBarAppearance::kThumb, 0, 10, draw_param_t()));
    const D3DRECTF track = bar.GetRect(CScrollBarAppearance::kTrack, draw_param_t());
    EXPECT_FALSE(std::isnan(track.top));
    // The length of 100 plus the cap of 4.
    EXPECT_EQ(track.bottom, 104.0f);
}

// The thumb is 0.25 of 100, so 25 long, which leaves 75 to travel. Position 50 of 100 puts it at
// 37.5, and its caps of 4 reach from 33.5 to 66.5. Lying down, the same numbers apply with x and y
// exchanged.
TEST_F(appearance_test, ScrollBarRectanglesFollowThePositionAndTurnWhenHorizontal)
{
    for (const bool horizontal : {false, true}) {
        CStandardScrollBarAppearance bar(horizontal);
        bar.SetLength(100);
        bar.SetPageFraction(0.25f);
        bar.SetRange(0, 100);
        bar.SetPosition(50);
        DrawAppearance(bar, draw_param_t());
        EXPECT_EQ(bar.quad_count(), 6u) << "track and thumb, each with two caps";
        const D3DRECTF thumb = bar.GetRect(CScrollBarAppearance::kThumb, draw_param_t());
        const D3DRECTF before = bar.GetRect(CScrollBarAppearance::kBeforeThumb, draw_param_t());
        const float along0 = horizontal ? thumb.left : thumb.top;
        const float along1 = horizontal ? thumb.right : thumb.bottom;
        const float across0 = horizontal ? thumb.top : thumb.left;
        EXPECT_EQ(along0, 37.5f - 4) << horizontal;
        EXPECT_EQ(along1, 37.5f + 25 + 4) << horizontal;
        EXPECT_EQ(across0, -4.0f) << horizontal;
        // The part before the thumb ends where the thumb's cap begins, so the two do not overlap.
        EXPECT_EQ(horizontal ? before.right : before.bottom, 37.5f - 4) << horizontal;
        // 50 lies between 33.5 and 66.5. The other coordinate is 0, inside the bar's thickness,
        // which starts at -4.
        const float alongMiddle = 50;
        EXPECT_TRUE(horizontal ? bar.HitTest(CScrollBarAppearance::kThumb, alongMiddle, 0, draw_param_t())
                               : bar.HitTest(CScrollBarAppearance::kThumb, 0, alongMiddle, draw_param_t()));
    }
}

// The bar's picture shares its sheet with the arrows: the thumb and the track each sample their
// own column of the top half, never the arrows below.
TEST_F(appearance_test, TheThumbAndTheTrackComeFromTheirOwnCells)
{
    CStandardScrollBarAppearance bar;
    bar.SetLength(100);
    bar.SetPageFraction(0.25f);
    bar.SetRange(0, 100);
    bar.SetPosition(50);
    DrawAppearance(bar, draw_param_t());
    ASSERT_EQ(bar.quad_count(), 6u);
    const auto& v = bar.vertices();
    for (std::uint32_t quad = 0; quad < bar.quad_count(); ++quad) {
        SCOPED_TRACE(quad);
        // The track's three quads come first and the thumb's three follow, so the thumb is drawn
        // over the track. The test depends on this order.
        const bool track = quad < 3;
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            const appearance_vertex_t& vertex = v[quad * 4 + corner];
            EXPECT_GE(vertex.u, track ? 0.25f : 0.0f);
            EXPECT_LE(vertex.u, track ? 0.5f : 0.25f);
            EXPECT_LE(vertex.v, 0.5f) << "the arrows' half";
        }
    }
    // The first and third quads are the track's two end caps. Taking the smallest and largest
    // corner keeps the check free of the order of vertices within a quad.
    const float trackTop = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
    const float trackBottom = std::max({v[8].y, v[9].y, v[10].y, v[11].y});
    EXPECT_EQ(trackTop, -4.0f) << "the track runs the bar's whole length, caps included";
    EXPECT_EQ(trackBottom, 104.0f);
}

// The glow pulses with the absolute cosine of its running time. A draw whose alpha comes to 0,
// from the pulse or from the colour, must not reach the device, so the count of draws stays at 1
// after the first.
TEST_F(appearance_test, TheCursorGlowPulsesAddsAndStaysOutWhenItsColourIsClear)
{
    CStandardCursorAppearance cursor;
    cursor.SetSize(120, 24);
    cursor.Restart();
    DrawAppearance(cursor, draw_param_t());
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    // The log keeps the render states as they were at the draw, while rec_ shows them as they are
    // now; the glow's blend must be in the first and gone from the second.
    EXPECT_EQ(rec_.log().draws[0].render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
    EXPECT_NE(rec_.render_state(D3DRS_DESTBLEND), static_cast<std::uint32_t>(D3DBLEND_ONE)) << "blend given back";
    cursor.Advance(3.14159265 / 4);
    EXPECT_EQ(cursor.PulseAlpha(), 0u) << "a quarter period: |cos| is 0";
    cursor.Draw(draw_param_t());
    EXPECT_EQ(rec_.log().draws.size(), 1u);
    // Steady gives full alpha at the very time at which the pulse stands at 0.
    cursor.steady = true;
    EXPECT_EQ(cursor.PulseAlpha(), 255u);
    cursor.colour_index = 1;
    // Restart sets the running time back to 0, as the last check shows.
    cursor.Restart();
    cursor.Draw(draw_param_t());
    EXPECT_EQ(rec_.log().draws.size(), 1u) << "colour 1 has alpha 0";
    EXPECT_EQ(cursor.elapsed(), 0.0);
}

// The widening applies to both sides: a cell from 0 to 40 becomes -20 to 60, and the half pixel
// makes it -20.5 to 59.5.
TEST_F(appearance_test, AWidenedCursorReachesBeyondItsCellOnBothSides)
{
    CStandardCursorAppearance cursor;
    cursor.steady = true;
    cursor.widen = 20;
    cursor.SetSize(40, 24);
    cursor.Layout();
    cursor.Draw(draw_param_t());
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    const std::vector<std::uint8_t>& bytes = rec_.log().draws[0].vertices;
    // Four vertices of 20 bytes, each beginning with x. Fatal, because the copies below read
    // straight from these bytes.
    ASSERT_GE(bytes.size(), 4u * 20u);
    float xs[4];
    for (std::size_t i = 0; i < 4; ++i) std::memcpy(&xs[i], bytes.data() + i * 20, 4);
    EXPECT_EQ(std::min({xs[0], xs[1], xs[2], xs[3]}), -20.5f);
    EXPECT_EQ(std::max({xs[0], xs[1], xs[2], xs[3]}), 59.5f);
}

TEST_F(appearance_test, FramePicturesAreSharedWhileHeldAndLoadedAgainAfter)
{
    menu_image_ref first = GetFrameImage(kFrameFill);
    ASSERT_TRUE(first);
    EXPECT_EQ(GetFrameImage(kFrameFill), first);
    EXPECT_EQ(first->width, 32u);
    // A weak pointer does not hold the picture, so once first lets go it must expire; a cache that
    // owned the picture would keep it alive here.
    const std::weak_ptr<menu_image_t> seen = first;
    first.reset();
    EXPECT_TRUE(seen.expired());
    EXPECT_TRUE(GetFrameImage(kFrameFill));
    // The count is one past the last picture, so it names none and gives an empty reference.
    EXPECT_FALSE(GetFrameImage(kFrameImageCount));
}

TEST_F(appearance_test, AMissingFramePictureLeavesItsPieceUndrawnWithALogLine)
{
    ResetDebugLog();
    // The picture is taken away after SetUp wrote it and before the frame asks for it.
    std::filesystem::remove(folder() + "bmp/frame1.png");
    CStandardFrameAppearance frame;
    frame.SetScale(1.0f);
    frame.SetSize(100, 50);
    DrawAppearance(frame, draw_param_t());
    EXPECT_EQ(Quads(frame, kFrameSides), 0u);
    EXPECT_EQ(Quads(frame, kFrameCorners), 4u);
    EXPECT_NE(DebugLogText().find("menu picture \"frame1\" not loaded"), std::string::npos);
}

TEST(shared_fonts, KindsPickTheirSpecificationAndFlagsTheirDescription)
{
    // Addresses are compared, so these functions have to return references to the shared
    // specifications and not copies.
    EXPECT_EQ(&GetFontSpecByKind(0), &GetArialFontSpec());
    EXPECT_EQ(&GetFontSpecByKind(6), &GetTextFontSpec());
    EXPECT_EQ(&GetFontSpecByKind(7), &GetUiFontSpec());
    EXPECT_EQ(&GetFontSpecByKind(9), &GetUiFontSpec()) << "any other kind falls back";
    const FontSpec& spec = GetUiFontSpec();
    // The first flag picks the odd record of a pair, and clearing the second flag moves on to the
    // second pair: true and false together give 1 + 2 = 3.
    EXPECT_EQ(&PickFontDescription(spec, false, true), &spec.records[0]);
    EXPECT_EQ(&PickFontDescription(spec, true, true), &spec.records[1]);
    EXPECT_EQ(&PickFontDescription(spec, false, false), &spec.records[2]);
    EXPECT_EQ(&PickFontDescription(spec, true, false), &spec.records[3]);
}

TEST(shared_fonts, AFontTakesTheRequestedPixelSizeAndOptions)
{
    // This test has no fixture and makes its own device. Declared before the font, it is destroyed
    // after it.
    recording_device_t rec;
    font_request_t request;
    request.pixel_size = 31;
    request.options = 0x100;
    const shared_font_t font = create_shared_font(request);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->shared->description.logfont.lfHeight, 31);
    EXPECT_EQ(font->drawFlags & 0x100u, 0x100u) << "option bits above the low three are drawing flags";
}

}  // namespace
}  // namespace rothmel::test
