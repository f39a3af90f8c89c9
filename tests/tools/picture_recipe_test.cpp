// picturegen's recipes: layers paint in order, gradients reach both ends, soft ellipses fade,
// malformed recipes are refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/picturegen/picture_recipe.h"
#include "json_text.h"

namespace {

TEST(PictureRecipe, GradientRunsFromEdgeToEdge)
{
    const auto picture = picturegen::PaintRecipe(
        Json(R"({"width": 4, "height": 3, "layers": [{"gradient": ["#FF000000", "#FFFFFFFF"], "direction": "down"}]})"));
    EXPECT_EQ(picture.argb[0], 0xFF000000u);
    EXPECT_EQ(picture.argb[4], 0xFF808080u);
    EXPECT_EQ(picture.argb[11], 0xFFFFFFFFu);
}

TEST(PictureRecipe, LayersBlendOverWhatIsThere)
{
    const auto picture = picturegen::PaintRecipe(Json(
        R"({"width": 9, "height": 9, "layers": [{"fill": "#FF0000FF"}, {"rect": [0, 0, 2, 2], "colour": "#80FF0000"},
            {"ellipse": [4.5, 4.5, 4, 4], "colour": "#FF00FF00", "soft": true}]})"));
    EXPECT_EQ(picture.argb[0], 0xFF80007Fu);
    // The soft ellipse is whole at its centre and fades towards its edge.
    EXPECT_EQ(picture.argb[4 * 9 + 4], 0xFF00FF00u);
    EXPECT_GT(picture.argb[4 * 9 + 1] & 0xFFu, 0x40u);
    EXPECT_EQ(picture.argb[9 * 9 - 1], 0xFF0000FFu);
}

TEST(PictureRecipe, StonesDarkenSeamsAndTileTheSameWayEachTime)
{
    const char* recipe = R"({"width": 32, "height": 32, "layers": [{"fill": "#FFFFFFFF"},
        {"stone": 3, "colour": "#FF000000", "cells": 4}]})";
    const auto picture = picturegen::PaintRecipe(Json(recipe));
    EXPECT_EQ(picturegen::PaintRecipe(Json(recipe)).argb, picture.argb);
    const auto darkest = *std::min_element(picture.argb.begin(), picture.argb.end());
    const auto lightest = *std::max_element(picture.argb.begin(), picture.argb.end());
    EXPECT_LT(darkest & 0xFFu, 0x40u);
    EXPECT_EQ(lightest, 0xFFFFFFFFu);
}

TEST(PictureRecipe, NormalMapsPointUpAwayFromBumpsAndCubesPaintSixFaces)
{
    const auto flat = picturegen::PaintRecipe(
        Json(R"({"width": 8, "height": 8, "layers": [{"normal_map": {"seed": 1, "bumps": 1}}]})"));
    EXPECT_EQ(flat.argb.size(), 64u);
    for (std::uint32_t pixel : flat.argb) {
        EXPECT_GE(pixel & 0xFFu, 0xB0u); // z stays the largest part of every normal
    }
    const auto cube = picturegen::PaintRecipe(Json(R"({"width": 12, "height": 2, "layers": [{"cube":
        ["#FFFF0000", "#FF00FF00", "#FF0000FF", "#FFFFFF00", "#FF00FFFF", "#FFFF00FF"]}]})"));
    EXPECT_EQ(cube.argb[0] & 0x0000FFFFu, 0u);         // +x face: red only
    EXPECT_EQ(cube.argb[2 * 5] & 0x0000FF00u, 0u);      // -z face: red and blue
    EXPECT_NE(cube.argb[2 * 2] & 0xFFu, 0u);            // +y face: blue
}

