/*
 * Checks how collect_deviltry_skills joins two record tables, skills and grants, into one
 * collection. Each test writes its tables through a data folder, collects for a given level, and
 * compares the entries, the highest level and the rate per level value. Skill ids link the two
 * tables: a grant counts when its level is reached and its skill exists. The tables are cached, so
 * a second write within a test needs an invalidate before it is seen.
 */
#include "zentlib/data/deviltry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zentlib/data/data_fixture.h"

namespace rothmel {
namespace {

info::skillinf_t skill(std::int32_t id, std::int16_t level, std::uint8_t flags = 0)
{
    auto record = test::blank<info::skillinf_t>();
    record.id = id;
    record.level = level;
    record.flags = flags;
    return record;
}

info::deviltryinf_t grant(std::int32_t skill_id, std::uint16_t level, std::uint16_t bound = 0)
{
    auto record = test::blank<info::deviltryinf_t>();
    record.id = skill_id;
    record.grant_level = level;
    record.level_bound = bound;
    // Starts nonzero so that a test can tell a record that was set up (0) from one left alone (1).
    record.setup_marker = 1;
    return record;
}

float next_above(double rate)
{
    // Expected rates lie one float step above the quotient, so the narrowing to float must come
    // before the step.
    return std::nextafter(static_cast<float>(rate), INFINITY);
}

TEST(Deviltry, CollectsGrantedSkillsInSkillFileOrder)
{
    test::data_folder_t folder;
    // File order of the skills: 40, 10, 30, 20 (30 is kept apart).
    folder.write("btSkill", test::fld1_of(std::vector{skill(40, 10), skill(10, 5), skill(30, 7, 0x20), skill(20, 3)}));
    folder.write("btDeviltry", test::fld1_of(std::vector{grant(10, 1), grant(20, 2), grant(30, 1), grant(40, 4),
                                                         grant(50, 1), grant(10, 99)}));
    const auto collection = collect_deviltry_skills(4);
    std::vector<std::int32_t> ids;
    for (const entry_element_t& e : collection->entries)
        ids.push_back(e.entry->id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{40, 10, 20, 30}));
    // The highest level value among the collected skills, here from skill 40.
    EXPECT_EQ(collection->max_level, 10);

    // The loaded table is sorted by id, with equal ids in file order: the two grants of skill 10
    // come first and the one for skill 50 last.
    const info::deviltryinf_t* records = tables::btDeviltry.begin();
    EXPECT_EQ(records[0].setup_marker, 0);  // set up in place
    EXPECT_EQ(records[0].entry.high, 32767);
    EXPECT_EQ(records[0].entry.factor, 1.0f);
    EXPECT_EQ(records[1].setup_marker, 1);  // granted above the level: untouched
    EXPECT_EQ(records[5].setup_marker, 1);  // skill 50 is missing: untouched
}

TEST(Deviltry, LevelRatesBetweenLevelValues)
{
    test::data_folder_t folder;
    folder.write("btSkill", test::fld1_of(std::vector{skill(1, 5), skill(2, 10)}));
    folder.write("btDeviltry", test::fld1_of(std::vector{grant(1, 1), grant(2, 1)}));
    const auto collection = collect_deviltry_skills(1);
    ASSERT_EQ(collection->level_rates.size(), 2u);
    EXPECT_EQ(collection->level_rates.at(5), next_above(5.0));
    EXPECT_EQ(collection->level_rates.at(10), next_above(5.0));

    // Without this the cached grants would be used again and the bounds never seen.
    tables::btDeviltry.invalidate();
    folder.write("btDeviltry", test::fld1_of(std::vector{grant(1, 1, 4), grant(2, 1, 2)}));
    // A bound raises the running count but does not cap it: the first goes from 1 to 4, the second
    // reaches 5, already past its bound of 2.
    const auto bounded = collect_deviltry_skills(1);
    // running counts 4 (the bound) and 5: rates 5/4 and 5/1
    EXPECT_EQ(bounded->level_rates.at(5), next_above(1.25));
    EXPECT_EQ(bounded->level_rates.at(10), next_above(5.0));

    std::unique_ptr<deviltry_skills_t> holder;
    // Both grants ask for level 1, so level 0 collects nothing.
    reset_deviltry_skills(holder, collect_deviltry_skills(0));
    EXPECT_TRUE(holder->entries.empty());
    EXPECT_TRUE(holder->level_rates.empty());
}

TEST(Deviltry, RatesFollowTheLevelValuesInAscendingOrder)
{
    test::data_folder_t folder;
    folder.write("btSkill", test::fld1_of(std::vector{skill(1, 10), skill(2, 5)}));
    folder.write("btDeviltry", test::fld1_of(std::vector{grant(1, 1), grant(2, 1)}));
    // Counts 1 (level value 10) and 2 (level value 5): from 0 to 5 over 2, then 5 more over -1.
    const auto collection = collect_deviltry_skills(1);
    EXPECT_EQ(collection->level_rates.at(5), next_above(2.5));
    // One step above a negative rate lies nearer to zero.
    EXPECT_EQ(collection->level_rates.at(10), next_above(-5.0));
}

TEST(Deviltry, EmptyTablesGiveAnEmptyCollection)
{
    test::data_folder_t folder;
    const auto collection = collect_deviltry_skills(99);
    EXPECT_TRUE(collection->entries.empty());
    EXPECT_EQ(collection->max_level, 0);
}

}  // namespace
}  // namespace rothmel
