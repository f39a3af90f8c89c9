// The cursor table writer against the game's own reader: byte places, round trips through the
// readable form, the demo's table, and the sources it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/cursor.h"
#include "tools/datatool/cursor_table.h"
#include "tools/datatool/record_codec.h"
#include "json_text.h"

namespace {

using namespace rothmel::datatool;

// A refused source leaves here as a data_error, which the tests on bad sources catch.
std::vector<std::uint8_t> Build(const std::string& source) { return build_cursor_table(Json(source)); }

// Collects the readable form as text that Build can take again. A data_error from the dump passes
// through to the caller.
std::string Dump(const std::vector<std::uint8_t>& table)
{
    std::ostringstream out;
    dump_cursor_table(table, out);
    return out.str();
}

// Reads four little-endian bytes without a range check. The top byte is widened to unsigned before
// its shift, so a value of 128 or more does not run into the sign bit of an int; FF FF FF FF comes
// out as -1.
std::int32_t I32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::string DemoSource()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/cursor/mainCursor.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record that sets the last mode and the bytes the game skips, so that every place shows.
const char* const kFullRecord = R"({"records": [{"image": "ab", "cell_width": 12, "cell_height": 9,
    "hot_spots": [{"x": 1, "y": 2}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"x": 11, "y": 8}],
    "animations": [{"frames": 1}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                   {"frames": 3, "milliseconds": 4294967295}],
    "reserved_0": "0102"}]})";

// Checks one record twice, first by raw offset and then through ParseCursorRecords, so that a
// mistake in either the writer or the reader shows. The offsets add up: hot spots start at 104 and
// take 16 * 8 bytes up to 232, and animations take another 128 up to the record's end at 360.
TEST(CursorTable, FieldsLieWhereTheGameReadsThem)
{
    const std::vector<std::uint8_t> table = Build(kFullRecord);
    ASSERT_EQ(table.size(), cursorRecordBytes);
    // The reserved text is hexadecimal, two digits to a byte, so "0102" fills bytes 0 and 1.
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 2);
    // The name is stored as UTF-16 with the low byte first, so each of these letters is followed
    // by a zero byte; the last pair is the terminator.
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + 64, table.begin() + 70),
              (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0, 0}));
    EXPECT_EQ(I32At(table, 96), 12);
    EXPECT_EQ(I32At(table, 100), 9);
    EXPECT_EQ(I32At(table, 104), 1);
    EXPECT_EQ(I32At(table, 108), 2);
    // Mode 15 is the last slot: 104 + 15 * 8 = 224, with its y at 228, right before the
    // animations.
    EXPECT_EQ(I32At(table, 104 + 15 * 8), 11);
    EXPECT_EQ(I32At(table, 108 + 15 * 8), 8);
    EXPECT_EQ(I32At(table, 232), 1);
    EXPECT_EQ(I32At(table, 232 + 15 * 8), 3);
    // I32At gives -1 for this value, so it is turned back to unsigned before the comparison.
    EXPECT_EQ(static_cast<std::uint32_t>(I32At(table, 236 + 15 * 8)), 4294967295u);

    const std::vector<CursorRecord> records = ParseCursorRecords(table);
    ASSERT_EQ(records.size(), 1u);
    const CursorRecord& r = records[0];
    EXPECT_EQ(r.imageName, u"ab");
    EXPECT_FALSE(r.SystemArrow());
    EXPECT_EQ(r.cellWidth, 12);
    EXPECT_EQ(r.cellHeight, 9);
    EXPECT_EQ(r.hotSpot[0].x, 1);
    EXPECT_EQ(r.hotSpot[0].y, 2);
    EXPECT_EQ(r.hotSpot[15].x, 11);
    EXPECT_EQ(r.hotSpot[15].y, 8);
    EXPECT_EQ(r.animation[15].frames, 3);
    EXPECT_EQ(r.animation[15].milliseconds, 4294967295u);
    // The modes between the two that are set were written as empty objects and must read back as
    // zero, not as a neighbour's values.
    for (int mode = 1; mode < 15; ++mode) {
        EXPECT_EQ(r.animation[mode].frames, 0) << mode;
        EXPECT_EQ(r.hotSpot[mode].x, 0) << mode;
    }
}

