// datatool's btCondition rows: the display flag word at byte 50 overlaps the flag byte at 51, so
// its bytes are fields of their own, each written at its offset and read back under its name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "json_text.h"
#include "tools/datatool/record_codec.h"
#include "tools/datatool/record_layouts.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_records.h"

namespace {

using namespace rothmel::datatool;

// Writer and dump both work from this layout, so a wrong offset in it would agree with itself.
// That is why the tests also read the row through conditioninf_t and the field readers.
const record_layout_t& ConditionLayout()
{
    const record_layout_t* layout = find_record_layout("btCondition");
    EXPECT_NE(layout, nullptr);
    return *layout;
}

// Bytes 50 to 53 hold 2, 1, 96 and 0. Read as one little-endian word they give 0x00600102, since
// 96 is 0x60.
TEST(DatatoolConditionRow, EachFlagByteLandsAtItsOffsetAndReadsBackByName)
{
    // The row is copied over the struct by the struct's size, so the two sizes must agree before
    // anything else is tried.
    ASSERT_EQ(ConditionLayout().size, sizeof(rothmel::info::conditioninf_t));
    std::vector<std::uint8_t> row(ConditionLayout().size, 0);
    write_record(ConditionLayout(), Json(R"({"id": "0x24000011", "flags_50": 2, "flags": 1, "flags_52": 96})"),
                 row.data(), "btCondition record 0");

    rothmel::info::conditioninf_t record{};
    // Copied instead of cast, because a byte buffer need not be aligned for the struct.
    std::memcpy(&record, row.data(), sizeof record);
    EXPECT_EQ(0x24000011, record.id);
    EXPECT_EQ(2, rothmel::fields::condition_flags50(record));
    EXPECT_EQ(1, record.flags);
    EXPECT_EQ(96, rothmel::fields::condition_flags52(record));
    EXPECT_EQ(0x00600102u, rothmel::fields::read_at<std::uint32_t>(record, 50)) << "the display word the units read";
    // The word's top byte has no value in the source and must stay zero, or the display word would
    // change.
    EXPECT_EQ(0, row[53]);

    const std::string text = record_text(ConditionLayout(), row.data());
    for (const char* named : {R"("flags_50":2)", R"("flags":1)", R"("flags_52":96)"})
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    EXPECT_EQ(text.find("reserved_52"), std::string::npos) << "byte 52 is named, not reserved: " << text;
}

// The values differ within each list, so an element written to the wrong slot shows up as a wrong
// number.
TEST(DatatoolConditionRow, RemovedAndReflectedIdsDurationsAndAdjustmentsLandWhereTheyAreRead)
{
    std::vector<std::uint8_t> row(ConditionLayout().size, 0);
    write_record(ConditionLayout(),
                 Json(R"({"id": "0x24000001", "removed": ["0x24000002", 0, "0x24000003"],
                          "reflected": ["0x24000001", "0x24000004"],
                          "durations": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32767], "adjustments": [1, -2]})"),
                 row.data(), "btCondition record 0");

    rothmel::info::conditioninf_t record{};
    std::memcpy(&record, row.data(), sizeof record);
    EXPECT_EQ(0x24000002, rothmel::fields::condition_removed_id(record, 0));
    // A zero in the middle keeps its slot; the ids after it do not move up.
    EXPECT_EQ(0, rothmel::fields::condition_removed_id(record, 1));
    EXPECT_EQ(0x24000003, rothmel::fields::condition_removed_id(record, 2));
    EXPECT_EQ(0x24000001, rothmel::fields::condition_reflected_id(record, 0));
    EXPECT_EQ(0x24000004, rothmel::fields::condition_reflected_id(record, 1));
    // The twelve durations are found at 6 * first + 2 * second + third index. (0, 2, 1) is element
    // 5, value 6; (1, 0, 0) is element 6, value 7; (1, 2, 1) is the last one, which holds the
    // largest signed 16-bit value.
    EXPECT_EQ(1, rothmel::fields::condition_duration_bound(record, 0, 0, 0));
    EXPECT_EQ(6, rothmel::fields::condition_duration_bound(record, 0, 2, 1));
    EXPECT_EQ(7, rothmel::fields::condition_duration_bound(record, 1, 0, 0));
    EXPECT_EQ(32767, rothmel::fields::condition_duration_bound(record, 1, 2, 1));
    // True selects the first adjustment and false the second.
    EXPECT_EQ(1, rothmel::fields::condition_adjustment(record, true));
    EXPECT_EQ(-2, rothmel::fields::condition_adjustment(record, false));
    EXPECT_EQ(0, rothmel::fields::condition_flags50(record)) << "the adjustments end before the flag bytes";
}

// 256 and -1 are the nearest values outside a byte. Each source sets a single field, so the
// refusal can only concern that one.
TEST(DatatoolConditionRow, AFlagByteThatDoesNotFitIsRefused)
{
    for (const char* source : {R"({"flags_52": 256})", R"({"flags_50": -1})"}) {
        SCOPED_TRACE(source);
        std::vector<std::uint8_t> row(ConditionLayout().size, 0);
        try {
            write_record(ConditionLayout(), Json(source), row.data(), "btCondition record 0");
            ADD_FAILURE() << "accepted";
        } catch (const data_error& error) {
            EXPECT_NE(std::string(error.what()).find("takes an integer from 0 to 255"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
