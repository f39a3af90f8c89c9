// Item text drawing with a real font on the recording device: fitting into the cell, the cached
// layout kept until its keys change, and the eight outline passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/recording_device.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"
#include "ui/grid_menu.h"

namespace rothmel::test {
namespace {

using menu2::CMenu2Item;

// The part of a recorded vertex that the checks need: its screen position and its ARGB colour.
struct drawn_vertex_t {
    float x = 0, y = 0;
    D3DCOLOR colour = 0;
};

// Every vertex of the recorded draws (28-byte screen vertices).
std::vector<drawn_vertex_t> DrawnVertices(const gfx::recording_log_t& log)
{
    std::vector<drawn_vertex_t> out;
    for (const auto& draw : log.draws) {
        // Position starts at byte 0 and the colour at byte 16 of each 28-byte vertex. A remainder
        // shorter than one vertex is left out.
        for (std::size_t at = 0; at + 28 <= draw.vertices.size(); at += 28) {
            drawn_vertex_t v;
            std::memcpy(&v.x, &draw.vertices[at], 4);
            std::memcpy(&v.y, &draw.vertices[at + 4], 4);
            std::memcpy(&v.colour, &draw.vertices[at + 16], 4);
            out.push_back(v);
        }
    }
    return out;
}

// Compares the whole ARGB value, so outline and text are told apart by alpha as well as by colour
// channels. The drawing order is kept, which the outline test depends on.
std::vector<drawn_vertex_t> OfColour(const std::vector<drawn_vertex_t>& all, D3DCOLOR colour)
{
    std::vector<drawn_vertex_t> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const drawn_vertex_t& v) { return v.colour == colour; });
    return out;
}

class grid_menu_text_test : public ::testing::Test {
protected:
    grid_menu_text_test() { GDIPLUS::Initialize(); }
    ~grid_menu_text_test() override
    {
        // The order matters: the tests' own references go first, then the shared fonts, and GDI+
        // is shut down last because fonts are built on it.
        for (D3DFont* font : fonts_) font->Release();
        ReleaseAllFonts();
        GDIPLUS::Shutdown();
    }

    // Answers null when the font can't be made. A fatal assertion needs a void function, so this
    // one records a plain failure and each caller asserts on the pointer. The fixture keeps the
    // reference and releases it.
    D3DFont* MakeFont(std::int32_t pixels)
    {
        FontDescription d{};
        d.logfont.lfHeight = pixels;
        d.logfont.lfWeight = FW_NORMAL;
        d.logfont.lfCharSet = ANSI_CHARSET;
        const std::u16string_view face = u"DejaVu Sans";
        // Copies no terminator; the zeroed description supplies it.
        std::copy(face.begin(), face.end(), d.logfont.lfFaceName);
        D3DFont* font = nullptr;
        EXPECT_EQ(D3D_CreateFont(&font, d, 0), S_OK);
        if (font != nullptr) fonts_.push_back(font);
        return font;
    }

    // Takes the text's size straight from the font, so the expected scales and offsets don't come
    // from the item layout under test.
    static TextSize Measure(D3DFont* font, const std::u16string& text)
    {
        TextSize size;
        font->shared->MeasureText(size, text.data(), text.data() + text.size(), 0x10000, nullptr, nullptr);
        return size;
    }

    CMenu2Item::SDrawParam Param(D3DFont* font, CMenu2Item& item, float width, float height) const
    {
        CMenu2Item::SDrawParam param;
        param.font = font;
        // Keeps a pointer to the item, so the item must outlive the parameters.
        param.item = &item;
        param.x = kCellX;
        param.y = kCellY;
        param.width = width;
        param.height = height;
        return param;
    }

    void Draw(const CMenu2Item::SDrawParam& param, D3DCOLOR colour = 0xFFFFFFFF, D3DCOLOR shadow = 0)
    {
        // After each call the log holds the vertices of that one draw.
        rec_.log().Clear();
        menu2::DrawItemText(param, param.font, colour, shadow, nullptr, param.item->text.c_str(), -1);
    }

    static constexpr float kCellX = 100, kCellY = 50;
    recording_device_t rec_;
    std::vector<D3DFont*> fonts_;
};

