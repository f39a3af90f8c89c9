// The speaker-name table writer against the game's own reader: byte places, round trips through
// the readable form, the demo's table, and the sources it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "script/scene/main_name.h"
#include "tools/datatool/main_name_table.h"
#include "tools/datatool/record_codec.h"
#include "json_text.h"

namespace {

using namespace rothmel::datatool;

std::vector<std::uint8_t> BuildNames(const std::string& source) { return build_main_name_table(Json(source)); }

// Lets the data_error of a malformed table through, which the last test relies on.
std::string DumpNames(const std::vector<std::uint8_t>& table)
{
    std::ostringstream out;
    dump_main_name_table(table, out);
    return out.str();
}

std::vector<MainNameRecord> Read(const std::vector<std::uint8_t>& table)
{
    return ParseMainNameTable(table.data(), table.size());
}

// A file that cannot be opened gives an empty string here; the failure then shows when Json parses
// it.
std::string DemoNamesSource()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/speakers/mainName.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 32-unit key fills its field with no terminator, which the game takes whole.
const std::string kLongKey(32, 'K');

TEST(MainNameTable, TheGameReadsWhatTheSourceSays)
{
    const std::vector<std::uint8_t> table = BuildNames(R"({"records": [{"key": "*", "format": "%s"},
        {"key": "Rb", "format": "[%s] 100%%", "offset": -2, "colour": "0x80FF0010"},
        {"key": ")" + kLongKey + R"(", "format": "リバネ"}]})");
    // The records follow one another with no header, so the size is an exact multiple.
    ASSERT_EQ(table.size(), 3 * kMainNameRecordSize);
    const std::vector<MainNameRecord> read = Read(table);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].key, u"*");
    EXPECT_EQ(read[0].format, u"%s");
    EXPECT_EQ(read[0].colour, 0xFFFFFFFFu);  // left out: opaque white, not invisible black
    EXPECT_EQ(read[1].key, u"Rb");
    EXPECT_EQ(read[1].offset, -2);
    EXPECT_EQ(read[1].colour, 0x80FF0010u);
    // %s takes the speaker's name and %% gives a single percent sign.
    EXPECT_EQ(FormatMainName(read[1].format, u"Rb"), u"[Rb] 100%");
    // All 32 units must come back: a reader that waited for a terminator would run on into the
    // next field.
    EXPECT_EQ(read[2].key, std::u16string(32, u'K'));
    EXPECT_EQ(read[2].format, u"リバネ");
}

TEST(MainNameTable, TheDumpBuildsTheSameBytes)
{
    // The second source leaves fields out, and gives an empty format and a colour of 0. The dump
    // has to keep these apart from the defaults, or the rebuilt table would differ.
    for (const std::string& source : {DemoNamesSource(), std::string(R"({"records": [{"key": "*"},
             {"key": "Me", "format": "", "offset": 3, "colour": 0}]})")}) {
        const std::vector<std::uint8_t> table = BuildNames(source);
        // Bytes are compared rather than text, since a source may omit what the dump spells out.
        EXPECT_EQ(BuildNames(DumpNames(table)), table) << DumpNames(table);
    }
}

TEST(MainNameTable, TheDemoNamesEveryOpeningSpeaker)
{
    SetMainNameTable(Read(BuildNames(DemoNamesSource())));
    for (const std::u16string key : {u"Rb", u"Me", u"La", u"Ms"}) {
        const MainNameRecord& record = GetMainName(key);
        // Comparing the key rules out an answer taken from another speaker's record.
        EXPECT_EQ(record.key, key);
        EXPECT_FALSE(FormatMainName(record.format, key).empty());
    }
    // The table is shared by the whole program, so it is emptied again to keep the demo's names
    // from reaching later tests.
    SetMainNameTable({});
}

TEST(MainNameTable, BadSourcesAreRefusedWithTheirPlace)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // Each message is only a part of the expected text, and records count from 0. The source with
    // "extra" also has no records, so its case requires unknown members to be reported before the
    // empty array. A format is refused for a lone percent sign, as in "50%", and for another
    // conversion even beside a valid %s, as in "%n%s".
    const Case cases[] = {
        {R"([])", "not an object"},
        {R"({"records": {}})", "must be an array"},
        {R"({"records": []})", "at least the default record"},
        {R"({"records": [], "extra": 1})", "unknown member \"extra\""},
        {R"({"records": [{"key": "*"}, {"format": "x"}]})", "record 1: \"key\" must name a speaker"},
        {R"({"records": [{"key": "*"}, {"key": "Rb"}, {"key": "Rb"}]})", "record 2: \"key\" is given twice"},
        {R"({"records": [{"key": "*", "format": "%d"}]})", "record 0: \"format\" may hold"},
        {R"({"records": [{"key": "*"}, {"key": "Rb", "format": "50%"}]})", "record 1: \"format\" may hold"},
        {R"({"records": [{"key": "*"}, {"key": "Rb", "format": "%n%s"}]})", "record 1: \"format\" may hold"},
        {R"({"records": [{"key": "*"}, {"key": ")" "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK" R"("}]})", "at most 32 UTF-16 units"},
        {R"({"records": [{"key": "*", "offset": "up"}]})", "\"offset\" takes an integer"},
        {R"({"records": [{"key": "*", "colour": -1}]})", "\"colour\" takes an integer"},
        {R"({"records": [{"key": "*", "size": 1}]})", "unknown field \"size\""},
        {R"({"records": [7]})", "record 0"},
    };
    // The exception is caught by hand because its message is compared too. A source that is
    // accepted reaches ADD_FAILURE, and the loop goes on to the remaining cases.
    for (const Case& c : cases) {
        try {
            BuildNames(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const data_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.source << " gave: " << error.what();
        }
    }
}

TEST(MainNameTable, ADumpRefusesAFileOfPartRecords)
{
    // One whole record and five bytes over, so the size is no multiple of the record size.
    const std::vector<std::uint8_t> cut(kMainNameRecordSize + 5, 0);
    EXPECT_THROW(DumpNames(cut), data_error);
}

}  // namespace
