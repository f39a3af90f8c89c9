// datatool against values it cannot carry: reals beyond a 32-bit field, table bytes JSON has no
// number for, and tagged documents whose values cannot be read. Each ends in an error, never in
// a default or in text that is not JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "tools/datatool/fld_commands.h"
#include "tools/datatool/value_commands.h"
#include "json_text.h"

namespace {

using namespace rothmel::datatool;

// Runs the callable and gives back the message of the data_error it throws, or "" when it returns
// normally. Comparing with "" therefore asserts that a source is accepted, and searching the text
// asserts why one is refused. Only data_error is caught; an exception of another type leaves the
// helper and fails the test.
std::string ErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const data_error& error) {
        return error.what();
    }
    return "";
}

TEST(DatatoolReals, ARealBeyondA32BitFieldIsRefused)
{
    // Both values are finite as doubles, so the JSON itself parses and the refusal has to come
    // from the build. The largest 32-bit real is about 3.4028e38: -1e39 passes it on the negative
    // side, 1e300 by far on the positive side.
    for (const char* value : {"1e300", "-1e39"}) {
        const std::string source =
            std::string(R"({"table": "btDifficulty", "records": [{"factor_188": )") + value + "}]}";
        EXPECT_NE(ErrorOf([&] { build_fld(Json(source)); }).find("\"factor_188\" is beyond the range"),
                  std::string::npos)
            << value;
    }
    // 3.4e38 lies just under the largest 32-bit real, so the range check must let it through.
    EXPECT_EQ(ErrorOf([] { build_fld(Json(R"({"table": "btDifficulty", "records": [{"factor_188": 3.4e38}]})")); }),
              "");
}

TEST(DatatoolReals, SixtyFourBitRealsKeepTheirRangeAndDigits)
{
    const record_layout_t* layout = find_record_layout("btGrow");
    ASSERT_NE(layout, nullptr);
    // "nan" is written as a string because JSON has no number for it. Only one of the four steps
    // is given; the dump below shows the other three as 0.0.
    const std::vector<std::uint8_t> image = build_fld(
        Json(R"({"table": "btGrow", "records": [{"id": 7, "rates": [0.1, 1e300, "nan", -2], "steps": [0.25]}]})"));
    std::ostringstream out;
    dump_fld(*layout, image, out);
    const std::string text = out.str();
    // 1e300 would not fit a 32-bit field; 0.1 comes back as the same double.
    EXPECT_NE(text.find(R"("rates":[0.1,1e+300,"nan",-2.0],"steps":[0.25,0.0,0.0,0.0])"), std::string::npos) << text;
}

TEST(DatatoolReals, ATableHoldingANonFiniteRealIsNotDumped)
{
    const record_layout_t* layout = find_record_layout("btDifficulty");
    ASSERT_NE(layout, nullptr);
    // The two records hold different values so that the bytes of the second can be told from those
    // of the first.
    std::vector<std::uint8_t> image =
        build_fld(Json(R"({"table": "btDifficulty", "records": [{"factor_188": 1.5}, {"factor_188": 2.5}]})"));
    const float values[] = {1.5f, 2.5f};
    // 0 doubles as "not found", which the assertion after the loop relies on. The search goes byte
    // by byte, assuming no alignment, and keeps the last match.
    std::size_t at = 0;
    for (std::size_t i = 0; i + sizeof(float) <= image.size(); ++i) {
        if (std::memcmp(image.data() + i, &values[1], sizeof(float)) == 0)
            at = i;
    }
    ASSERT_NE(at, 0u);
    const float infinity = std::numeric_limits<float>::infinity();
    // The infinity is patched into the finished image because JSON source has no number to ask for
    // it with.
    std::memcpy(image.data() + at, &infinity, sizeof infinity);
    std::ostringstream out;
    const std::string error = ErrorOf([&] { dump_fld(*layout, image, out); });
    // Records count from 0, so the patched one is record 1. Record 0 is good, and the empty output
    // checked next shows that it was not written out before the bad one was found.
    EXPECT_NE(error.find("btDifficulty record 1: \"factor_188\" holds inf"), std::string::npos) << error;
    EXPECT_EQ(out.str(), "") << "no partial output";
}

