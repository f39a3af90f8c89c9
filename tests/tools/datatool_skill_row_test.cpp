// datatool's btSkill rows: the flag bytes the action playback reads by their offset in the row are
// written there, read back under their names, and refused when they do not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "json_text.h"
#include "tools/datatool/record_codec.h"
#include "tools/datatool/record_layouts.h"
#include "zentlib/data/table_records.h"

namespace {

using namespace rothmel::datatool;

// Looks the row layout up by its table name. The tests compare what it produces with fixed byte
// offsets and with skillinf_t, not only with its own dump.
const record_layout_t& SkillLayout()
{
    const record_layout_t* layout = find_record_layout("btSkill");
    EXPECT_NE(layout, nullptr);
    return *layout;
}

// Starts from a zeroed row, so a byte the JSON does not set must read as zero afterwards; the
// tests on neighbouring bytes depend on this.
std::vector<std::uint8_t> SkillRow(const std::string& json)
{
    std::vector<std::uint8_t> row(SkillLayout().size, 0);
    write_record(SkillLayout(), Json(json), row.data(), "btSkill record 0");
    return row;
}

TEST(DatatoolSkillRow, PresentationFlagBytesLandAtTheirOffsets)
{
    ASSERT_EQ(SkillLayout().size, sizeof(rothmel::info::skillinf_t));
    const std::vector<std::uint8_t> row =
        SkillRow(R"({"flags_77": 16, "flags_81": 20, "flags_83": 224, "flags_85": [8, 6, 40]})");
    // Comparing the whole row also catches a value that spills into a byte no single check would
    // look at. The array at 85 takes three bytes, 85 to 87.
    std::vector<std::uint8_t> expected(row.size(), 0);
    expected[77] = 16;
    expected[81] = 20;
    expected[83] = 224;
    expected[85] = 8;
    expected[86] = 6;
    expected[87] = 40;
    EXPECT_EQ(row, expected) << "each value at its byte and nothing else written";

    const std::string text = record_text(SkillLayout(), row.data());
    // The comma or bracket after each value is part of the search, so 16 is not found inside a
    // longer number such as 160.
    for (const char* named : {R"("flags_77":16,)", R"("flags_81":20,)", R"("flags_83":224,)", R"("flags_85":[8,6,40])"})
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    EXPECT_EQ(text.find("reserved_"), std::string::npos) << "the bytes are named, not reserved: " << text;
}

// Checks the same bytes through the struct's members and by raw offset, which ties the layout's
// names to the fields of skillinf_t.
TEST(DatatoolSkillRow, TargetingBytesAreTheRecordsOwnFields)
{
    const std::vector<std::uint8_t> bytes =
        SkillRow(R"({"target_filter": 2, "flags_76": 3, "flags_77": 16, "flags_85": [128, 1, 4]})");
    rothmel::info::skillinf_t row{};
    std::memcpy(&row, bytes.data(), sizeof(row));
    EXPECT_EQ(row.target_filter, 2);
    EXPECT_EQ(bytes[72], 2);
    EXPECT_EQ(row.flags_76, 3);
    EXPECT_EQ(row.flags_77, 16);
    // 128 does not fit a signed byte, so this also shows that the member reads its byte as
    // unsigned.
    EXPECT_EQ(row.flags_85[0], 128);
    EXPECT_EQ(row.flags_85[1], 1);
    EXPECT_EQ(row.flags_85[2], 4);
    EXPECT_EQ(bytes[87], 4);
}

TEST(DatatoolSkillRow, CostsAndTheDisplayIdLandAtTheirOffsets)
{
    const std::vector<std::uint8_t> bytes = SkillRow(R"({"mp_cost": 4, "tp_cost": -3, "level": 7, "display": "0x23000001"})");
    EXPECT_EQ(bytes[4], 4);
    // -3 is stored as 253, and the cast brings the sign back.
    EXPECT_EQ(static_cast<std::int8_t>(bytes[5]), -3);
    rothmel::info::skillinf_t row{};
    std::memcpy(&row, bytes.data(), sizeof(row));
    EXPECT_EQ(row.level, 7) << "the DP word after the two cost bytes stays its own";
    std::int32_t display = 0;
    std::memcpy(&display, bytes.data() + 8, sizeof(display));
    EXPECT_EQ(display, 0x23000001);
    const std::string text = record_text(SkillLayout(), bytes.data());
    // The dump has to print the signed value too, or building it again would meet 253 in place of
    // -3.
    EXPECT_NE(text.find(R"("tp_cost":-3)"), std::string::npos) << text;
}

// Sets the bytes around 77, 81 and 83 and expects those three to stay zero, the reverse of the
// first test.
TEST(DatatoolSkillRow, TheNamedBytesLeaveTheirNeighboursAlone)
{
    // Bytes 78, 80, 82 and 84 are fields of their own; the flag bytes between them stay apart.
    const std::vector<std::uint8_t> row =
        SkillRow(R"({"flags_78": 1, "flags": 2, "flags_82": 4, "flags_84": 16, "flags_85": [255]})");
    EXPECT_EQ(row[77], 0);
    EXPECT_EQ(row[78], 1);
    EXPECT_EQ(row[80], 2);
    EXPECT_EQ(row[81], 0);
    EXPECT_EQ(row[82], 4);
    EXPECT_EQ(row[83], 0);
    EXPECT_EQ(row[84], 16);
    EXPECT_EQ(row[85], 255);
    EXPECT_EQ(row[86], 0) << "elements left out stay zero";
    EXPECT_EQ(row[87], 0);
}

// Covers one value above a byte, one below, an array longer than its three bytes, and a reserved
// name for byte 77, which is unknown because that byte has a field name.
TEST(DatatoolSkillRow, FlagBytesThatDoNotFitAreRefused)
{
    struct refusal_case_t {
        const char* source;
        const char* message;
    };
    for (const refusal_case_t& c : {
             refusal_case_t{R"({"flags_81": 256})", R"("flags_81" takes an integer from 0 to 255)"},
             refusal_case_t{R"({"flags_77": -1})", R"("flags_77" takes an integer from 0 to 255)"},
             refusal_case_t{R"({"flags_85": [1, 2, 3, 4]})", R"("flags_85" takes an array of at most 3)"},
             refusal_case_t{R"({"reserved_77": "01"})", R"(unknown field "reserved_77")"},
         }) {
        // Adds the source to each failure reported in this round, since the cases share the same
        // lines.
        SCOPED_TRACE(c.source);
        std::vector<std::uint8_t> row(SkillLayout().size, 0);
        try {
            write_record(SkillLayout(), Json(c.source), row.data(), "btSkill record 0");
            ADD_FAILURE() << "accepted";
        } catch (const data_error& error) {
            // The expected text includes the field's name, so a refusal that blames another field
            // fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
