// The minimap on the recording device: texture sizes and names, the picture's colours, the mask
// filling in as the party explores, and the mask coming back from a saved blob.
#include <gtest/gtest.h>

#include "dungeon/floor.h"
#include "framework/recording_device.h"
#include "hand_made_floor.h"

namespace rothmel {
namespace {

using namespace stratum;

// Level 0 as 16-bit A4R4G4B4 words.
std::vector<std::uint16_t> Pixels(D3DTexture* texture)
{
    // The level size read here sets both the row count and how many words each row gives, so the
    // result has exactly Width * Height entries.
    D3DSURFACE_DESC desc{};
    texture->Texture2D()->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked{};
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(texture->Texture2D()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<std::uint16_t> words;
    for (std::uint32_t y = 0; y < desc.Height; ++y) {
        // Pitch counts bytes and may be wider than the picture, so rows are stepped by Pitch / 2
        // words while only Width words are copied. The result is packed: pixel (x, y) sits at y *
        // Width + x.
        const auto* row = static_cast<const std::uint16_t*>(locked.pBits) + y * static_cast<std::uint32_t>(locked.Pitch / 2);
        words.insert(words.end(), row, row + desc.Width);
    }
    texture->Texture2D()->UnlockRect(0);
    return words;
}

// Reads the middle pixel of one cell. The caller must pass the true grid width in cells, since it
// serves as the row length and is not checked against the texture.
std::uint16_t PixelOfCell(D3DTexture* texture, std::int32_t width_cells, std::int32_t x, std::int32_t z)
{
    const auto pixels = Pixels(texture);
    // A cell covers 8 x 8 pixels and + 4 lands in its middle. Cell (2, 2) on a 12-cell grid is row
    // 20 of 96-pixel rows, column 20: index 20 * 96 + 20 = 1940.
    return pixels[static_cast<std::size_t>((z * 8 + 4) * width_cells * 8 + x * 8 + 4)];
}

class Minimap : public ::testing::Test {
protected:
    // As a fixture member the device exists before a test body builds its floor, and outlives the
    // floor, which is a local of that body.
    test::recording_device_t device;
};

TEST_F(Minimap, AnOpenFieldOfTwentyOneByFifteenGivesTwoHundredByOneSixtyPixels)
{
    // The field gains a margin and becomes 25 x 20 cells; at 8 pixels a cell that is 200 x 160.
    floor_t floor(seed_words_t{}, nullptr, nullptr, [](ROGUE::CRogueMap& m) { m.BuildOpenField(21, 15); });
    const ROGUE::CRogueMap& map = floor.map();
    ASSERT_NE(map.picture, nullptr);
    ASSERT_NE(map.mask, nullptr);
    for (D3DTexture* t : {map.picture, map.mask}) {
        D3DSURFACE_DESC desc{};
        t->Texture2D()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 200u);
        EXPECT_EQ(desc.Height, 160u);
        EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
    }
    EXPECT_EQ(std::u16string(map.picture->DisplayName()), u"RadarMap");
    EXPECT_EQ(std::u16string(map.mask->DisplayName()), u"OpenMap");
    // Each 8-bit channel keeps its top four bits: ff, 40, 40, ff become f, 4, 4, f.
    EXPECT_EQ(PixelOfCell(map.picture, 25, 10, 10), 0xf44f);  // floor fill 0xff4040ff
    EXPECT_EQ(PixelOfCell(map.picture, 25, 0, 0), 0x0000);   // wall away from the floor
}

TEST_F(Minimap, EnteringARoomShowsItAndWallsBesideSeenCellsTurnWhite)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    D3DTexture* mask = floor.map().mask;
    EXPECT_EQ(PixelOfCell(mask, 12, 2, 2), 0x0000);
    floor.enter_room(0);
    // The colour channels of 01 round down to 0, so only the alpha nibble tells a shown cell
    // (0xf000) from an unseen one (0x0000).
    EXPECT_EQ(PixelOfCell(mask, 12, 2, 2), 0xf000);   // shown 0xff010101
    EXPECT_EQ(PixelOfCell(mask, 12, 0, 2), 0xffff);   // a wall next to a shown cell
    EXPECT_EQ(PixelOfCell(mask, 12, 9, 2), 0x0000);
    floor.mark_seen({9, 2}, 0);
    EXPECT_EQ(PixelOfCell(mask, 12, 9, 2), 0xffff);
}

TEST_F(Minimap, ARevealedRoomSurvivesTheBlob)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    floor.enter_room(1);
    floor.mark_seen({5, 2}, 0);
    // The pixels are copied out before the second floor exists, from the same state the blob is
    // written from.
    const auto saved = Pixels(floor.map().mask);
    const std::vector<std::uint8_t> blob = floor.minimap_blob();

