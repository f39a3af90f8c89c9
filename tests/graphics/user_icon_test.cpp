/*
 * Checks the icon sheets that text can draw from: pictures divided into square cells that are
 * addressed by a running index. A sheet is loaded with either a cell size or a number of cells per
 * side, and its columns then turn an index into a source rectangle. One global set is drawn
 * through the font hook, while other sheets are kept per size and shared until ReleaseAllFonts.
 * Because these sets outlive a single test, the fixtures release what they filled before the base
 * teardown runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/file_names.h"
#include "platform/fs.h"

#include "graphics/graphics_test_support.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/user_icon.h"

namespace rothmel::test {
namespace {

// Uses a sheet of one solid colour, since these tests look at rectangles, coordinates and sampler
// states and not at pixels.
class user_icon_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        path_ = WriteScratchFile("icons.png", PngBytes(std::vector<std::uint32_t>(256 * 128, 0xFF8080FFu), 256, 128));
    }
    void TearDown() override
    {
        // Done first, so that the global set's texture goes before the base teardown and does not
        // carry over into the next test.
        _ReleaseUserIcon();
        application_test::TearDown();
    }

    // Points into the log's own storage, so the result must be read before the log is cleared or
    // another draw is recorded. It is null when nothing has been drawn.
    const screen_vertex_t* LastQuad()
    {
        if (log().draws.empty()) {
            return nullptr;
        }
        return reinterpret_cast<const screen_vertex_t*>(log().draws.back().vertices.data());
    }

    std::u16string path_;
};

TEST_F(user_icon_test, A256By128SheetOf32PixelCellsHasEightColumnsAndFourRows)
{
    D3DFont_UserIcon set;
    set.Load(path_.c_str(), 32);
    ASSERT_NE(set.texture, nullptr);
    EXPECT_EQ(set.columns, 8);
    EXPECT_EQ(set.rows, 4);
    D3DRECTF source{};
    // Index 9 with eight columns is row 9 / 8 = 1 and column 9 % 8 = 1, so the cell starts at 1 *
    // 32 in both directions.
    ASSERT_TRUE(set.CellRect(9, source));
    EXPECT_EQ(source.left, 32.0f);
    EXPECT_EQ(source.top, 32.0f);
    EXPECT_EQ(source.right, 64.0f);
    EXPECT_EQ(source.bottom, 64.0f);
    D3DFont_UserIcon missing;
    missing.Load(u"no-such-icons.png", 32);
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(missing.columns, 1);
}

TEST_F(user_icon_test, ASheetNamedByCellsPerSideTakesItsCellSizeFromTheWidth)
{
    D3DFont_UserIcon set;
    // 256 pixels across eight cells give a cell size of 32.
    set.LoadCellsPerSide(path_.c_str(), 8);
    ASSERT_NE(set.texture, nullptr);
    EXPECT_EQ(set.cellSize, 32);
    EXPECT_EQ(set.columns, 8);
    D3DRECTF source{};
    ASSERT_TRUE(set.CellRect(9, source));
    EXPECT_EQ(source.left, 32.0f);
    EXPECT_EQ(source.top, 32.0f);
    D3DFont_UserIcon missing;
    missing.LoadCellsPerSide(u"no-such-icons.png", 20);
    EXPECT_EQ(missing.texture, nullptr);
    // Without a picture there is no width to divide, and the cell size reads 1, not 0.
    EXPECT_EQ(missing.cellSize, 1);
}

TEST_F(user_icon_test, TheGlobalSetDrawsCellsThroughTheFontHook)
{
    ASSERT_TRUE(LoadUserIcon(path_.c_str(), 8, 4, 32));
    const font_icon_hook_t& hook = FontIconHook();
    // The hook's members can be empty, so this one is checked before it is called.
    ASSERT_TRUE(hook.has_texture);
    EXPECT_TRUE(hook.has_texture(nullptr));
    log().Clear();
    ASSERT_EQ(hook.draw_cell(nullptr, 9, {0, 0, 32, 32}, 0xFFFFFFFFu), S_OK);
    const screen_vertex_t* quad = LastQuad();
    ASSERT_NE(quad, nullptr);
    // The smallest values over all four corners give the cell's top left whatever order the
    // corners come in. Starting at 1 is enough, as coordinates within the sheet do not exceed it.
    float minU = 1, minV = 1;
    for (int i = 0; i < 4; ++i) {
        minU = std::min(minU, quad[i].u);
        minV = std::min(minV, quad[i].v);
    }
    EXPECT_NEAR(minU, 32.0f / 256.0f, 1e-3f);
    EXPECT_NEAR(minV, 32.0f / 128.0f, 1e-3f);
    EXPECT_EQ(log().draws.back().sampler[0][D3DSAMP_MINFILTER], static_cast<std::uint32_t>(D3DTEXF_POINT));
    // A 32 pixel cell drawn 48 wide is stretched by 1.5 and needs smoothing, while the 1:1 draw
    // above stays sharp with point sampling.
    hook.draw_cell(nullptr, 0, {0, 0, 48, 48}, 0xFFFFFFFFu);
    EXPECT_EQ(log().draws.back().sampler[0][D3DSAMP_MAGFILTER], static_cast<std::uint32_t>(D3DTEXF_LINEAR));

    _ReleaseUserIcon();
    EXPECT_FALSE(hook.has_texture(nullptr));
    const std::size_t draws = log().draws.size();
    // The hook stays callable after the release; the call simply adds no draw.
    hook.draw_cell(nullptr, 9, {0, 0, 32, 32}, 0xFFFFFFFFu);
    EXPECT_EQ(log().draws.size(), draws);
}

TEST_F(user_icon_test, BadCellSizesAndColumnlessSetsDrawNothing)
{
    EXPECT_FALSE(LoadUserIcon(path_.c_str(), 8, 4, 0));
    EXPECT_EQ(GlobalUserIcon().texture, nullptr);
    EXPECT_FALSE(LoadUserIcon(path_.c_str(), 8, 4, -32));
    ASSERT_TRUE(LoadUserIcon(path_.c_str(), 0, 4, 32)); // loaded, but no column to address
    log().Clear();
    // Having no columns is not an error to the caller: S_OK comes back, and index 3 is never
    // divided by zero columns into a cell.
    EXPECT_EQ(DrawUserIconCell(nullptr, {0, 0, 32, 32}, 3, 0xFFFFFFFFu), S_OK);
    EXPECT_TRUE(log().draws.empty());
    EXPECT_FALSE(LoadUserIcon(u"no-such-icons.png", 8, 4, 32));
    // The failed load also drops the set loaded before it, so old icons do not linger.
    EXPECT_EQ(GlobalUserIcon().texture, nullptr);
}

TEST_F(user_icon_test, TheRegistryKeepsOneSetPerCellSizeUntilTheFontsGo)
{
    const auto first = UserIconSetFor(24);
    EXPECT_EQ(UserIconSetFor(24), first);
    EXPECT_EQ(first->cellSize, 24);
    EXPECT_EQ(first->columns, 16);
    ReleaseAllFonts();
    EXPECT_NE(UserIconSetFor(24), first);
}

// The fonts' default sheets come from bmp\defaulticons of a private program folder.
class default_icon_sheet_test : public application_test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/rothmel-default-icons-XXXXXX";
        root_ = mkdtemp(pattern);
        // The program folder and the name tables are in place before the base setup starts the
        // application.
        platform::SetProgramFolder(platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        application_test::SetUp();
    }
    void TearDown() override
    {
        ReleaseAllFonts();
        application_test::TearDown();
        platform::SetProgramFolder(u"");
        // Receives any error from the removal, so a failed clean-up does not throw out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Called by the tests and not by SetUp, so that a test can also run without the picture.
    void WritePicture()
    {
        std::filesystem::create_directories(root_ / "bmp");
        const std::vector<std::uint8_t> bytes = PngBytes(std::vector<std::uint32_t>(256 * 256, 0xFF40C040u), 256, 256);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(root_ / "bmp" / "defaulticons.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A font of the given description height, without glyph textures.
    std::unique_ptr<D3DFont> Font(std::int32_t height)
    {
        auto font = std::make_unique<D3DFont>();
        font->shared = std::make_shared<D3DFont::SSharedObject>();
        font->shared->description.logfont.lfHeight = height;
        return font;
    }

    std::filesystem::path root_;
};

TEST_F(default_icon_sheet_test, OneSheetOfSixteenCellsPerSidePerFontSize)
{
    WritePicture();
    const auto twenty = Font(20);
    const std::shared_ptr<D3DFont_UserIcon> sheet = default_icon_sheet(twenty.get());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->texture, nullptr);
    EXPECT_EQ(sheet->columns, 16);
    EXPECT_EQ(sheet->rows, 16);
    // Comes from the picture, 256 / 16 = 16, and not from the font's height of 20.
    EXPECT_EQ(sheet->cellSize, 16);
    // This font is gone by the end of the statement, so the match has to rest on its size and not
    // on its address.
    EXPECT_EQ(default_icon_sheet(Font(20).get()), sheet) << "filled once, then taken from the cache";
    EXPECT_EQ(default_icon_sheet(Font(-20).get()), sheet) << "a negative height names the same size";
    const std::shared_ptr<D3DFont_UserIcon> other = default_icon_sheet(Font(24).get());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, sheet);
}

TEST_F(default_icon_sheet_test, AMissingFontOrOneWithoutSizeHasNone)
{
    WritePicture();
    EXPECT_EQ(default_icon_sheet(nullptr), nullptr);
    // Has no shared object to read a height from, while Font(0) below has one whose height is 0.
    D3DFont bare;
    EXPECT_EQ(default_icon_sheet(&bare), nullptr);
    EXPECT_EQ(default_icon_sheet(Font(0).get()), nullptr);
}

TEST_F(default_icon_sheet_test, AMissingPictureGivesASheetThatDrawsNothingAndTheFontsReleaseEmptiesTheCache)
{
    const std::shared_ptr<D3DFont_UserIcon> missing = default_icon_sheet(Font(20).get());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture, nullptr);
    // Drops the sheet that was cached without a picture; otherwise the same size would get it
    // again even after the file appears.
    ReleaseAllFonts();
    WritePicture();
    const std::shared_ptr<D3DFont_UserIcon> loaded = default_icon_sheet(Font(20).get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->texture, nullptr);
}

} // namespace
} // namespace rothmel::test
