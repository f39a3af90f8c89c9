// The text widgets: font sizes that follow the transform, layout only after a change, outline
// passes, and image-font numbers built from the character-code and image tables.
#include <gtest/gtest.h>

#include <cmath>

#include "base/numeric.h"

#include "ui/text_widgets.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

// Copies the matrix into shared storage of its own, so a context can keep the bone after the
// caller's local matrix is gone. The cast to void* keeps compilers from warning about a raw copy
// over a class type.
bone_t matrix_bone(const D3DXMATRIX& m)
{
    auto bone = std::make_shared<D3DXMATRIXA16>();
    std::memcpy(static_cast<void*>(bone.get()), &m, sizeof m);
    return bone;
}

// Scales x and y and leaves z at 1, which is enough for text lying in the plane of the screen.
bone_t scaled_bone(float s)
{
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, s, s, 1.0f);
    return matrix_bone(m);
}

using text_widget_test = widget_fixture_t;

// The expected pixels are the font size times the scale found in the bone, with a floor of one
// pixel: 20 x 2 = 40, while 20 x 0.01 = 0.2 still asks for a font 1 pixel high.
TEST_F(text_widget_test, PixelSizeFollowsTheTransformScale)
{
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 1.5f, 1.5f, 1.5f);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, 3.14159265f / 2);
    D3DXMATRIX turned;
    // Scaling comes first, then the quarter turn. That leaves about 0 on the diagonal and 1.5
    // beside it, so the expected 20 x 1.5 = 30 only comes out if the scale is measured along a
    // whole axis and not read from the first matrix element.
    D3DXMatrixMultiply(&turned, &scale, &turn);
    const struct {
        std::uint32_t size;
        bone_t bone;
        std::int32_t pixels;
    } cases[] = {
        {20, GetIdentityBone(), 20},
        {20, scaled_bone(2.0f), 40},
        {20, matrix_bone(turned), 30},
        {20, scaled_bone(0.01f), 1},
    };
    for (const auto& c : cases) {
        widget::font_text_t text(c.size, 10, 10, 0xFFFFFFFF, 1.0);
        draw::context_t context;
        context.bone = c.bone;
        text.prepare(context);
        EXPECT_EQ(text.pixel_size(), c.pixels) << c.size;
        ASSERT_TRUE(text.font()) << c.pixels;
        // The sign of lfHeight tells a font mapper whether cell or character height is meant; only
        // the magnitude is compared here.
        EXPECT_EQ(std::abs(text.font()->shared->description.logfont.lfHeight), c.pixels);
    }
}

// Position plays no part in sharing: a and b stand in different places and still get one font,
// whereas the alternative style needs another font at the same size.
TEST_F(text_widget_test, TextsOfOnePixelSizeAndKindShareTheirFont)
{
    widget::font_text_t a(18, 0, 0, 0xFFFFFFFF, 1.0);
    widget::font_text_t b(18, 5, 5, 0xFFFFFFFF, 1.0);
    widget::font_text_t bold(18, 5, 5, 0xFFFFFFFF, 1.0);
    bold.alternative_style = true;
    draw::context_t context;
    context.bone = GetIdentityBone();
    a.prepare(context);
    b.prepare(context);
    bold.prepare(context);
    EXPECT_EQ(a.font(), b.font());
    EXPECT_NE(a.font(), bold.font());
    EXPECT_EQ(a.shared_data(), b.shared_data());
}

// Setters compare with the present value before they count a change. This matters because the
// revisions tell the widget when to lay out again.
TEST_F(text_widget_test, SettingTheSameTextKeepsTheContentRevision)
{
    widget::font_text_t text(20, 0, 0, 0xFFFFFFFF, 1.0);
    text.set_text(u"gold");
    const std::uint32_t revision = text.content_revision;
    // Position 0, 0 and the opaque white are what the constructor was given, so neither the shape
    // nor the paint revision may leave 0.
    text.set_text(u"gold").set_position(0, 0).set_color(0xFFFFFFFF);
    EXPECT_EQ(text.content_revision, revision);
    EXPECT_EQ(text.shape_revision, 0u);
    EXPECT_EQ(text.paint_revision, 0u);
    // The formatted result "gold 12" differs from "gold", which makes exactly one further content
    // revision.
    text.set_formatted_text(u"%s %d", u"gold", 12);
    EXPECT_EQ(text.text(), u"gold 12");
    EXPECT_EQ(text.content_revision, revision + 1);
}

