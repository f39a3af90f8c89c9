// picturegen's recipes: layers paint in order, gradients reach both ends, soft ellipses fade,
// malformed recipes are refused with a reason.
#include <gtest/gtest.h>

#include "tools/picturegen/picture_recipe.h"

namespace {

picojson::value Json(const std::string& text)
{
    picojson::value value;
    EXPECT_EQ(ParseJsonText("recipe", text, value), "");
    return value;
}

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
                                           R"({"width": 2, "height": 2, "layers": [{"rect": [1, 1], "colour": "#FF000000"}]})"));

} // namespace
