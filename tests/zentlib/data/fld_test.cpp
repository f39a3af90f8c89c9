/*
 * Checks the reader for FLD record files and the cached tables built on it. The first half feeds
 * hand-made images to parse_fld_image and compares the record count and the exact log lines. The
 * second half writes files into a data folder and reads them through the tables, which load on
 * first use, sort where the record type asks for it, and keep their contents until invalidated. A
 * file that cannot be used gives an empty table, not a failure.
 */
#include "zentlib/data/fld.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tables.h"

namespace rothmel {
namespace {

using test::bytes_t;

struct image_case {
    const char* name;
    bytes_t image;
    std::int64_t count;  // -1: no records (null)
    std::vector<std::string> lines;
};

// An FLD0 header is the four-letter mark and the total size, 8 bytes in all. The delta falsifies
// the recorded size without changing the data.
bytes_t fld0_image(std::size_t data_bytes, std::int64_t size_delta = 0)
{
    bytes_t image{'F', 'L', 'D', '0'};
    test::put_u32(image, static_cast<std::uint32_t>(8 + data_bytes + size_delta));
    image.resize(8 + data_bytes, 0x11);
    return image;
}

TEST(ParseFldImage, ChecksAndReports)
{
    constexpr std::uint32_t S = 12;
    bytes_t fld2 = test::fld1_image(S, bytes_t(24));
    // Changes the version digit alone; the recorded size stays right, so the reader gets as far as
    // the version check.
    fld2[3] = '2';
    bytes_t off_by_one = test::fld1_image(S, bytes_t(24));
    // Raises the low byte of the recorded size from 40 (16 header bytes and 24 of data) to 41.
    off_by_one[4] += 1;
    // The recorded size of 12 is true, so the size check passes and the shorter-than-16 header
    // check is the one that fires.
    bytes_t twelve{'F', 'L', 'D', '1'};
    test::put_u32(twelve, 12);
    test::put_u32(twelve, S);

    // FLD0 stores no record size, so spare bytes after the last whole record are ignored: 29 bytes
    // at 12 each give 2. For FLD1 the whole records present are counted with the requested size,
    // and the smaller of that and the recorded count wins: 3 against 2 gives 2, 3 against 7 gives
    // 3. A wrong record size is an error only if at least one whole record is present, so 11 bytes
    // give just the count warning.
    const image_case cases[] = {
        {"FLD0 header only", fld0_image(0), 0, {}},
        {"FLD0 with a partial record", fld0_image(2 * S + 5), 2, {}},
        {"too short", bytes_t{'F', 'L', 'D'}, -1, {"zentlib/zentFLD(129): error: unknown file format. btTest"}},
        {"total size one off", off_by_one, -1,
         {"zentlib/zentFLD(134): error: file size. read size:40 wrote size:41 btTest"}},
        {"FLD0 total size one short", fld0_image(S, -1), -1,
         {"zentlib/zentFLD(134): error: file size. read size:20 wrote size:19 btTest"}},
        {"FLD1 shorter than its header", twelve, -1,
         {"zentlib/zentFLD(154): error: header size. read size:12 header size:16 btTest"}},
        {"unknown version", fld2, -1, {"zentlib/zentFLD(175): error: unknown file version. btTest"}},
        {"FLD1 exact", test::fld1_image(S, bytes_t(3 * S)), 3, {}},
        {"FLD1 wrong record size", test::fld1_image(16, bytes_t(2 * S), 2), -1,
         {"zentlib/zentFLD(162): error: element size. request size:12 recorded size:16 btTest"}},
        {"FLD1 wrong record size and count", test::fld1_image(16, bytes_t(2 * S), 1), -1,
         {"zentlib/zentFLD(162): error: element size. request size:12 recorded size:16 btTest",
          "zentlib/zentFLD(167): warning: element count. read count:2 recorded count:1 btTest"}},
        {"FLD1 wrong record size, no whole record", test::fld1_image(16, bytes_t(S - 1), 1), 0,
         {"zentlib/zentFLD(167): warning: element count. read count:0 recorded count:1 btTest"}},
        {"FLD1 count field smaller", test::fld1_image(S, bytes_t(3 * S), 2), 2,
         {"zentlib/zentFLD(167): warning: element count. read count:3 recorded count:2 btTest"}},
        {"FLD1 count field larger", test::fld1_image(S, bytes_t(3 * S), 7), 3,
         {"zentlib/zentFLD(167): warning: element count. read count:3 recorded count:7 btTest"}},
        {"FLD1 negative count field", test::fld1_image(S, bytes_t(3 * S), 0xFFFFFFFF), -1,
         {"zentlib/zentFLD(167): warning: element count. read count:3 recorded count:-1 btTest"}},
    };
    for (const image_case& c : cases) {
        test::log_capture_t log;
        bytes_t image = c.image;
        const auto [records, count] = parse_fld_image(image.data(), image.data() + image.size(), u"btTest", S);
        // A refused image may show as a null pointer or as a count below 1; callers have to treat
        // both as no records.
        if (c.count < 0)
            EXPECT_TRUE(records == nullptr || count < 1) << c.name;
        else {
            EXPECT_NE(records, nullptr) << c.name;
            EXPECT_EQ(count, c.count) << c.name;
        }
        // Compares the full list, so an extra line or a changed order fails as well.
        EXPECT_EQ(log.lines(), c.lines) << c.name;
    }
}

info::unitinf_t unit(std::int32_t id, std::int32_t type)
{
    auto record = test::blank<info::unitinf_t>();
    record.id = id;
    record.type = type;
    return record;
}

TEST(FldTable, LoadsSortedByIdKeepingFileOrderAmongEqualIds)
{
    test::data_folder_t folder;
    folder.write("btUnit", test::fld1_of(std::vector{unit(30, 1), unit(10, 2), unit(30, 3), unit(20, 4),
                                                     unit(10, 5), unit(-5, 6)}));
    auto& table = tables::btUnit;
    ASSERT_EQ(table.size(), 6u);
    const info::unitinf_t* r = table.begin();
    const std::int32_t ids[] = {-5, 10, 10, 20, 30, 30};
    const std::int32_t types[] = {6, 2, 5, 4, 1, 3};
    // file_order holds the index in the file before sorting. The two records with id 30 were at 0
    // and 2 and keep that order; ids compare as signed, so -5 comes first.
    const std::int32_t positions[] = {5, 1, 4, 3, 0, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r[i].id, ids[i]);
        EXPECT_EQ(r[i].type, types[i]);
        EXPECT_EQ(r[i].file_order, positions[i]);
    }
}

TEST(FldTable, UnsortedTablesKeepFileOrder)
{
    test::data_folder_t folder;
    std::vector<info::expansioninf_t> steps{{30}, {10}, {20}};
    // This table is not sorted by its value, so the order in the file carries meaning and must
    // survive loading.
    folder.write("btExpansion", test::fld1_of(steps));
    ASSERT_EQ(tables::btExpansion.size(), 3u);
    EXPECT_EQ(tables::btExpansion.begin()[0].value, 30);
    EXPECT_EQ(tables::btExpansion.begin()[2].value, 20);
}

TEST(FldTable, ReadsOnceUntilInvalidated)
{
    test::data_folder_t folder;
    auto& table = tables::btRemover;
    table.invalidate();  // never loaded: nothing happens
    EXPECT_TRUE(table.needs_load());
    folder.write("btRemover", test::fld1_of(std::vector<info::removerinf_t>{{1, 10}}));
    // Asking for the size triggers the load. The next write changes the file but not the cached
    // table, which still reports 1.
    EXPECT_EQ(table.size(), 1u);
    folder.write("btRemover", test::fld1_of(std::vector<info::removerinf_t>{{1, 10}, {2, 20}}));
    EXPECT_EQ(table.size(), 1u);
    table.invalidate();
    EXPECT_TRUE(table.needs_load());
    EXPECT_EQ(table.size(), 2u);
}

TEST(FldTable, MissingEmptyAndBrokenFilesGiveEmptyTables)
{
    test::data_folder_t folder;
    test::log_capture_t log;
    EXPECT_EQ(tables::btCapture.size(), 0u);  // missing
    folder.write("btShop", {});
    EXPECT_EQ(tables::btShop.size(), 0u);  // empty: no line from the reader
    // Neither a missing nor an empty file is logged, unlike the damaged one below.
    EXPECT_TRUE(log.lines().empty());

    bytes_t broken = test::fld1_of(std::vector{test::blank<info::exchangeinf_t>()});
    // One byte less than the recorded 36 is enough to refuse the whole file.
    broken.pop_back();
    folder.write("btExchange", broken);
    EXPECT_EQ(tables::btExchange.size(), 0u);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"zentlib/zentFLD(134): error: file size. read size:35 wrote size:36 btExchange"});
}