// 5000 characters and the exclamation mark must arrive as 5001, so formatting can't go through a
// buffer of a fixed smaller size.
TEST_F(text_widget_test, FormattedTextsHaveNoLengthLimit)
{
    const std::u16string longText(5000, u'x');
    widget::font_text_t text(20, 0, 0, 0xFFFFFFFF, 1.0);
    text.set_formatted_text(u"%s!", longText.c_str());
    EXPECT_EQ(text.text().size(), 5001u);
}

TEST_F(text_widget_test, AlignmentMovesTheTextByItsMeasuredSize)
{
    widget::font_text_t text(20, 100, 100, 0xFFFFFFFF, 1.0);
    text.set_text(u"Level");
    draw::context_t context;
    context.bone = GetIdentityBone();
    text.prepare(context);
    ASSERT_TRUE(text.font());
    TextSize size;
    // Measures with the very font the widget chose, so the expected horizontal offsets follow the
    // real glyph widths on the machine running the test.
    text.font()->shared->MeasureText(size, text.text().data(), text.text().data() + text.text().size(), 0x10C00, nullptr,
                                     nullptr);
    // The vertical offsets in the table hold only for a height of 20: centring moves up by 9 and
    // not by 10, 1 moves up by 16, and 2 by the full 20.
    ASSERT_EQ(size.height, 20) << "one line of a 20-pixel font";
    const auto w = static_cast<float>(size.width);
    const struct {
        std::int32_t h, v;
        float x, y;
    } cases[] = {
        {-1, -1, 0, 0},
        {0, 0, round_half_even_float(-w * 0.5f), -9},
        {1, 1, -w, -16},
        {2, 2, -w, -20},
    };
    for (const auto& c : cases) {
        // One widget is prepared again for every pair, with text and font unchanged, so a new
        // alignment alone has to bring about a new layout.
        text.set_align(c.h, c.v);
        text.prepare(context);
        EXPECT_EQ(text.offset_x(), c.x) << c.h;
        EXPECT_EQ(text.offset_y(), c.y) << c.v;
    }
}

// Kinds 1 to 6 have a request kind of their own; 0 and 9 lie outside that range and both fall back
// to 2.
TEST_F(text_widget_test, FontKindsMapToRequestKinds)
{
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{1, 1}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {0, 2}, {9, 2}};
    for (const auto& [widgetKind, requestKind] : cases) {
        EXPECT_EQ(widget::font_request_kind(widgetKind), requestKind) << widgetKind;
    }
}

// The sizes 24 and 25 sit on either side of a switch: style 3 goes from 16 offsets to 43 there,
// while style 2 has 8 on both sides.
TEST(styled_text, OutlineTablesHaveTheirOffsetCounts)
{
    const struct {
        std::int32_t style;
        std::int32_t size;
        std::size_t count;
    } cases[] = {{1, 12, 5}, {2, 24, 8}, {2, 25, 8}, {3, 24, 16}, {3, 25, 43}};
    for (const auto& c : cases) {
        const widget::outline_table_t* table = widget::outline_table(c.style, c.size);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->offsets.size(), c.count) << c.style << "," << c.size;
    }
    // Style 0 has no outline, so callers must be ready for a null table.
    EXPECT_EQ(widget::outline_table(0, 20), nullptr);
}

