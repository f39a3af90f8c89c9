// The demo's HUD number fonts as the panels look them up: each code a panel draws (the digits, the
// slash before a maximum, the percent sign after the DP share) resolves through the character-code
// and image tables of the demo to a cell of the painted number sheet that shows that character.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "json_text.h"
#include "tools/datatool/fld_commands.h"
#include "tools/picturegen/picture_recipe.h"
#include "ui/image_records.h"
#include "zentlib/data/data_fixture.h"

namespace {

const std::filesystem::path kHudFontsDemo = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo";

class DemoHudFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* table : {"btChCode", "btImage"})
            data_.write(table, rothmel::datatool::build_fld(LoadJson(kHudFontsDemo / "tables" / (std::string(table) + ".json"))));
        rothmel::widget::forget_image_fonts();
    }
    void TearDown() override { rothmel::widget::forget_image_fonts(); }

    rothmel::test::data_folder_t data_;
    const picturegen::Picture sheet_ =
        picturegen::PaintRecipe(LoadJson(kHudFontsDemo / "pictures/battle/hud_digits.json"));
};

// What the panels draw with each font: code n < 10 is the digit n, code 10 the extra glyph.
struct hud_font_use_t {
    std::int32_t font;
    const char* drawn;  // the characters of codes 0, 1, ...
    const char* what;
};

TEST_F(DemoHudFonts, EveryCodeAPanelDrawsShowsItsCharacter)
{
    const hud_font_use_t uses[] = {
        {2, "0123456789%", "level number; DP share with its percent sign"},
        {3, "0123456789", "the player's HP"},
        {4, "0123456789/", "the player's maximum HP after its slash; a valet's HP"},
        {5, "0123456789", "TP"},
        {6, "0123456789", "floor number"},
        {7, "0123456789/", "a valet's maximum HP after its slash"},
        {11, "0123456789", "MP"},
    };
    for (const hud_font_use_t& use : uses) {
        const auto glyphs = rothmel::widget::image_font_glyphs(use.font);
        for (std::uint32_t code = 0; code < std::strlen(use.drawn); ++code) {
            const char expected = use.drawn[code];
            SCOPED_TRACE(std::string("font ") + std::to_string(use.font) + " (" + use.what + "), code " +
                         std::to_string(code) + " '" + expected + "'");
            ASSERT_TRUE(rothmel::widget::has_glyph(*glyphs, code));
            const rothmel::charcodeinf_entry_t& entry = (*glyphs)[code];
            EXPECT_GT(entry.advance, 0.0f);
            const rothmel::imageinf_t* image = rothmel::widget::find_imageinf(entry.image_id);
            ASSERT_NE(image, nullptr) << "image " << entry.image_id;
            EXPECT_STREQ(image->file_name, "battle\\hud_digits");
            const float width = image->x1 - image->x0;
            const float height = image->y1 - image->y0;
            EXPECT_FLOAT_EQ(image->origin_y, -height) << "the glyph stands on the number's baseline";
            const float cell = width / 5.0f;
            ASSERT_GT(cell, 0.0f);
            EXPECT_FLOAT_EQ(height, 7.0f * cell);
            const std::uint8_t* rows = picturegen::CaptionGlyphRows(expected);
            ASSERT_NE(rows, nullptr);
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c) {
                    const auto x = static_cast<std::uint32_t>(image->x0 + (c + 0.5f) * cell);
                    const auto y = static_cast<std::uint32_t>(image->y0 + (r + 0.5f) * cell);
                    ASSERT_LT(x, sheet_.width);
                    ASSERT_LT(y, sheet_.height);
                    const bool lit = (sheet_.argb[y * sheet_.width + x] >> 24) != 0;
                    EXPECT_EQ(lit, ((rows[r] >> (4 - c)) & 1) != 0) << "cell " << c << "," << r;
                }
        }
    }
}

}  // namespace