TEST(FldTable, RecordsOfTheWrongSizeAreRefused)
{
    test::data_folder_t folder;
    test::log_capture_t log;
    // 108 bytes hold two whole records at 48 or at 54 bytes each, so the counts agree and the size
    // error stands alone.
    folder.write("btCondition", test::fld1_image(48, bytes_t(2 * 54)));
    EXPECT_EQ(tables::btCondition.size(), 0u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "zentlib/zentFLD(162): error: element size. request size:54 recorded size:48 btCondition"});
}

TEST(FldTable, FieldNamesAreUpperCasedAndSortedByName)
{
    test::data_folder_t folder;
    auto field = [](std::int32_t id, const char* name) {
        auto record = test::blank<stratum::fieldinf_t>();
        record.id = id;
        // Copies no terminator: a name that fills the field has none, and a shorter one relies on
        // the blank record for its zeros.
        std::memcpy(record.name, name, std::min(std::strlen(name), sizeof record.name));
        return record;
    };
    folder.write("btField", test::fld1_of(std::vector{field(1, "cave_b"), field(0x2DFFFFFF, "any"),
                                                      field(2, "Cave_A"), field(3, "abcdefghijklmnop")}));
    ASSERT_EQ(tables::btField.size(), 4u);
    const stratum::fieldinf_t* r = tables::btField.begin();
    // The field with id 0x2DFFFFFF has its name replaced by ":", which sorts before the letters.
    EXPECT_STREQ(r[0].name, ":");
    // This name fills all 16 bytes without a terminator, so it has to be read by length.
    EXPECT_EQ(std::string(r[1].name, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(r[2].name, "CAVE_A");
    EXPECT_STREQ(r[3].name, "CAVE_B");
}

TEST(FldTable, FieldNamesKeepTheTrailBytesOfDoubleByteCharacters)
{
    test::data_folder_t folder;
    auto record = test::blank<stratum::fieldinf_t>();
    record.id = 1;
    // "ビ" and "ピ" in code page 932: their trail bytes are 'r' and 's'.
    std::strcpy(record.name, "\x83\x72\x83\x73_cave");
    folder.write("btField", test::fld1_of(std::vector{record}));
    ASSERT_EQ(tables::btField.size(), 1u);
    // Raising each byte on its own would turn 0x72 and 0x73 into 0x52 and 0x53 and so change the
    // characters. The single-byte letters after them are still raised.
    EXPECT_STREQ(tables::btField.begin()->name, "\x83\x72\x83\x73_CAVE");
}

}  // namespace
}  // namespace rothmel