TEST(styled_text, OutlinePassAlphaShrinksWithTheTextAlpha)
{
    const widget::outline_table_t& table = *widget::outline_table(2, 30);
    EXPECT_EQ(widget::outline_pass_alpha(table, 255), 90u) << "255 / sqrt(8)";
    // The 8 is the number of offsets in the table. For alpha 128, f is about 0.314, which gives
    // 128 x 0.314 / 2.83 = 14.2, cut to 14. Plain proportion would give 45, so the outline fades
    // faster than the text does.
    const double f = std::pow(128.0 / 255.0, std::pow(8.0, 0.25));
    EXPECT_EQ(widget::outline_pass_alpha(table, 128), static_cast<std::uint32_t>(128.0 * f / std::sqrt(8.0)));
    EXPECT_EQ(widget::outline_pass_alpha(table, 0), 0u);
}

TEST(styled_text, SmallFontsGetWiderOffsets)
{
    const widget::outline_table_t& table = *widget::outline_table(2, 12);
    const auto& small = widget::scaled_outline_offsets(table, 12);
    // For size 12 the formula yields 2 + 8 x 0.25 = 4, and the upper limit brings it down to 2.
    EXPECT_FLOAT_EQ(small[0].y, -2.0f) << "m = 2 - (12 - 20) x 0.25, kept at 2";
    const auto& large = widget::scaled_outline_offsets(*widget::outline_table(2, 48), 48);
    EXPECT_FLOAT_EQ(large[0].x, -0.92f * 2.0f) << "key 40, so m is at least 40 / 20";
    // The addresses are compared, not the values. The entry for size 12 must therefore stay in
    // place while the one for size 48 is added, or the reference taken earlier would dangle.
    EXPECT_EQ(&widget::scaled_outline_offsets(table, 12), &small) << "a recent key is reused";
}

// An image font of id 3: digits 0-9 and the leading glyph 10, each a picture 8 wide.
class image_text_test : public widget_fixture_t {
protected:
    void SetUp() override
    {
        write_picture("digits", 64, 16, 0xFFFFFFFF);
        std::vector<imageinf_t> images;
        std::vector<charcodeinf_entry_t> glyphs;
        for (std::int32_t code = 0; code <= 10; ++code) {
            images.push_back(image_record(100 + code, "digits", 0, 0, 8, 16, 0, -12));
            glyphs.push_back(glyph_entry(code, 100 + code, 0, 7, 8));
        }
        data_.write("btImage", fld1_of(images));
        std::vector<charcodeinf_t> records;
        // A record takes five entries, so the eleven glyphs are spread over three records of 5, 5
        // and 1, all with font id 3. The reader has to join records of one id.
        for (std::size_t i = 0; i < glyphs.size(); i += 5) {
            std::vector<charcodeinf_entry_t> entries(glyphs.begin() + static_cast<std::ptrdiff_t>(i),
                                                     glyphs.begin() + static_cast<std::ptrdiff_t>(std::min(i + 5, glyphs.size())));
            records.push_back(font_record(3, entries));
        }
        // The same pair appears twice with different adjustments, so the order of entries decides
        // which one counts.
        records.push_back(font_record(3, {kerning_entry(1, 2, -2.0f), kerning_entry(1, 2, -3.0f)}));
        data_.write("btChCode", fld1_of(records));
    }
};

// Zero must still give one digit, not an empty list. The leading glyph is code 10 and goes in
// front of the digits: 120 becomes 10, 1, 2, 0.
TEST_F(image_text_test, NumbersBecomeGlyphCodesMostSignificantFirst)
{
    const struct {
        std::uint32_t number;
        bool leading;
        std::vector<std::uint32_t> codes;
    } cases[] = {{0, false, {0}}, {120, false, {1, 2, 0}}, {120, true, {10, 1, 2, 0}}};
    for (const auto& c : cases) {
        widget::image_text_t text(3, 0, 0, 1.0, 1.0f);
        text.set_number(c.number);
        if (c.leading) text.show_leading_glyph();
        draw::context_t context;
        context.bone = GetIdentityBone();
        text.prepare(context);
        EXPECT_EQ(text.codes(), c.codes) << c.number;
        EXPECT_EQ(text.glyphs().size(), c.codes.size());
    }
}