    // The same fill with no room entered, so an equal mask can only have come from the blob.
    floor_t other(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    ASSERT_TRUE(other.restore_map(blob));
    EXPECT_EQ(Pixels(other.map().mask), saved);
}

TEST_F(Minimap, ADeviceResetRemakesTheTexturesFromTheMarks)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    floor.enter_room(0);
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    // The texture pointers are fetched from the map again after the reset, as the reset may have
    // replaced the objects.
    ASSERT_NE(floor.map().mask, nullptr);
    EXPECT_EQ(PixelOfCell(floor.map().mask, 12, 2, 2), 0xf000);
    EXPECT_EQ(PixelOfCell(floor.map().picture, 12, 2, 2), 0xf44f);
}

TEST_F(Minimap, TwoTexturesWithoutBackupsComeBackPixelForPixelAfterAReset)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    // Counted before the reset, so that only the textures made while building the floor are in the
    // total.
    EXPECT_EQ(device.calls({"CreateTexture"}).size(), 2u) << "picture and mask, no system-memory copies";
    // Entering a room and marking a lone cell put dark, white and unseen pixels into the mask, so
    // the comparison covers all three values.
    floor.enter_room(0);
    floor.mark_seen({9, 2}, 0);
    const auto picture = Pixels(floor.map().picture);
    const auto mask = Pixels(floor.map().mask);
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    EXPECT_EQ(Pixels(floor.map().picture), picture);
    EXPECT_EQ(Pixels(floor.map().mask), mask);
}

TEST_F(Minimap, AResetClearsTheMaskAndAnotherGridSizeRemakesTheTextures)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    floor.mark_all_cells();
    // Cell (5, 2) lies in the passage between the rooms, which shows that marking everything
    // reaches beyond room cells.
    EXPECT_EQ(PixelOfCell(floor.map().mask, 12, 5, 2), 0xf000);
    floor.reset_minimap();
    EXPECT_EQ(PixelOfCell(floor.map().mask, 12, 5, 2), 0x0000);

    // A separate map supplies a blob of another size: 3 + 4 margin cells make 7 across, against
    // the 12 of the current floor. The mask must shrink from 96 to 56 pixels.
    ROGUE::CRogueMap open;
    open.BuildOpenField(3, 3);
    std::vector<std::uint8_t> blob;
    open.WriteBlob(blob);
    ASSERT_TRUE(floor.restore_map(blob));
    D3DSURFACE_DESC desc{};
    floor.map().mask->Texture2D()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 7u * 8u);
}

TEST_F(Minimap, EachCellSpansTheRequestedPixelsInTheCornerAndCentred)
{
    struct minimap_span_case_t {
        bool centre;
        float size;
        float width, height;
    };
    ROGUE::CRogueMap map;
    map.BuildOpenField(21, 15);  // 25 x 20 cells
    ASSERT_TRUE(map.InitMinimap(8, true));
    for (const minimap_span_case_t& c : {minimap_span_case_t{false, 5.0f, 125.0f, 100.0f},
                                         minimap_span_case_t{true, 8.0f, 200.0f, 160.0f}}) {
        map.DrawMinimap(c.centre, c.size);
        EXPECT_FLOAT_EQ(map.draw_width, c.width);
        EXPECT_FLOAT_EQ(map.draw_height, c.height);
        // The scale undoes the texture's own cell size: a cell 8 texels wide drawn at 5 pixels
        // needs 0.625, and 25 x 20 such cells cover 125 x 100.
        EXPECT_FLOAT_EQ(static_cast<float>(map.cell_size) * map.draw_scale, c.size);
    }
}

}  // namespace
}  // namespace rothmel