TEST(CursorTable, LongestNameKeepsItsTerminatorAndWideCharactersSurvive)
{
    // 15 units: the longest name; the 16th unit stays the terminator the game stops at.
    const std::vector<std::uint8_t> table =
        Build(R"({"records": [{"image": "*"}, {"image": "カーソル_abcdefghij", "cell_width": 8, "cell_height": 8}]})");
    ASSERT_EQ(table.size(), 2 * cursorRecordBytes);
    // The name field starts at 64 and its 16th unit lies 30 bytes further, at 94. The mask drops
    // the two upper bytes, which already belong to the cell width at 96.
    EXPECT_EQ(I32At(table, cursorRecordBytes + 64 + 30) & 0xFFFF, 0);
    const std::vector<CursorRecord> records = ParseCursorRecords(table);
    ASSERT_EQ(records.size(), 2u);
    // The system arrow's record is accepted without a cell size.
    EXPECT_TRUE(records[0].SystemArrow());
    EXPECT_EQ(records[1].imageName, u"カーソル_abcdefghij");
}

// Compares bytes and not text, because a dump may spell a source differently and still mean the
// same table. The sources cover a full record, the demo, reserved bytes with a zero between set
// ones, and a table without records.
TEST(CursorTable, DumpBuildsTheSameBytesAgain)
{
    for (const std::string& source : {std::string(kFullRecord), DemoSource(),
                                      std::string(R"({"records": [{"image": "カーソル", "cell_width": 16,
                                          "cell_height": 16, "reserved_0": "ff00ff"}]})"),
                                      std::string(R"({"records": []})")}) {
        const std::vector<std::uint8_t> table = Build(source);
        const std::string dumped = Dump(table);
        EXPECT_EQ(Build(dumped), table) << dumped;
    }
}

TEST(CursorTable, DumpNamesOnlyReservedBytesThatAreSet)
{
    // The closing quote is left out of the search text, so the match holds whether or not the dump
    // writes more bytes after the first two.
    EXPECT_NE(Dump(Build(kFullRecord)).find("\"reserved_0\":\"0102"), std::string::npos);
    EXPECT_EQ(Dump(Build(R"({"records": [{"image": "*"}]})")).find("reserved"), std::string::npos);
}

TEST(CursorTable, DemoTableGivesTheDefaultRecordAnAnimatedSheet)
{
    const std::vector<CursorRecord> records = ParseCursorRecords(Build(DemoSource()));
    // CursorImage starts at 2: that record must exist and draw from a picture.
    ASSERT_GE(records.size(), 3u);
    EXPECT_TRUE(records[0].SystemArrow());
    const CursorRecord& standard = records[2];
    EXPECT_FALSE(standard.SystemArrow());
    int animated = 0;
    // One frame is a still picture, so a mode counts as animated from two frames on.
    for (const auto& mode : standard.animation) animated += mode.frames >= 2 ? 1 : 0;
    EXPECT_GE(animated, 1);
    // Screens use modes 0 to 2; the start-up mode 4 draws from mode 0's cell.
    for (int mode = 0; mode <= 2; ++mode) EXPECT_GE(standard.animation[mode].frames, 1) << mode;
}

// Tries sizes 1, 359 and 361: far too short, and one byte to either side of a whole record.
TEST(CursorTable, DumpRefusesAFileOfPartRecords)
{
    const std::vector<std::uint8_t> table = Build(kFullRecord);
    for (std::size_t size : {std::size_t{1}, cursorRecordBytes - 1, cursorRecordBytes + 1}) {
        std::vector<std::uint8_t> cut(size, 0);
        // Copies no more than the table holds, so the 361 byte case ends in a zero byte.
        std::copy_n(table.begin(), std::min(size, table.size()), cut.begin());
        try {
            Dump(cut);
            // Reached only if Dump did not throw. ADD_FAILURE records the failure and lets the
            // loop go on to the next size.
            ADD_FAILURE() << size << " bytes accepted";
        } catch (const data_error& e) {
            EXPECT_NE(std::string(e.what()).find("not a whole number of 360-byte records"), std::string::npos) << e.what();
        }
    }
}