TEST_F(image_text_test, KerningUsesTheLastPairAndWidthEndsAtTheRightExtent)
{
    widget::image_text_t text(3, 50, 40, 1.0, 2.0f);
    text.set_number(12).set_align(-1, 1);
    draw::context_t context;
    context.bone = GetIdentityBone();
    text.prepare(context);
    ASSERT_EQ(text.glyphs().size(), 2u);
    EXPECT_EQ(text.glyphs()[1].kerning, -3.0f) << "a later pair overwrites an earlier one";
    // The first glyph advances 7, the second adds its kerning of -3 and its advance of 7, and the
    // last picture reaches 8, one past its advance: 7 + 4 + 1 = 12. The scale of 2 is not part of
    // this width.
    EXPECT_EQ(text.total_width(), 7.0f + (-3.0f + 7.0f) + (8.0f - 7.0f));
    const float x0 = 50.0f - 0.15f * -1.0f;
    EXPECT_FLOAT_EQ(text.glyphs()[0].box->position.x, x0);
    // Advance and kerning are both doubled by the scale: 50.15 + 14 - 6 = 58.15.
    EXPECT_FLOAT_EQ(text.glyphs()[1].box->position.x, x0 + 2.0f * 7.0f + 2.0f * -3.0f);
    EXPECT_EQ(text.glyphs()[1].box->position.y, 40.0f) << "baseline";
    EXPECT_EQ(text.glyphs()[1].box->scale, D3DXVECTOR2(2.0f, 2.0f));
}

TEST_F(image_text_test, DrawsOneQuadPerGlyphWithLinearFilteringUnlessRounded)
{
    widget::image_text_t text(3, 50, 40, 1.0, 1.0f);
    text.set_number(907);
    draw::context_t context;
    context.bone = GetIdentityBone();
    text.prepare(context);
    // Cleared after prepare, so the count below covers the draw call alone: three digits, three
    // draws.
    rec_.log().Clear();
    text.draw(context);
    EXPECT_EQ(rec_.log().draws.size(), 3u);
    for (const auto& draw : rec_.log().draws) EXPECT_EQ(draw.fvf, 0x144u);
    // Read once draw has returned, so a filter changed for the glyphs has to be put back before
    // then.
    EXPECT_EQ(rec_.sampler_state(0, D3DSAMP_MINFILTER), D3DTEXF_POINT) << "filters restored";
}

TEST_F(image_text_test, GlyphCodesOutsideTheSixteenBitRangeAreSkippedAndLogged)
{
    ResetDebugLog();
    // Replaces the table from SetUp before the first request for font 4. The bad codes fail in
    // different ways: one is far too large, the other is negative without being the -1 that marks
    // a kerning pair.
    data_.write("btChCode", fld1_of(std::vector{font_record(4, {glyph_entry(0x7FFFFFFF, 100, 0, 7, 8),
                                                               glyph_entry(-5, 100, 0, 7, 8),
                                                               glyph_entry(1, 101, 0, 7, 8)})}));
    const auto glyphs = widget::image_font_glyphs(4);
    // A size of 2 with one stored glyph fits a list with slots for codes 0 and 1. A slot for code
    // 2147483647 would need an enormous allocation.
    EXPECT_EQ(glyphs->size(), 2u) << "only code 1 was stored";
    EXPECT_NE(DebugLogText().find("glyph code 2147483647 out of range"), std::string::npos);
}

// No record has id 99, so prepare and draw both have to get through with an empty glyph list.
TEST_F(image_text_test, AnUnknownFontDrawsNothing)
{
    widget::image_text_t text(99, 0, 0, 1.0, 1.0f);
    text.set_number(5);
    draw::context_t context;
    context.bone = GetIdentityBone();
    text.prepare(context);
    text.draw(context);
    EXPECT_TRUE(text.glyphs().empty());
    EXPECT_TRUE(rec_.log().draws.empty());
}

}  // namespace
}  // namespace rothmel::test