TEST(PictureRecipe, EffectShapesAreBrightWhereTheyAreAndFadeOut)
{
    // Each shape on a 32 x 32 canvas: the alpha at a point on the shape and at a point off it.
    const struct {
        const char* layer;
        int onX, onY, offX, offY;
    } rows[] = {
        {R"({"glow": [16, 16, 16], "colour": "#FFFFFFFF"})", 16, 16, 0, 0},
        {R"({"ring": [16, 16, 12, 2], "colour": "#FFFFFFFF"})", 28, 16, 16, 16},
        {R"({"cross": [16, 16, 16, 2], "rays": 2, "colour": "#FFFFFFFF"})", 16, 12, 4, 4},
        {R"({"streak": [16, 16, 16, 3], "colour": "#FFFFFFFF"})", 16, 16, 16, 2},
        {R"({"bolt": [1, 2], "colour": "#FFFFFFFF"})", 16, 0, 0, 16},
        {R"({"smoke": [3, 8], "colour": "#FFFFFFFF"})", 16, 16, 0, 0},
    };
    for (const auto& row : rows) {
        const auto picture = picturegen::PaintRecipe(Json(std::string(R"({"width": 32, "height": 32, "layers": [)") +
                                                          row.layer + "]}"));
        EXPECT_GT(picture.argb[row.onY * 32 + row.onX] >> 24, 0x40u) << row.layer;
        EXPECT_EQ(picture.argb[row.offY * 32 + row.offX] >> 24, 0u) << row.layer;
    }
}

TEST(PictureRecipe, SheetsPaintEveryCellAndNumberThem)
{
    const auto picture = picturegen::PaintRecipe(Json(R"({"width": 32, "height": 32, "layers": [{"sheet": [2, 2],
        "numbered": true, "cell": [{"rect": [4, 8, 8, 8], "colour": "#FFFF0000"}]}]})"));
    for (const int cell : {0, 1, 2, 3}) {
        const int left = (cell % 2) * 16, top = (cell / 2) * 16;
        EXPECT_EQ(picture.argb[(top + 10) * 32 + left + 6], 0xFFFF0000u) << cell;
    }
    // "0" has its top-left cell set, "1" not: the numbers differ from cell to cell.
    EXPECT_EQ(picture.argb[1 * 32 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(picture.argb[1 * 32 + 16 + 1], 0u);
}

class BadRecipes : public ::testing::TestWithParam<const char*> {};

TEST_P(BadRecipes, AreRefused)
{
    EXPECT_THROW(picturegen::PaintRecipe(Json(GetParam())), picturegen::RecipeError) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(PictureRecipe, BadRecipes,
                         ::testing::Values(R"([])", R"({"width": 0, "height": 4, "layers": []})",
                                           R"({"width": 5000, "height": 4, "layers": []})",
                                           R"({"width": 2, "height": 2, "layers": [{"fill": "red"}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"blur": 1}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"ellipse": [1, 1, 0, 1], "colour": "#FF000000"}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"rect": [1, 1], "colour": "#FF000000"}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"stone": 1, "colour": "#FF000000", "cells": 0}]})",
                                           R"({"width": 8, "height": 8, "layers": [{"sheet": [0, 2], "cell": []}]})",
                                           R"({"width": 8, "height": 8, "layers": [{"sheet": [2, 2]}]})",
                                           R"({"width": 8, "height": 8, "layers": [{"ring": [1, 1, 1], "colour": "#FF000000"}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"cross": [1, 1, 1, 1], "rays": 1e12, "colour": "#FF000000"}]})",
                                           R"({"width": 2, "height": 2, "layers": [{"smoke": [1, 1e12], "colour": "#FF000000"}]})",
                                           R"({"width": 4, "height": 2, "layers": [{"cube": ["#FF000000", "#FF000000", "#FF000000", "#FF000000", "#FF000000", "#FF000000"]}]})"));

} // namespace

namespace {

TEST(PictureRecipe, CaptionsWriteCapitalsInThePixelFont)
{
    const auto picture = picturegen::PaintRecipe(
        Json(R"({"width": 12, "height": 7, "layers": [{"caption": [0, 0, 1], "text": "IT", "colour": "#FFFFFFFF"}]})"));
    // "I": a bar across the top from column 1 to 3, its stem in column 2; "T" starts at column 6.
    EXPECT_EQ(picture.argb[0], 0u);
    EXPECT_EQ(picture.argb[1], 0xFFFFFFFFu);
    EXPECT_EQ(picture.argb[3 * 12 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(picture.argb[3 * 12 + 1], 0u);
    EXPECT_EQ(picture.argb[6], 0xFFFFFFFFu);
    EXPECT_THROW(picturegen::PaintRecipe(Json(
                     R"({"width": 8, "height": 8, "layers": [{"caption": [0, 0, 1], "text": "lower", "colour": "#FFFFFFFF"}]})")),
                 picturegen::RecipeError);
    EXPECT_THROW(picturegen::PaintRecipe(Json(
                     R"({"width": 8, "height": 8, "layers": [{"caption": [0, 0, 0], "text": "A", "colour": "#FFFFFFFF"}]})")),
                 picturegen::RecipeError);
}

TEST(PictureRecipe, CaptionsWriteDigitsAndNumberSigns)
{
    // "1/%" at two pixels a cell, each character 12 pixels on.
    const auto picture = picturegen::PaintRecipe(
        Json(R"({"width": 36, "height": 14, "layers": [{"caption": [0, 0, 2], "text": "1/%", "colour": "#FFFFFFFF"}]})"));
    const auto lit = [&](int character, int column, int row) {
        return picture.argb[static_cast<std::size_t>(row * 2) * 36 + static_cast<std::size_t>(character * 12 + column * 2)] != 0;
    };
    // "1": its stem in the middle column, its foot across the bottom.
    EXPECT_TRUE(lit(0, 2, 3));
    EXPECT_TRUE(lit(0, 1, 6) && lit(0, 3, 6));
    EXPECT_FALSE(lit(0, 0, 3));
    // "/": rising from the bottom left to the top right, nothing across its middle row.
    EXPECT_TRUE(lit(1, 4, 0) && lit(1, 0, 6));
    EXPECT_FALSE(lit(1, 0, 0) || lit(1, 4, 6));
    EXPECT_FALSE(lit(1, 0, 3) || lit(1, 4, 3));
    // "%": a dot at the top left and at the bottom right.
    EXPECT_TRUE(lit(2, 0, 0) && lit(2, 4, 6));
    EXPECT_FALSE(lit(2, 4, 0) || lit(2, 0, 6));
    EXPECT_EQ(picturegen::CaptionGlyphRows('='), nullptr);
}

}  // namespace
