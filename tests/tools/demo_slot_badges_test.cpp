// The save screen's slot badges as the demo paints them: the newest slot's badge spells NEW in
// the caption capitals, each cell of each letter lit exactly where the letter has ink.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "json_text.h"
#include "tools/picturegen/picture_recipe.h"

namespace {

const std::filesystem::path kBadgesDemo = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo";

TEST(DemoSlotBadges, TheNewestSlotsBadgeSpellsNew)
{
    const picturegen::Picture badge = picturegen::PaintRecipe(LoadJson(kBadgesDemo / "pictures/menu/new.json"));
    // The caption's place and cell size in the badge, and its letters' colour.
    constexpr std::uint32_t kLeft = 7, kTop = 6, kCell = 3, kAdvance = 6 * kCell, kInk = 0xFFFFF0E0;
    const std::string word = "NEW";
    for (std::size_t letter = 0; letter < word.size(); ++letter) {
        const std::uint8_t* rows = picturegen::CaptionGlyphRows(word[letter]);
        ASSERT_NE(rows, nullptr);
        for (std::uint32_t r = 0; r < 7; ++r)
            for (std::uint32_t c = 0; c < 5; ++c) {
                const std::uint32_t x = kLeft + static_cast<std::uint32_t>(letter) * kAdvance + c * kCell + kCell / 2;
                const std::uint32_t y = kTop + r * kCell + kCell / 2;
                ASSERT_LT(x, badge.width);
                ASSERT_LT(y, badge.height);
                const bool lit = badge.argb[y * badge.width + x] == kInk;
                EXPECT_EQ(lit, ((rows[r] >> (4 - c)) & 1) != 0) << word[letter] << " cell " << c << "," << r;
            }
    }
}

}  // namespace