// A JSON source that must be refused and a part of the message the refusal must carry; the rest of
// the message is free.
struct bad_source_t {
    const char* source;
    const char* message;
};

TEST(CursorTable, BadSourcesAreRefusedWithTheRecordAndTheReason)
{
    // Several cases sit right at a limit. A name of 16 letters fits the field but leaves no room
    // for the terminator, while 17 letters exceed the field itself, so the messages differ. Hot
    // spot x = 32 is the first column outside a 32 wide cell. Records and modes are counted from 0
    // in the messages, so a fault in the second record is reported as record 1.
    const bad_source_t cases[] = {
        {R"([1, 2])", "not an object with \"records\""},
        {R"({"records": [], "table": "mainCursor"})", "unknown member \"table\""},
        {R"({"records": {}})", "\"records\" must be an array"},
        {R"({"records": [{"image": "*"}, 3]})", "cursor record 1: not an object"},
        {R"({"records": [{"image": "*", "colour": 3}]})", "cursor record 0: unknown field \"colour\""},
        {R"({"records": [{"cell_width": 8, "cell_height": 8}]})", "\"image\" must name a picture"},
        {R"({"records": [{"image": ""}]})", "\"image\" must name a picture"},
        {R"({"records": [{"image": "abcdefghijklmnop", "cell_width": 8, "cell_height": 8}]})",
         "at most 15 UTF-16 units and its terminator"},
        {R"({"records": [{"image": "abcdefghijklmnopq"}]})", "\"image\" holds at most 16 UTF-16 units"},
        {R"({"records": [{"image": 5}]})", "\"image\" takes a text"},
        {R"({"records": [{"image": "a", "cell_width": 0, "cell_height": 8}]})", "must be above 0"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": -8}]})", "must be above 0"},
        {R"({"records": [{"image": "a", "cell_width": "wide", "cell_height": 8}]})", "\"cell_width\" takes an integer"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8, "animations": [{}, {"frames": -1}]}]})",
         "mode 1: \"frames\" must not be negative"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8, "animations": [{}, {}, {"frames": 3}]}]})",
         "mode 2: an animation of 3 frames needs \"milliseconds\" above 0"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8, "animations": [{"milliseconds": -1}]}]})",
         "\"milliseconds\" takes an integer from 0"},
        {R"({"records": [{"image": "a", "cell_width": 32, "cell_height": 32, "hot_spots": [{}, {"x": 32}],
             "animations": [{"frames": 1}, {"frames": 1}]}]})",
         "mode 1: the hot spot (32, 0) lies outside the 32 x 32 cell"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8, "hot_spots": [{"y": -1}],
             "animations": [{"frames": 1}]}]})",
         "mode 0: the hot spot (0, -1) lies outside"},
        {R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8,
             "hot_spots": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}]})",
         "\"hot_spots\" takes an array of at most 16"},
        {R"({"records": [{"image": "a", "reserved_0": "zz"}]})", "\"reserved_0\" takes at most 64 bytes"},
    };
    for (const bad_source_t& c : cases) {
        try {
            Build(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const data_error& e) {
            // Checks the reason as well as the refusal, so a source turned down for some other
            // mistake does not pass.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.source << "\n  said: " << e.what() << "\n  wanted: " << c.message;
        }
    }
}

TEST(CursorTable, HotSpotsOfModesWithoutFramesAreNotChecked)
{
    // Modes a record does not use may hold anything; only the used ones must point inside.
    const std::vector<std::uint8_t> table = Build(R"({"records": [{"image": "a", "cell_width": 8, "cell_height": 8,
        "hot_spots": [{}, {"x": -5, "y": 40}], "animations": [{"frames": 1}]}]})");
    // Only mode 0 has frames, so mode 1's point (-5, 40) is accepted although the cell is 8 x 8,
    // and x comes back unchanged, neither clamped nor zeroed.
    EXPECT_EQ(ParseCursorRecords(table).at(0).hotSpot[1].x, -5);
}

}  // namespace
