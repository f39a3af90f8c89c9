// The demo's range table as the game reads it: every range a demo skill names is there, and the
// records the demo shows off derive their directions as written. Needs the demo_data target.
#include <gtest/gtest.h>

#include "battle/demo_ranges_fixture.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/range_table.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {
namespace {

using logic::range_points_t;

using DemoRanges = demo_ranges_fixture;

// Sets only the id and leaves the rest of the key at its defaults. The volume is passed beside the
// key, so one id can lead to different cells: 0x220000F1 gives one cell at volume 1 and two at
// volume 2.
logic::rangeinf_t* demo_range(std::int32_t id, std::int32_t volume)
{
    logic::range_key_t key;
    key.id = id;
    return logic::rangeinf_find(key, volume);
}

TEST_F(DemoRanges, EveryRangeADemoSkillNamesIsInTheTable)
{
    std::size_t ranged = 0;
    for (std::int32_t id = 0x03000001; id <= 0x03000009; ++id) {
        const info::skillinf_t* skill = find_skillinf(id);
        ASSERT_NE(skill, nullptr) << std::hex << id;
        // The top byte tells whether the number names a range: 0x22000101 >> 24 is 0x22 and gets
        // looked up, anything else is skipped. The unsigned cast keeps a negative value from
        // smearing its sign into the result.
        if ((static_cast<std::uint32_t>(skill->effective) >> 24) != 0x22u)
            continue;
        ++ranged;
        EXPECT_NE(demo_range(skill->effective, 1), nullptr) << "range of skill " << std::hex << id;
        if (skill->value != 0) {
            EXPECT_NE(demo_range(skill->value, 1), nullptr) << "pattern of skill " << std::hex << id;
        }
    }
    // Without this floor the test would still pass if the loop skipped all nine skills.
    EXPECT_GE(ranged, 6u);
}

TEST_F(DemoRanges, TheShowcaseRecordsDeriveAsWritten)
{
    EXPECT_EQ(logic::range_offsets(demo_range(0x220000F1, 1), logic::kFullMode, 4), (range_points_t{{0, 1}}));
    EXPECT_EQ(logic::range_offsets(demo_range(0x220000F1, 2), logic::kFullMode, 4), (range_points_t{{0, 2}, {1, 2}}));
    // Direction 5 lays the cells at negative x and positive z, and they are expected row by row, x
    // rising within each z.
    EXPECT_EQ(logic::range_offsets(demo_range(0x22000104, 1), logic::kFullMode, 5),
              (range_points_t{{-2, 1}, {-1, 1}, {-2, 2}, {-1, 2}}));
    EXPECT_EQ(logic::range_offsets(demo_range(0x22000105, 1), logic::kFullMode, 0).size(), 8u)
        << "the 3 x 3 pattern without the user's own cell";
    // The lookup itself may answer with another record than the one asked for, so the id is
    // compared, after the null check.
    const logic::rangeinf_t* alone = demo_range(0x22000106, 1);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->id, 0x22000107) << "no active companions: the ring";
}

}  // namespace
}  // namespace rothmel::battle::test