TEST_F(grid_menu_text_test, AWideTextIsFittedAndAlignedInItsCell)
{
    D3DFont* font = MakeFont(20);
    ASSERT_NE(font, nullptr);
    const std::u16string text = u"A long sword of the northern kings";
    const TextSize size = Measure(font, text);
    // Makes sure that the text overflows every 60-pixel cell below; otherwise the shrinking cases
    // would prove nothing.
    ASSERT_GT(size.width, 100);
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    // Shrinking leaves two pixels of the width free, 60 - 2 = 58, so the offset is 0 at the left,
    // 1 when centred and 2 at the right. Height shrinks to the full 10. Without a vertical flag
    // the text is centred by (24 - h) / 2. In the last row the cell is wider than the text, and
    // the scale stays 1 rather than growing.
    const struct {
        std::uint32_t flags;
        float width, height;
        float scaleX, scaleY, offsetX, offsetY;
        bool insideCell;
    } cases[] = {
        {CMenu2Item::kShrinkX, 60, 24, 58 / w, 1, 0, (24 - h) * 0.5f, true},
        {CMenu2Item::kShrinkX | CMenu2Item::kCentre, 60, 24, 58 / w, 1, 1, (24 - h) * 0.5f, true},
        {CMenu2Item::kShrinkX | CMenu2Item::kRight, 60, 24, 58 / w, 1, 2, (24 - h) * 0.5f, true},
        {CMenu2Item::kCentre, 60, 24, 1, 1, (60 - w) * 0.5f, (24 - h) * 0.5f, false},
        {CMenu2Item::kShrinkX | CMenu2Item::kShrinkY | CMenu2Item::kBottom, 60, 10, 58 / w, 10 / h, 0, 0, true},
        {CMenu2Item::kShrinkX, w + 40, 24, 1, 1, 0, (24 - h) * 0.5f, true},
    };
    for (const auto& c : cases) {
        CMenu2Item item(c.flags, text);
        Draw(Param(font, item, c.width, c.height));
        ASSERT_TRUE(item.cache) << c.flags;
        EXPECT_FLOAT_EQ(item.cache->fitted_scale_x, c.scaleX) << c.flags;
        EXPECT_FLOAT_EQ(item.cache->fitted_scale_y, c.scaleY) << c.flags;
        EXPECT_FLOAT_EQ(item.cache->offset_x, c.offsetX) << c.flags;
        EXPECT_FLOAT_EQ(item.cache->offset_y, c.offsetY) << c.flags;
        // The font is shared by the items drawn with it, so a scale left behind would distort the
        // next one.
        EXPECT_EQ(font->scaleX, 1.0f) << "the font's scale is restored";
        EXPECT_EQ(font->scaleY, 1.0f);
        const auto drawn = DrawnVertices(rec_.log());
        ASSERT_FALSE(drawn.empty()) << c.flags;
        const auto [left, right] = std::minmax_element(drawn.begin(), drawn.end(),
                                                       [](const drawn_vertex_t& a, const drawn_vertex_t& b) { return a.x < b.x; });
        // One pixel of tolerance on each side allows for glyph edges that don't fall exactly on
        // the measured extent.
        if (c.insideCell) {
            EXPECT_GE(left->x, kCellX - 1) << c.flags;
            EXPECT_LE(right->x, kCellX + c.width + 1) << c.flags;
        } else {
            EXPECT_LT(left->x, kCellX) << "an unfitted text overhangs both sides";
            EXPECT_GT(right->x, kCellX + c.width);
        }
    }
}

