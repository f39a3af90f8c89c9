/*
 * Checks rules that can be tested with plain inputs: screen size, letterbox, log time, screenshot
 * names and paths, the cursor table and the main menu's texts. Most tests walk a table of inputs
 * and expected results. The cursor tests build their bytes with CursorFile, damage single fields
 * with PutInt, and pass them through ParseCursorRecords before looking at hot spots, frames or
 * cells. ComputeLetterbox is an exception to plain results, as it leaves its rectangle in the
 * global letterboxRect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/cursor.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/startup.h"

namespace {

using modes_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST(ScreenSize, DefaultSizeComesFromTheDesktopsModes)
{
    struct row_t {
        std::int32_t width, height;
        modes_t modes;
        std::pair<std::int32_t, std::int32_t> expected;
    };
    // The desktop's own size is passed over: 3840x2160 yields 2560x1440, or 3200x1800 when that is
    // the other mode. On a 16:10 desktop the 16:9 mode wins over 2560x1600. 1920x1080 is only 1.5
    // times 1280x720, a whole scale of 1, so the last row falls back to 1280x720.
    const row_t rows[] = {
        {1920, 1080, {{2560, 1440}, {1920, 1080}}, {1280, 720}},
        {2550, 1440, {{2000, 1125}}, {1280, 720}},
        {3840, 2160, {{3840, 2160}, {2560, 1440}, {1920, 1080}}, {2560, 1440}},
        {3840, 2160, {{3200, 1800}, {3840, 2160}}, {3200, 1800}},
        {3840, 2400, {{2560, 1600}, {2560, 1440}}, {2560, 1440}},
        {2560, 1440, {{1920, 1080}, {1600, 900}}, {1280, 720}},
    };
    for (const auto& row : rows) EXPECT_EQ(ChooseScreenSize(row.width, row.height, row.modes), row.expected);
}

TEST(ScreenSize, CandidateFillIsOneForSixteenByNine)
{
    auto c = MakeScreenModeCandidate(2560, 1440);
    EXPECT_DOUBLE_EQ(c.scale, 2.0);
    EXPECT_EQ(c.wholeScale, 2);
    EXPECT_DOUBLE_EQ(c.fill, 1.0);
    // 3200 / 1280 is 2.5, and the whole scale drops the fraction.
    EXPECT_EQ(MakeScreenModeCandidate(3200, 1800).wholeScale, 2);
}

TEST(ScreenSize, WindowCoordinatesClampWithTheLowerBoundWinning)
{
    EXPECT_EQ(ClampWindowCoordinate(5000, 0, 1920 - 1280), 640);
    EXPECT_EQ(ClampWindowCoordinate(-300, 0, 640), 0);
    // A window larger than the area makes the upper bound negative. The lower bound wins, so the
    // left or top edge stays at 0.
    EXPECT_EQ(ClampWindowCoordinate(10, 0, -200), 0);
}

TEST(Letterbox, CentresTheLogicalScreen)
{
    struct row_t {
        std::int32_t w, h;
        RECT rect;
        std::int32_t font;
    };
    // 1920x1200 scales by 1.5, so the picture is 1080 high and the spare 120 lines split into 60
    // above and below. The font is 25 times the scale, rounded down: 37.5 gives 37, and 15.625
    // gives 15.
    for (row_t row : {row_t{1280, 720, {0, 0, 1280, 720}, 25}, row_t{1920, 1200, {0, 60, 1920, 1140}, 37},
                      row_t{800, 600, {0, 75, 800, 525}, 15}}) {
        ComputeLetterbox(row.w, row.h);
        EXPECT_EQ(letterboxRect.left, row.rect.left);
        EXPECT_EQ(letterboxRect.top, row.rect.top);
        EXPECT_EQ(letterboxRect.right, row.rect.right);
        EXPECT_EQ(letterboxRect.bottom, row.rect.bottom);
        EXPECT_EQ(MessageFontHeightFor(row.w, row.h), row.font);
    }
}

TEST(LogHeader, TimeLineWritesTheOffsetAsHoursAndMinutes)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0 in std::tm, so 2 is March.
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(FormatLogTimeLine(t, true, 330), "Time:            2024-03-09T07:05:03+05:30");
    // The sign is written once and the minutes are split by size: -210 is -(3 * 60 + 30), so
    // -03:30 and not -04:30.
    EXPECT_EQ(FormatLogTimeLine(t, true, -210), "Time:            2024-03-09T07:05:03-03:30");
    EXPECT_EQ(FormatLogTimeLine(t, true, 0), "Time:            2024-03-09T07:05:03+00:00");
    EXPECT_EQ(FormatLogTimeLine(t, false, 0), "Time:            2024-03-09T07:05:03Z");
}

TEST(Screenshot, NamesAndExtensionsFollowTheCaptureFormat)
{
    // The year keeps two digits, and the counter is added in brackets only when it is not 0.
    EXPECT_EQ(ScreenshotName(2025, 1, 2, 3, 4, 5, 0, u".png"), u"\\250102_030405.png");
    EXPECT_EQ(ScreenshotName(2025, 12, 31, 23, 59, 58, 1, u".jpg"), u"\\251231_235958(1).jpg");
    // A format outside 0 to 6, like 5 within it, yields a lone dot instead of an extension.
    const std::pair<std::int32_t, std::u16string> formats[] = {{0, u".bmp"}, {1, u".jpg"}, {2, u".tga"}, {3, u".png"},
                                                               {4, u".dds"}, {5, u"."},    {6, u".dib"}, {-1, u"."}};
    for (const auto& [format, extension] : formats) EXPECT_EQ(CaptureExtension(format), extension);
    EXPECT_EQ(OverlayFontHeight(1280), 13);
    EXPECT_EQ(OverlayFontHeight(5120), 26);
}

TEST(Screenshot, PathsFromScriptsStayInsideTheWritableFolder)
{
    // Refused are a step to the parent, a path from the root, a drive letter, a path that enters a
    // folder and then climbs out above it, and an empty path.
    for (const char16_t* path : {u"..\\escape.png", u"/tmp/x.png", u"C:\\x.png", u"ss\\..\\..\\x.png", u""})
        EXPECT_FALSE(SaveScriptScreenshot(path)) << std::string(path, path + std::char_traits<char16_t>::length(path));
}

void PutInt(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    // Writes the low byte first. Going through unsigned keeps the shift well defined for
    // negatives: -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// Builds records with the name at byte 64, the cell size at 96, and then two tables of 8-byte
// pairs, one pair per mode: hot spots from 104 and frame count with frame time from 232. 16 modes
// fill 128 bytes each, which ends the record at 360. Mode 1 gets 4 frames of 100 ms, mode 2 gets 3
// frames of time 0, and the rest stay zero.
std::vector<std::uint8_t> CursorFile(std::size_t records, std::size_t extra, const std::u16string& name)
{
    std::vector<std::uint8_t> b(records * cursorRecordBytes + extra, 0);
    for (std::size_t r = 0; r < records; ++r) {
        std::size_t at = r * cursorRecordBytes;
        // Stops after 16 characters, so a longer name fills its field without a closing zero.
        for (std::size_t i = 0; i < name.size() && i < 16; ++i) {
            b[at + 64 + 2 * i] = std::uint8_t(name[i]);
            b[at + 65 + 2 * i] = std::uint8_t(name[i] >> 8);
        }
        PutInt(b, at + 96, 32);
        PutInt(b, at + 100, 24);
        PutInt(b, at + 104 + 8, 3);
        PutInt(b, at + 108 + 8, 4);
        PutInt(b, at + 232 + 8, 4);
        PutInt(b, at + 236 + 8, 100);
        PutInt(b, at + 232 + 16, 3);
        PutInt(b, at + 236 + 16, 0);
    }
    return b;
}

TEST(CursorFile, WholeRecordsAreReadAndTheRemainderIgnored)
{
    // Two records take 720 bytes, so the file is 1000 bytes long with 280 left over.
    auto file = CursorFile(2, 1000 - 720, u"cursor");
    auto records = ParseCursorRecords(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].imageName, u"cursor");
    EXPECT_EQ(records[0].cellWidth, 32);
    EXPECT_EQ(records[0].hotSpot[1].x, 3);
    EXPECT_EQ(records[0].animation[1].frames, 4);
    EXPECT_TRUE(ParseCursorRecords(std::vector<std::uint8_t>(359)).empty());
}

// A broken table is named, fault by fault, instead of being used silently.
TEST(CursorFile, ProblemsOfABrokenTableAreDescribed)
{
    struct row_t {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::string> problems;
    };
    auto zeroCell = CursorFile(2, 0, u"c");
    // Damages the second record, which the message calls record 1 because records count from 0.
    PutInt(zeroCell, cursorRecordBytes + 96, 0);
    auto negativeFrames = CursorFile(1, 0, u"c");
    PutInt(negativeFrames, 232 + 8 * 3, -2);
    auto arrow = CursorFile(1, 0, u"*");
    // Same fault as above, but the name "*" selects the system arrow, which takes no cell from a
    // sheet, so no problem is reported.
    PutInt(arrow, 96, 0);
    const row_t rows[] = {
        {"whole and sound", CursorFile(3, 0, u"c"), {}},
        {"a remainder", CursorFile(2, 280, u"c"),
         {"1000 bytes hold 2 whole records of 360 bytes; the last 280 bytes are ignored"}},
        {"too short for one record", std::vector<std::uint8_t>(359),
         {"359 bytes hold 0 whole records of 360 bytes; the last 359 bytes are ignored"}},
        {"empty", {}, {"0 bytes hold 0 whole records of 360 bytes; the last 0 bytes are ignored"}},
        {"a cell of width 0", zeroCell, {"record 1: the cell size 0x24 is not usable"}},
        {"negative frames", negativeFrames, {"record 0: mode 3 has -2 frames"}},
        {"the arrow needs no cell", arrow, {}},
    };
    for (const auto& row : rows) {
        const auto records = ParseCursorRecords(row.file);
        EXPECT_EQ(DescribeCursorTableProblems(row.file.size(), records), row.problems) << row.what;
    }
}

TEST(CursorFile, ANameFillingItsFieldEndsThereAndAStarMeansTheArrow)
{
    auto records = ParseCursorRecords(CursorFile(1, 0, u"ABCDEFGHIJKLMNOPQRSTU"));
    // 21 letters go in and 16 fit. With no closing zero the reader has to stop at the field's end,
    // or it would run on into the cell size.
    EXPECT_EQ(records[0].imageName, u"ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(records[0].SystemArrow());
    EXPECT_TRUE(ParseCursorRecords(CursorFile(1, 0, u"*arrow"))[0].SystemArrow());
}

TEST(CursorFile, AnimationFramesWrapAndAZeroFrameTimeCountsAsOneFrame)
{
    auto r = ParseCursorRecords(CursorFile(1, 0, u"c"))[0];
    struct row_t {
        int mode;
        double seconds;
        int frame;
    };
    // In mode 1, 0.35 s is in the fourth frame, index 3, and 0.4 s wraps to 0. Mode 0 has no
    // frames and stays at 0. Mode 2 has frame time 0, which acts as 1 ms: 1.5 ms is frame 1, and
    // 3.5 ms is past the third frame and wraps to 0.
    for (row_t row : {row_t{1, 0.0, 0}, row_t{1, 0.099, 0}, row_t{1, 0.1, 1}, row_t{1, 0.35, 3}, row_t{1, 0.4, 0},
                      row_t{0, 5.0, 0}, row_t{2, 0.0015, 1}, row_t{2, 0.0035, 0}})
        EXPECT_EQ(CursorFrameAt(r, row.mode, row.seconds), row.frame) << row.mode << " " << row.seconds;
    // The mode picks the column and the frame the row: 2 * 32 is 64 and 1 * 24 is 24.
    auto cell = CursorCellOf(r, 2, 1);
    EXPECT_EQ(cell.x, 64);
    EXPECT_EQ(cell.y, 24);
}

// Cell sizes from a broken table place cells beyond any sheet: such a cell is empty, never an
// overflowed place inside the sheet.
TEST(CursorFile, ACellBeyondTheSheetsCoordinatesIsEmpty)
{
    CursorRecord r;
    r.cellWidth = 2'000'000'000;
    r.cellHeight = 7'274'611;
    // 15 * 2,000,000,000 does not fit in 32 bits, so the cell comes back with no size.
    const CursorCell far = CursorCellOf(r, 15, 500);
    EXPECT_EQ(far.width, 0);
    EXPECT_EQ(far.height, 0);
    // Still fits: 2,000,000,000 is below the 32-bit limit of 2,147,483,647, so the place is exact.
    const CursorCell near = CursorCellOf(r, 1, 2);
    EXPECT_EQ(near.x, 2'000'000'000);
    EXPECT_EQ(near.y, 14'549'222);
}

TEST(MainMenu, LocalisingRemovesTheTwoLinksAndTitlesTheOthers)
{
    menu_t menu = LoadMainMenu(0);
    EXPECT_EQ(FindMenuItem(menu, cmdDownloadSalesPage), nullptr);
    EXPECT_EQ(FindMenuItem(menu, cmdAddOnPage), nullptr);
    // An assertion that stops the test, because the result is dereferenced below.
    ASSERT_NE(FindMenuItem(menu, cmdMakerHomePage), nullptr);
    // Titled from system text 230, in whichever language an earlier test of the program left
    // loaded: the maker's name with the item's mnemonic.
    const std::u16string& maker = FindMenuItem(menu, cmdMakerHomePage)->text;
    EXPECT_NE(maker.find(u"QuillfenWorks"), std::u16string::npos);
    EXPECT_TRUE(maker.ends_with(u"(&O)"));
    EXPECT_EQ(menu.popups[0].text, u"&File");
    EXPECT_EQ(LoadMainMenu(1).popups[0].text, u"ファイル(&F)");
    ASSERT_NE(FindMenuItem(menu, 40299), nullptr);
    // The text is the item's number less 40200: 40299 shows 99 and 40305 shows 105.
    EXPECT_EQ(FindMenuItem(menu, 40299)->text, u"99");
    EXPECT_EQ(FindMenuItem(menu, 40305)->text, u"105");
}

TEST(MainMenu, TextsSubstituteArgumentsWithoutFormatting)
{
    EXPECT_EQ(SubstituteText(u"%sへ移動%s", {u"A", u"(&O)"}), u"Aへ移動(&O)");
    // Only %s takes an argument and %% becomes one percent sign, while %d stays as it is. The
    // second %s has no argument left and becomes empty, which leaves the space at the end.
    EXPECT_EQ(SubstituteText(u"100%% %d %s %s", {u"x"}), u"100% %d x ");
}

}  // namespace
