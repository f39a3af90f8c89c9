// picturegen's font text layer: an installed font's line centred on its point, outlined on
// request, malformed layers refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>

#include "json_text.h"
#include "tools/picturegen/picture_recipe.h"

namespace {

// Left and top start at the largest value and right and bottom at 0, so the first matching pixel
// sets all four. The edges are inclusive. With no match the box is meaningless, and pixels stays 0
// to tell so.
struct font_text_ink_t {
    std::uint32_t left = ~0u, right = 0, top = ~0u, bottom = 0;
    std::uint32_t pixels = 0;
};

// The box of the pixels of exactly this colour.
font_text_ink_t FontTextInk(const picturegen::Picture& picture, std::uint32_t colour)
{
    font_text_ink_t ink;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            // The match is exact, so pixels blended with what lies beneath, as on a smoothed edge,
            // do not widen the box.
            if (picture.argb[y * picture.width + x] != colour) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

TEST(FontTextRecipe, TheTextIsCentredOnItsPointAtAboutItsHeight)
{
    const auto picture = picturegen::PaintRecipe(Json(
        R"({"width": 64, "height": 48, "layers": [{"font_text": [20, 30, 24], "text": "8", "colour": "#FFFF0000"}]})"));
    const font_text_ink_t ink = FontTextInk(picture, 0xFFFF0000u);
    ASSERT_GT(ink.pixels, 20u);
    // Dividing by 2.0 keeps the half pixel: edges at 14 and 25 give a centre of 19.5, which is
    // within the tolerance.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 20.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 2.0);
    // The layer asks for a height of 24, but the digit itself is expected to span less: 13 to 21
    // between its first and last row.
    EXPECT_NEAR(static_cast<double>(ink.bottom - ink.top), 17.0, 4.0);
    // Nothing far from the glyph.
    EXPECT_EQ(picture.argb[0], 0u);
    // With a width of 64, index 63 is the top right corner.
    EXPECT_EQ(picture.argb[63], 0u);
}

TEST(FontTextRecipe, AnOutlineSurroundsTheInk)
{
    const auto picture = picturegen::PaintRecipe(Json(R"({"width": 64, "height": 48, "layers": [{"font_text": [32, 24, 30],
        "text": "I", "colour": "#FFFFFFFF", "weight": 700, "outline": ["#FF000000", 3]}]})"));
    const font_text_ink_t ink = FontTextInk(picture, 0xFFFFFFFFu);
    const font_text_ink_t outline = FontTextInk(picture, 0xFF000000u);
    ASSERT_GT(ink.pixels, 0u);
    // No separate check for outline pixels is needed: if none were painted, left would still be at
    // its starting maximum and this comparison would fail.
    EXPECT_LT(outline.left, ink.left);
    EXPECT_GT(outline.right, ink.right);
    EXPECT_LT(outline.top, ink.top);
}

TEST(FontTextRecipe, MalformedLayersAreRefusedWithAReason)
{
    // Each layer breaks one rule: a point without a height, a height of 0, a height of 9999, no
    // text, a colour that is not in # form, and an outline width of 99.
    for (const char* layer : {R"({"font_text": [1, 2], "text": "A", "colour": "#FFFFFFFF"})",
                              R"({"font_text": [1, 2, 0], "text": "A", "colour": "#FFFFFFFF"})",
                              R"({"font_text": [1, 2, 9999], "text": "A", "colour": "#FFFFFFFF"})",
                              R"({"font_text": [1, 2, 12], "colour": "#FFFFFFFF"})",
                              R"({"font_text": [1, 2, 12], "text": "A", "colour": "red"})",
                              R"({"font_text": [1, 2, 12], "text": "A", "colour": "#FFFFFFFF", "outline": ["#FF000000", 99]})"}) {
        SCOPED_TRACE(layer);
        // The recipe around the layer is valid, so only the layer can cause the refusal.
        const std::string recipe = std::string(R"({"width": 8, "height": 8, "layers": [)") + layer + "]}";
        EXPECT_THROW(picturegen::PaintRecipe(Json(recipe.c_str())), picturegen::RecipeError);
    }
}

}  // namespace