TEST_F(grid_menu_text_test, TheCachedLayoutIsKeptUntilTextCellOrFontChanges)
{
    D3DFont* font = MakeFont(20);
    D3DFont* other = MakeFont(22);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(other, nullptr);
    // A planted offset that the layout would not give by itself: the fitted text centres at 1, and
    // a shorter one at half the space it leaves, less than 30. If it is still there after the
    // second draw, the cache was used; if it is gone, the layout was measured again.
    constexpr float kMarker = 30;
    // A moved cell keeps the layout because offsets are relative to the cell. A new colour does
    // drop it, although the size of the text is the same. The text case assigns the field directly
    // and so calls Touch itself.
    const struct {
        const char* change;
        std::function<void(CMenu2Item&, CMenu2Item::SDrawParam&)> apply;
        bool remeasured;
    } cases[] = {
        {"nothing", [](CMenu2Item&, CMenu2Item::SDrawParam&) {}, false},
        {"another draw position", [](CMenu2Item&, CMenu2Item::SDrawParam& p) { p.x += 40; p.y += 8; }, false},
        {"the text", [](CMenu2Item& item, CMenu2Item::SDrawParam&) { item.text = u"Axe"; item.Touch(); }, true},
        {"the colour", [](CMenu2Item& item, CMenu2Item::SDrawParam&) { item.SetColour(0xFF00FF00); }, true},
        {"the cell width", [](CMenu2Item&, CMenu2Item::SDrawParam& p) { p.width = 90; }, true},
        {"the cell height", [](CMenu2Item&, CMenu2Item::SDrawParam& p) { p.height = 30; }, true},
        {"the font", [other](CMenu2Item&, CMenu2Item::SDrawParam& p) { p.font = other; }, true},
        {"the font scale", [](CMenu2Item&, CMenu2Item::SDrawParam& p) { p.font->scaleX = 0.5f; }, true},
    };
    for (const auto& c : cases) {
        // The last case changes the scale of the shared font, so each round starts by setting it
        // back.
        font->scaleX = 1.0f;
        CMenu2Item item(CMenu2Item::kShrinkX | CMenu2Item::kCentre, u"A long sword of the northern kings");
        CMenu2Item::SDrawParam param = Param(font, item, 60, 24);
        Draw(param);
        ASSERT_TRUE(item.cache);
        item.cache->offset_x = kMarker;
        c.apply(item, param);
        Draw(param);
        EXPECT_EQ(item.cache->offset_x != kMarker, c.remeasured) << c.change;
        if (!c.remeasured) {
            const auto drawn = DrawnVertices(rec_.log());
            ASSERT_FALSE(drawn.empty());
            const float left = std::min_element(drawn.begin(), drawn.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
            // Three pixels of tolerance cover the gap between the text's origin and the first
            // glyph's edge.
            EXPECT_NEAR(left, param.x + kMarker, 3) << c.change << ": drawn at the cached offset";
        }
    }
    font->scaleX = 1.0f;
}

TEST_F(grid_menu_text_test, TheOutlineDrawsEightOffsetsWithTheAlphaOfTheTextColour)
{
    D3DFont* font = MakeFont(48);
    ASSERT_NE(font, nullptr);
    // The expected outline alpha: the text's alpha times a falloff, times 0.35355339, cut to a
    // whole number. 255 gives 90.2 and so 90; 0x80 gives about 128 x 0.314 x 0.354 = 14; 0x10
    // gives 0.05 and so 0, which means no outline.
    const auto outline = [](std::uint32_t a) {
        const double factor = a > 254 ? 1.0 : std::pow(a / 255.0, 1.6817928305);
        return static_cast<std::uint32_t>(a * factor * 0.35355339);
    };
    ASSERT_EQ(outline(255), 90u);
    const struct {
        D3DCOLOR colour;
        std::uint32_t layout;
        std::uint32_t outlineAlpha;
    } cases[] = {
        {0xFFFFFFFF, CMenu2Item::kTop, 90},
        {0xFFFFFFFF, CMenu2Item::kShrinkX | CMenu2Item::kCentre, 90},
        {0x80FFFFFF, CMenu2Item::kTop, outline(0x80)},
        {0x10FFFFFF, CMenu2Item::kTop, 0},
    };
    const D3DCOLOR shadow = 0x20102030;  // its own alpha plays no part
    // The outline distance is one twenty-fourth of the font height, here 2 pixels, so 0.92 and
    // 0.38 become shifts of 1.84 and 0.76.
    const float reach = 48.0f / 24.0f;
    // Eight directions 45 degrees apart, the first 22.5 degrees off an axis, so none of them is
    // purely horizontal or vertical.
    const float directions[8][2] = {{-0.92f, -0.38f}, {0.92f, -0.38f}, {-0.92f, 0.38f}, {0.92f, 0.38f},
                                    {-0.38f, -0.92f}, {0.38f, -0.92f}, {-0.38f, 0.92f}, {0.38f, 0.92f}};
    for (const auto& c : cases) {
        // Set again for each case, because a draw clears these bits.
        font->drawFlags = 0x5;
        CMenu2Item item(c.layout, u"H");
        Draw(Param(font, item, 200, 60), c.colour, shadow);
        const auto drawn = DrawnVertices(rec_.log());
        const auto text = OfColour(drawn, c.colour);
        ASSERT_FALSE(text.empty()) << std::hex << c.colour;
        // The passes take their channels from the shadow colour and their alpha from the text, so
        // 0x20 must not turn up here.
        const auto passes = OfColour(drawn, (c.outlineAlpha << 24) | 0x102030u);
        EXPECT_EQ(font->drawFlags, 0u) << "the low flag bits are cleared afterwards";
        if (c.outlineAlpha == 0) {
            EXPECT_EQ(drawn.size(), text.size()) << "no outline pass for a nearly clear text";
            continue;
        }
        ASSERT_EQ(passes.size(), 8 * text.size()) << std::hex << c.colour;
        ASSERT_EQ(drawn.size(), 9 * text.size()) << "nothing else is drawn";
        std::vector<std::pair<float, float>> seen;
        // Each pass repeats the text's vertices in the same order, so the first vertex of a pass
        // less the first of the text is the shift of that pass.
        for (std::size_t at = 0; at < passes.size(); at += text.size()) {
            seen.emplace_back(passes[at].x - text[0].x, passes[at].y - text[0].y);
        }
        // The order of the passes is left open. Eight passes that cover eight different directions
        // leave no room for a repeated one.
        for (const auto& d : directions) {
            const bool found = std::any_of(seen.begin(), seen.end(), [&](const auto& s) {
                return std::abs(s.first - d[0] * reach) < 0.01f && std::abs(s.second - d[1] * reach) < 0.01f;
            });
            EXPECT_TRUE(found) << "direction " << d[0] << "," << d[1] << " colour " << std::hex << c.colour;
        }
    }
}

}  // namespace
}  // namespace rothmel::test
