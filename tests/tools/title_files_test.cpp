// The title and staff roll file writers against the game's own readers: the demo's source reads
// back as written, dumps build the same bytes again, and sources the game would misread are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "system/title/staff_roll.h"
#include "system/title/title_records.h"
#include "tools/datatool/json_values.h"
#include "tools/datatool/record_codec.h"
#include "tools/datatool/title_files.h"
#include "json_text.h"

namespace {

using namespace rothmel::datatool;

// Takes the whole file in one go through stream iterators and parses it. A path that cannot be
// opened gives an empty text to the parser.
picojson::value DemoTitleSource()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/tables/title.json");
    return Json(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

TEST(TitleFiles, TheDemoItemsReadBackThroughTheGamesReader)
{
    // The file is built in memory and handed straight to the reader, so nothing is written to
    // disk.
    const auto bytes = build_title_file(DemoTitleSource(), "title_main");
    const auto records = ParseTitleItemRecords(bytes);
    // Fatal, because the lines below index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].pictures[0], "title_menu");
    EXPECT_EQ(records[1].label, "select");
    EXPECT_EQ(records[1].count_b, 6);
    EXPECT_EQ(records[0].label, "") << "\"*\" is no label";
    const auto animations = ParseTitleAnimations(build_title_file(DemoTitleSource(), "title_main_anime"));
    ASSERT_FALSE(animations.empty());
    EXPECT_GT(animations[0].duration, 0.0f);
}

// Goes through every file the demo source names, so a file added to the demo is covered without a
// change here. The round trip is source, bytes, dump, source, bytes.
TEST(TitleFiles, EveryKindDumpsToASourceOfTheSameBytes)
{
    const picojson::value source = DemoTitleSource();
    for (const std::string& file : title_file_names(source)) {
        // The layout comes from the source and is passed to the dump along with the bytes.
        const std::string kind = source.get("files").get(file).get("layout").get<std::string>();
        const auto bytes = build_title_file(source, file);
        std::ostringstream dumped;
        dump_title_file(kind, bytes, dumped);
        // A dump is the JSON of one file alone. Wrapping it under "files" with the made-up name
        // "f" turns it into a whole source that can be built again.
        const picojson::value again = Json("{\"files\": {\"f\": " + dumped.str() + "}}");
        EXPECT_EQ(build_title_file(again, "f"), bytes) << file;
    }
}

TEST(TitleFiles, SourcesTheGameWouldMisreadAreRefused)
{
    // 32 characters, used below as a balloon text that must be refused.
    const std::string tooLong(32, 'x');
    EXPECT_THROW(build_title_file(Json(R"({"files": {"f": {"layout": "balloons", "records": [{"text": ")" + tooLong + R"("}]}}})"), "f"),
                 data_error);
    // The next three are refused for an unknown layout, for a list without records and for a file
    // name the source does not have.
    EXPECT_THROW(build_title_file(Json(R"({"files": {"f": {"layout": "wheels", "records": [{}]}}})"), "f"), data_error);
    EXPECT_THROW(build_title_file(Json(R"({"files": {"f": {"layout": "names", "records": []}}})"), "f"), data_error);
    EXPECT_THROW(build_title_file(Json(R"({"files": {}})"), "f"), data_error);
    std::ostringstream out;
    // Dumping refuses input too: 251 bytes are not accepted as an "items" file.
    EXPECT_THROW(dump_title_file("items", std::vector<std::uint8_t>(251), out), data_error);
}

TEST(StaffRollFiles, TheDemoRollReadsBackThroughTheGamesReader)
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/title/staffroll.json");
    const auto bytes = build_staff_roll(Json(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    const auto records = ParseStaffRecords(bytes);
    // Records have a fixed size, so this shows that the reader took the whole file and left no
    // record out: three records, for instance, need exactly three times kStaffRecordBytes.
    ASSERT_EQ(records.size() * kStaffRecordBytes, bytes.size());
    EXPECT_EQ(records.back().kind, 101);
    // Finds the first record of kind 13, whose alignment and text are checked below. Reaching the
    // end means the demo has none, and the fatal check stops before the iterator is used.
    const auto text = std::find_if(records.begin(), records.end(), [](const staff_record_t& r) { return r.kind == 13; });
    ASSERT_NE(text, records.end());
    EXPECT_EQ(text->alignment, 'C');
    EXPECT_EQ(text->text, "Story and scripts");
    std::ostringstream dumped;
    dump_staff_roll(bytes, dumped);
    EXPECT_EQ(build_staff_roll(Json(dumped.str())), bytes) << "a dump builds as it is";
}

// Texts in a narrow code page, or cut inside a character, dump as valid UTF-8 and build back
// to the same bytes.
TEST(StaffRollFiles, TextsThatAreNoUtf8DumpAsUtf8AndBuildBack)
{
    // Two records laid out by hand: the kind at byte 0, the alignment at byte 8 and the text from
    // byte 9. Everything else stays zero, which also ends the texts.
    std::vector<std::uint8_t> bytes(2 * kStaffRecordBytes, 0);
    // 0x83 is a continuation byte in UTF-8 and cannot begin a character, so this text is invalid
    // from its first byte.
    const std::uint8_t shift_jis[] = {0x83, 0x58, 0x83, 0x5E, 0x83, 0x62, 0x83, 0x74};  // "スタッフ"
    // 0xE3 announces a character of three bytes, but a zero follows after two.
    const std::uint8_t cut[] = {'a', 0xE3, 0x83};  // "a" and the first bytes of "メ"
    bytes[0] = 13;
    bytes[8] = 'C';
    std::copy(std::begin(shift_jis), std::end(shift_jis), bytes.begin() + 9);
    bytes[kStaffRecordBytes] = 101;
    std::copy(std::begin(cut), std::end(cut), bytes.begin() + kStaffRecordBytes + 9);
    std::ostringstream dumped;
    dump_staff_roll(bytes, dumped);
    // JSON text has to be UTF-8, so the raw bytes must not be copied into the dump as they are.
    EXPECT_TRUE(is_utf8(dumped.str())) << dumped.str();
    EXPECT_EQ(build_staff_roll(Json(dumped.str())), bytes) << dumped.str();
    // A staff roll source with the layout of another kind of file is refused.
    EXPECT_THROW(build_staff_roll(Json(R"({"layout": "names", "records": [{"kind": 101}]})")), data_error);
    EXPECT_THROW(build_staff_roll(Json(R"({"records": [{"text": {"bytes": "8300"}}]})")), data_error);
}

}  // namespace
