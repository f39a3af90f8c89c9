// The speaker-name table: records, bounded fields, lookup and the display format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "script/scene/main_name.h"
#include "script/script_test_support.h"

namespace {

// Writes UTF-16 units low byte first from byte offset at. It adds no terminator and doesn't grow
// the vector, so the caller sizes it; a shorter text ends at the zeros already there.
void PutWide(std::vector<std::uint8_t>& bytes, std::size_t at, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[at + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        bytes[at + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
}

// Low byte first: 0xFF80C0FF is stored as FF C0 80 FF.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Builds one record: key at byte 0, format at 64, offset at 128 and colour at 132. Each text field
// holds 64 bytes, or 32 units; a longer key would run into the format.
std::vector<std::uint8_t> Record(std::u16string_view key, std::u16string_view format, std::int32_t offset,
                                 std::uint32_t colour)
{
    std::vector<std::uint8_t> bytes(kMainNameRecordSize, 0);
    PutWide(bytes, 0, key);
    PutWide(bytes, 64, format);
    PutU32(bytes, 128, static_cast<std::uint32_t>(offset));
    PutU32(bytes, 132, colour);
    return bytes;
}

TEST(MainNameTest, RecordsLookupAndDefault)
{
    std::vector<std::uint8_t> file = Record(u"*", u"", 0, 0xFFFFFFFF);
    const std::vector<std::uint8_t> rb = Record(u"Rb", u"%s (guide)", -2, 0xFF80C0FF);
    file.insert(file.end(), rb.begin(), rb.end());
    file.push_back(7);  // a partial record is ignored
    SetMainNameTable(ParseMainNameTable(file.data(), file.size()));
    EXPECT_EQ(MainNameTable().size(), 2u);
    EXPECT_EQ(GetMainName(u"Rb").format, u"%s (guide)");
    EXPECT_EQ(GetMainName(u"Rb").offset, -2);
    EXPECT_EQ(GetMainName(u"Rb").colour, 0xFF80C0FFu);
    // Lookup is case-sensitive, and a name that isn't found, the empty one included, gets the "*"
    // record.
    EXPECT_EQ(GetMainName(u"rb").key, u"*");
    EXPECT_EQ(GetMainName(u"").key, u"*");
}

TEST(MainNameTest, FieldsWithoutTerminatorStopAt32Units)
{
    // 32 units fill a field to its last byte and leave no zero, so the parser must stop at the
    // field's end or the key would run on into the format.
    const std::u16string full(32, u'k');
    std::vector<std::uint8_t> file = Record(u"*", u"", 0, 0);
    const std::vector<std::uint8_t> record = Record(full, full, 0, 0);
    file.insert(file.end(), record.begin(), record.end());
    const std::vector<MainNameRecord> table = ParseMainNameTable(file.data(), file.size());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].key, full);
    EXPECT_EQ(table[1].format, full);
}

TEST(MainNameTest, ShortOrMissingFileGivesTheDefaultRecord)
{
    // Ten bytes are less than one record, so nothing can be parsed and the table still gets its
    // "*" entry.
    const std::uint8_t bytes[10] = {};
    const std::vector<MainNameRecord> table = ParseMainNameTable(bytes, sizeof bytes);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].key, u"*");
    EXPECT_EQ(table[0].format, u"%s");
    EXPECT_EQ(table[0].colour, 0xFFFFFFFFu);
}

TEST(MainNameTest, FormatTakesOnlyTheNameAndPercent)
{
    struct Case {
        std::u16string format, shown;
    };
    // An empty format shows the bare name, each %s is replaced and %% becomes one percent sign.
    // Other sequences, and a lone % at the end, stay as written.
    const Case cases[] = {
        {u"", u"Ribane"},
        {u"%s", u"Ribane"},
        {u"[%s]", u"[Ribane]"},
        {u"100%% %s", u"100% Ribane"},
        {u"%d%n%x%S", u"%d%n%x%S"},
        {u"%s%s", u"RibaneRibane"},
        {u"end%", u"end%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMainName(c.format, u"Ribane"), c.shown);
}

class MainNameFileTest : public ScriptTest {};

TEST_F(MainNameFileTest, LoadsFromTheDataFolder)
{
    const std::filesystem::path data = std::filesystem::path(folder_) / "data";
    std::filesystem::create_directories(data);
    std::vector<std::uint8_t> file = Record(u"*", u"", 0, 0xFFFFFFFF);
    const std::vector<std::uint8_t> me = Record(u"Me", u"", 1, 0xFF00FF00);
    file.insert(file.end(), me.begin(), me.end());
    std::ofstream(data / "mainName.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // An empty table makes the names load from the file again, so it is emptied before each part
    // of the test.
    SetMainNameTable({});
    EXPECT_EQ(GetMainName(u"Me").colour, 0xFF00FF00u);
    std::filesystem::remove(data / "mainName.dat");
    SetMainNameTable({});
    EXPECT_EQ(GetMainName(u"Me").key, u"*");
    // A missing file is logged, and lookups fall back to the "*" record.
    EXPECT_NE(TakeLog().find("mainName.dat"), std::string::npos);
    // Leaves no table behind for later tests.
    SetMainNameTable({});
}

}  // namespace
