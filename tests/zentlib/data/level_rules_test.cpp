/*
 * Checks that a record's level, best level and experience stay in step with the level table and
 * with a cap. The tests create a data folder, write a table of 100 levels into it and then call
 * the rules, which read that table. Where a rule runs before the table is written, it is expected
 * to work from an empty one.
 */
#include "zentlib/data/level_rules.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"

namespace rothmel {
namespace {

// Level n begins at 100 * (n - 1) experience (level 0 and 1 at 0), records 0 to 99.
void write_level_table(const test::data_folder_t& folder)
{
    std::vector<info::levelinf_t> levels;
    for (int n = 0; n < 100; ++n) {
        auto record = test::blank<info::levelinf_t>();
        record.exp = n <= 1 ? 0 : 100 * (n - 1);
        levels.push_back(record);
    }
    folder.write("btLevel", test::fld1_of(levels));
}

TEST(LevelRules, ExperienceOfALevel)
{
    test::data_folder_t folder;
    EXPECT_EQ(levelinf_exp(1), INT32_MAX);  // empty table
    write_level_table(folder);
    // The lookup above already used the empty table, so btLevel is invalidated to let the next
    // lookup see the written records.
    tables::btLevel.invalidate();
    EXPECT_EQ(levelinf_exp(0), 0);
    EXPECT_EQ(levelinf_exp(-4), 0);
    EXPECT_EQ(levelinf_exp(2), 100);
    EXPECT_EQ(levelinf_exp(99), 9800);
    EXPECT_EQ(levelinf_exp(100), INT32_MAX);
}

TEST(LevelRules, SetLevelCapped)
{
    test::data_folder_t folder;
    write_level_table(folder);

    // Level 40 runs from 3900 to 3999. A request for 50 under a cap of 40 leaves the level alone;
    // the last argument decides whether 3950 is kept (0) or set back to 3900 (1).
    level_record_t capped{40, 40, 3950};
    EXPECT_EQ(set_level_capped(capped, 50, 40, 0), (level_change_t{0, 0, 0}));
    EXPECT_EQ(capped.exp, 3950);
    EXPECT_EQ(set_level_capped(capped, 50, 40, 1), (level_change_t{0, 0, 0}));
    EXPECT_EQ(capped.exp, 3900);  // the start of level 40

    level_record_t record{5, 8, 450};
    // The change holds a direction, then the best level before and after: -1 is a drop, 1 a rise
    // within the best level, 2 a rise past it. A request for 0 ends at level 1.
    EXPECT_EQ(set_level_capped(record, 0, 99, 0), (level_change_t{-1, 8, 8}));
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.exp, 0);

    record = {5, 8, 450};
    EXPECT_EQ(set_level_capped(record, 7, 99, 0), (level_change_t{1, 8, 8}));
    EXPECT_EQ(record.exp, 600);  // raised to the start of level 7
    EXPECT_EQ(set_level_capped(record, 12, 99, 0), (level_change_t{2, 8, 12}));
    EXPECT_EQ(record.best_level, 12);
    EXPECT_EQ(record.exp, 1100);
    EXPECT_EQ(set_level_capped(record, 3, 99, 0), (level_change_t{-1, 12, 12}));
    EXPECT_EQ(record.exp, 299);  // lowered to the end of level 3
}

TEST(LevelRules, SetExperience)
{
    test::data_folder_t folder;
    write_level_table(folder);
    level_record_t record;
    EXPECT_EQ(set_experience(record, -30, 99), (level_change_t{0, 0, 0}));
    EXPECT_EQ(record.exp, 0);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(set_experience(record, 250, 99), (level_change_t{2, 1, 3}));
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(record.exp, 250);
    // Level 20 covers 1900 to 1999, so the capped experience stops one point short of level 21.
    EXPECT_EQ(set_experience(record, 1000000, 20).to, 20);
    EXPECT_EQ(record.exp, 1999);  // kept inside level 20
}

TEST(LevelRules, LevelCapsAndFreshRecords)
{
    test::data_folder_t folder;
    EXPECT_EQ(level_cap_by_kind(0), 100);
    EXPECT_EQ(level_cap_by_kind(1), 100);
    EXPECT_EQ(level_cap_by_kind(2), 32767);

    const level_record_t zero = make_level_record(0);
    EXPECT_EQ(zero.level, 1);
    EXPECT_EQ(zero.best_level, 1);
    EXPECT_EQ(zero.exp, 0);
    write_level_table(folder);
    // 40000 is cut to 32767, which lies past the last record and therefore has INT32_MAX as its
    // experience.
    const level_record_t high = make_level_record(40000);
    EXPECT_EQ(high.level, 32767);
    EXPECT_EQ(high.best_level, 32767);
    EXPECT_EQ(high.exp, INT32_MAX);
    EXPECT_EQ(make_level_record(10).exp, 900);
}

}  // namespace
}  // namespace rothmel