// The difficulty's floor offsets land where the battle's drop-table choices read them: the item
// bands at 76 (six bytes each), the traps' at 112, the rewards' at 116, youriki's at 120.
TEST(DatatoolLayouts, TheDifficultyFloorOffsetsLandAtTheirBytes)
{
    const std::vector<std::uint8_t> image = build_fld(Json(
        R"({"table": "btDifficulty", "records": [{"id": 1515870810,)"
        R"( "item_offset_bands": [{"floor_limit": 258, "offsets": [3, -4, 5, -6]}, {"floor_limit": 772, "offsets": [1]}],)"
        R"( "trap_offsets": [7, -8, 9, 10], "reward_offsets": [11, 12, -13, 14], "youriki_offsets": [-15, 16, 17, 18]}]})"));
    // The id 1515870810 is 0x5A5A5A5A, a marker whose four bytes are equal. It finds the start of
    // the record without knowing what precedes it in the image, and the offsets below count from
    // there.
    const std::uint8_t id[] = {0x5A, 0x5A, 0x5A, 0x5A};
    const auto found = std::search(image.begin(), image.end(), std::begin(id), std::end(id));
    ASSERT_NE(found, image.end());
    const std::size_t at = static_cast<std::size_t>(found - image.begin());
    // 124 is the end of the last range read, 112 + 12. Without this check the iterators in the
    // lambda could run past the image.
    ASSERT_LE(at + 124, image.size());
    const auto bytes = [&](std::size_t offset, std::size_t n) {
        return std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(at + offset),
                                         image.begin() + static_cast<std::ptrdiff_t>(at + offset + n));
    };
    // Limits are two bytes, low byte first: 258 is 0x0102 and gives 02 01, 772 is 0x0304 and gives
    // 04 03. Offsets are signed bytes, so -4 is 0xFC and -6 is 0xFA. The second band names one
    // offset and its other three are 0.
    EXPECT_EQ(bytes(76, 12), (std::vector<std::uint8_t>{0x02, 0x01, 3, 0xFC, 5, 0xFA, 0x04, 0x03, 1, 0, 0, 0}));
    // One read covers three neighbouring groups of four signed bytes, at 112, 116 and 120: -8 is
    // 0xF8, -13 is 0xF3 and -15 is 0xF1.
    EXPECT_EQ(bytes(112, 12), (std::vector<std::uint8_t>{7, 0xF8, 9, 10, 11, 12, 0xF3, 14, 0xF1, 16, 17, 18}));
}

// The floor table's enemy-slot record names unit ids where the floors keep weights: they are
// written as the reals the battle truncates, shown back as ids, and an id no 32-bit real holds
// (one bit too fine above 2^24) is refused rather than rounded to another unit.
TEST(DatatoolLayouts, TheEnemySlotRecordKeepsUnitIdsWhereFloorsKeepWeights)
{
    const record_layout_t* layout = find_record_layout("btFloorBrenmora");
    ASSERT_NE(layout, nullptr);
    // The record's id decides which field name is valid: 0x80000000 takes "slot_units", while the
    // ordinary floor 0x24000001 takes "weights".
    const std::vector<std::uint8_t> image = build_fld(Json(
        R"({"table": "btFloorBrenmora", "records": [{"id": "0x80000000", "slot_units": ["0x01000122", "0x00000007"]},)"
        R"( {"id": "0x24000001", "weights": [0.5]}]})"));
    float first_slot = 0.0f;
    std::memcpy(&first_slot, image.data() + 16 + 92, sizeof first_slot);
    // 0x01000122 is 16777216 + 290 = 16777506. Above 2^24 a 32-bit real holds only even integers,
    // and this one is even, so the comparison can be exact.
    EXPECT_EQ(first_slot, 16777506.0f);
    std::ostringstream out;
    dump_fld(*layout, image, out);
    const std::string text = out.str();
    EXPECT_NE(text.find(R"("slot_units":["0x01000122","0x00000007","0x00000000")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("weights":[0.5,0.0)"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"("slot_units":[0.5)"), std::string::npos) << text;

    // 0x01000101 is odd and above 2^24, 0x7fffffff needs 31 significant bits where a 32-bit real
    // has 24, and "id" is no number at all. The three share one message.
    for (const char* id : {"\"0x01000101\"", "\"0x7fffffff\"", "\"id\""}) {
        const std::string source =
            std::string(R"({"table": "btFloorBrenmora", "records": [{"id": "0x80000000", "slot_units": [)") + id + "]}]}";
        EXPECT_NE(ErrorOf([&] { build_fld(Json(source)); }).find("\"slot_units\" takes ids a 32-bit real holds exactly"),
                  std::string::npos)
            << id;
    }
    // The value 1.0 is harmless here; the name is refused because this id selects the slot layout.
    EXPECT_NE(ErrorOf([] {
                  build_fld(Json(R"({"table": "btFloorBrenmora", "records": [{"id": "0x80000000", "weights": [1.0]}]})"));
              }).find("unknown field \"weights\""),
              std::string::npos);
}

std::vector<std::uint8_t> Document(const std::string& json) { return build_value_document(Json(json)); }

// Hands back the error and, through output, whatever was written before it. The text is copied
// after a failure too, so callers can check that nothing came out.
std::string DumpError(const std::vector<std::uint8_t>& bytes, std::string& output)
{
    std::ostringstream out;
    const std::string error = ErrorOf([&] { dump_value_document(bytes, out); });
    output = out.str();
    return error;
}

TEST(DatatoolValues, AValueThatCannotBeReadStopsTheDump)
{
    std::string output;
    const std::vector<std::uint8_t> whole = Document(R"({"a": 1.25e-300, "b": "text", "c": 7})");
    // The whole document has to dump without error first, so that the errors below can come only
    // from the cuts.
    ASSERT_EQ(DumpError(whole, output), "");
    ASSERT_EQ(whole.size(), 33u) << "the cuts below fall inside the values";
    struct Case {
        std::size_t size;
        const char* error;
    };
    // The size is how many bytes are kept. 16 leaves one byte of the real at 15 and 23 leaves
    // eight, still not enough; 27 and 31 each leave one byte of the string and of the integer. In
    // the last two cases the earlier values are readable, yet the output must stay empty.
    const Case cases[] = {
        {16, "the real at byte 15 cannot be read"},
        {23, "the real at byte 15 cannot be read"},
        {27, "the string at byte 26 cannot be read"},
        {31, "the integer at byte 30 cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        EXPECT_NE(DumpError(cut, output).find(c.error), std::string::npos);
        EXPECT_EQ(output, "") << "no partial output";
    }
}

}  // namespace
