/*
 * Checks the rules for companions: levels and experience, point pools, ranks, joining, building up
 * and erasing. The fixture installs a tuning reader backed by a map, so a test sets a rule's
 * constants by id before calling it, and ids left out fall back to the rule's own default. Tests
 * write small data tables into a temporary folder, seed the store sections, call a rule, then read
 * back both its return value and the sections. The store and the reader are shared by the whole
 * process, so the fixture clears them on both sides of a test.
 */
#include "zentlib/store/companion_rules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <map>

#include "zentlib/store/chance_rules.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

// Kept at namespace scope because the reader's lambdas capture nothing and still have to reach it.
std::map<std::uint32_t, std::int32_t> tuning;

// A fresh store and data folder, with the battle tuning values the test puts into `tuning`.
class CompanionRules : public ::testing::Test {
protected:
    CompanionRules()
    {
        tuning.clear();
        // Static, because its address is handed out below and has to stay valid after the
        // constructor returns. An id missing from the map gives the caller's fallback, so an empty
        // map tests the built-in defaults; float values come out as their fallback whatever the
        // map holds.
        static const config::tuning_reader_t reader{
            [](std::uint32_t id, std::int32_t fallback) {
                const auto it = tuning.find(id);
                return it != tuning.end() ? it->second : fallback;
            },
            [](std::uint32_t, float fallback) { return fallback; }};
        config::install_tuning_reader(&reader);
        clear_all_sections();
    }
    ~CompanionRules() override
    {
        // Uninstalled so that later tests in the process do not read this map through the reader.
        config::install_tuning_reader(nullptr);
        clear_all_sections();
    }

    // Inserts or overwrites the record straight in the section, bypassing the joining rules, so
    // level, experience and best level stay at their defaults for a new id.
    static dvalet_record_t& add(std::int32_t id, std::array<std::int32_t, 4> youkon = {})
    {
        dvalet_record_t& record = dvalet_section_for_update()[id];
        record.kind_id = id;
        record.youkon = youkon;
        return record;
    }

    // Level n begins at 100 * (n - 1) experience, records 0 to 119.
    void write_level_table()
    {
        std::vector<info::levelinf_t> levels;
        // Levels 0 and 1 both begin at 0, level 2 at 100 and level 3 at 200. The table runs past
        // 99, so a stop at 99 comes from the cap and not from the end of the table.
        for (int n = 0; n < 120; ++n) {
            auto record = test::blank<info::levelinf_t>();
            record.exp = n <= 1 ? 0 : 100 * (n - 1);
            levels.push_back(record);
        }
        folder.write("btLevel", test::fld1_of(levels));
    }

    // Companion 40's master record bounds its rank at 2.
    void write_master_table()
    {
        auto master = test::blank<info::masterinf_t>();
        master.id = 40;
        master.entries[0] = {5, 0x7FFF, 2, 0.0f};
        master.entries[1] = {0, 0, 9, 0.0f};  // unused: no bound
        folder.write("btMaster", test::fld1_of(std::vector{master}));
    }

    test::data_folder_t folder;
};

TEST_F(CompanionRules, MaxLevelFallsBackToTheSecondValueThen99)
{
    struct case_t {
        std::map<std::uint32_t, std::int32_t> values;
        std::int32_t expected;
    };
    // Id 7 wins when present, then id 8, then 99. The last case sets both and expects 30.
    const case_t cases[] = {{{}, 99}, {{{8, 50}}, 50}, {{{7, 30}, {8, 50}}, 30}};
    for (const case_t& c : cases) {
        tuning = c.values;
        EXPECT_EQ(valet_max_level(), c.expected);
    }
}

TEST_F(CompanionRules, LevelsStopAtTheCompanionCapAndRemainingExperienceFollows)
{
    write_level_table();
    dvalet_record_t& record = add(12);
    // The kind tells how the level moved: 2 for a rise past the best level so far, -1 for a fall,
    // 0 for no change of level.
    EXPECT_EQ(set_companion_level(record, 150).kind, 2);
    EXPECT_EQ(record.levels.level, 99);
    EXPECT_EQ(remaining_experience(12), 0);  // at the cap

    // Going down lands on the last point of the target level: level 3 begins at 200, so level 2
    // ends at 199. Going up, as for companion 14 below, lands on the first point, 100.
    EXPECT_EQ(set_companion_level(dvalet_section_for_update()[12], 2).kind, -1);
    EXPECT_EQ(find_companion(12).levels.exp, 199);  // the top of level 2

    dvalet_record_t& fresh = add(14);
    EXPECT_EQ(set_companion_level(fresh, 2).kind, 2);
    // 100 plus 50 is 150, still level 2, so the kind is 0 and 50 points are missing to 200.
    EXPECT_EQ(add_companion_experience(dvalet_section_for_update()[14], 50).kind, 0);
    EXPECT_EQ(remaining_experience(14), 50);  // level 3 begins at 200
    // The sum of 150 and the largest 32-bit value does not fit in 32 bits; the result has to stop
    // at the cap instead of wrapping to a negative number.
    EXPECT_EQ(add_companion_experience(dvalet_section_for_update()[14], 2147483647).kind, 2);
    EXPECT_EQ(companion_level(14), 99);
    EXPECT_EQ(remaining_experience(0), 0);
    EXPECT_EQ(remaining_experience(13), 0);
}

TEST_F(CompanionRules, YoukonSlotsShareOneLimit)
{
    add(7, {3, 10, 20, 5});
    const dvalet_record_t& record = find_companion(7);
    // Index 4 asks for the total of slots 1 to 3: 10 + 20 + 5 = 35. Other indexes past it, and
    // unknown companions, give 0.
    EXPECT_EQ(get_valet_youkon(7, 4), 35);  // slot 0 never counts
    EXPECT_EQ(get_valet_youkon(7, 2), 20);
    EXPECT_EQ(get_valet_youkon(7, 9), 0);
    EXPECT_EQ(get_valet_youkon(8, 1), 0);
    // A slot may grow to what the other two leave of the shared 50: 50 - 20 - 5 = 25. Index 4
    // gives the whole limit.
    EXPECT_EQ(youkon_limit(record, 1), 25);
    EXPECT_EQ(youkon_limit(record, 4), 50);

    // Price of one point. Slot 1 holds 10, so a target of 20 costs 10 x 3 = 30; a target of 40 is
    // cut to 25 first and costs 15 x 3 = 45; targets below the present value cost nothing.
    tuning[188] = 3;
    struct case_t {
        std::int32_t target;
        std::int32_t cost;
    };
    for (const case_t c : {case_t{20, 30}, case_t{40, 45}, case_t{5, 0}, case_t{-10, 0}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(youkon_cost(record, 1, c.target), c.cost);
    }
    // Takes the points to add, not the target: 10 more on top of 10 is the same step to 20 as
    // above.
    EXPECT_EQ(add_youkon_cost(7, 1, 10), 30);
    EXPECT_EQ(add_youkon_cost(7, 1, 0), 0);
    EXPECT_EQ(add_youkon_cost(8, 1, 10), 0);
}

TEST_F(CompanionRules, ThePlayersYoukonPoolIsClampedAndReportsTheChange)
{
    // The return value is the change after clamping, not the new value: 0 to 999 gives 999, and -3
    // is raised to 0, which gives -999. The pool itself lives in variable 4.
    EXPECT_EQ(set_youkon(5000), 999);
    EXPECT_EQ(get_ivalue(4), 999);
    EXPECT_EQ(set_youkon(-3), -999);
    EXPECT_EQ(get_ivalue(4), 0);
    tuning[186] = -5;  // a negative maximum allows nothing
    EXPECT_EQ(set_youkon(10), 0);
}

TEST_F(CompanionRules, YourikiIsHeldUnderTheLargestRankRequirement)
{
    // Id 197 is the number of ranks, and the requirement of rank n sits at id 196 + 2n: 10, 30 and
    // 20 here. They need not rise with the rank, so the limit is the largest one, 30, and not the
    // last.
    tuning = {{197, 3}, {198, 10}, {200, 30}, {202, 20}};
    EXPECT_EQ(youriki_limit(), 30);
    EXPECT_EQ(youriki_required(2), 30);
    EXPECT_EQ(youriki_required(4), 0);
    EXPECT_EQ(youriki_required(0), 0);
    // Takes the old value and the wanted one, and returns the clamped new value minus the old. 100
    // is cut to 30, a change of 30; later -4 becomes 0, a change of -30.
    EXPECT_EQ(set_valet_youriki(40, 0, 100), 30);
    EXPECT_EQ(valet_youriki(40), 30);
    EXPECT_EQ(set_valet_youriki(40, 30, 30), 0);
    EXPECT_EQ(set_valet_youriki(40, 30, -4), -30);
    // A value of 0 is stored as no entry at all.
    EXPECT_FALSE(store_sections().vyriki.get().contains(40));

    tuning[197] = 2147483647;  // a damaged rank count still answers
    EXPECT_EQ(youriki_limit(), 30);
}

TEST_F(CompanionRules, RanksAreBoundByTheMasterRecordAndPaidFromVariableThree)
{
    write_master_table();
    // The odd ids from 199 on are the prices of ranks 1 to 3: 5, 7 and 9.
    tuning = {{197, 3}, {198, 10}, {200, 30}, {202, 20}, {199, 5}, {201, 7}, {203, 9}};
    add(40);
    EXPECT_EQ(valet_youriki_rank_limit(40), 2);
    EXPECT_EQ(valet_youriki_rank_limit(41), 0);
    // 30 meets the highest requirement up to rank 2, so from here on it is the rank limit and
    // variable 3 that decide.
    set_valet_youriki(40, 0, 30);
    set_ivalue(3, 100);

    // Rank 3 is past the master record's bound, so the plan is cut to rank 2 and status -1 says
    // so. The price is the sum of the ranks passed, 5 + 7 = 12. Status 1 means the plan holds as
    // asked, 0 that there is nothing to do or it cannot be paid.
    const rank_plan_t clipped = youriki_rank_plan(40, 0, 3);
    EXPECT_EQ(clipped.status, -1);
    EXPECT_EQ(clipped.target, 2);
    EXPECT_EQ(clipped.cost, 12);
    EXPECT_EQ(clipped.required, 30);
    EXPECT_EQ(youriki_rank_plan(40, 0, 1).status, 1);
    EXPECT_EQ(youriki_rank_plan(40, 1, 1).status, 0);
    set_ivalue(3, 11);
    EXPECT_EQ(youriki_rank_plan(40, 0, 2).status, 0);  // cannot pay

    set_ivalue(3, 100);
    EXPECT_TRUE(youriki_rank_up(40, 1));
    EXPECT_EQ(valet_youriki_rank(40), 1);
    EXPECT_EQ(get_ivalue(3), 95);
    // Only rank 2 is left to buy, so 7 is paid: 95 - 7 = 88. After that the companion is at its
    // limit and the next call fails.
    EXPECT_TRUE(youriki_rank_up(40, 5));  // clipped to the limit
    EXPECT_EQ(valet_youriki_rank(40), 2);
    EXPECT_EQ(get_ivalue(3), 88);
    EXPECT_FALSE(youriki_rank_up(40, 1));
    EXPECT_FALSE(youriki_rank_up(41, 1));

    // Same convention as the points: old value, new value, change returned, and rank 0 removes the
    // entry.
    EXPECT_EQ(set_valet_youriki_rank(40, 2, 0), -2);
    EXPECT_FALSE(store_sections().ryriki.get().contains(40));
}

// Unit 50 joins at level 5 and leaves on a reset; unit 60 joins at level 1.
void write_unit_table(const test::data_folder_t& folder)
{
    auto first = test::blank<info::unitinf_t>();
    first.id = 50;
    first.valet_min_level = 5;
    // Shows up as leaves_on_reset on the record of a companion made from this unit.
    first.flags = 0x04;
    auto second = test::blank<info::unitinf_t>();
    second.id = 60;
    second.valet_min_level = 1;
    folder.write("btUnit", test::fld1_of(std::vector{first, second}));
}

TEST_F(CompanionRules, ANewCompanionStartsAtItsStartLevelOrLowerWithItsBestRemembered)
{
    write_level_table();
    write_unit_table(folder);
    // An entry from before the joining; adding the companion has to remove it.
    store_sections().cvalet.for_update()[50] = 4;

    // Level 0 asks for no particular level, so the unit's start level of 5 applies.
    const created_companion_t joined = add_companion(50, 0);
    ASSERT_NE(joined.record, nullptr);
    EXPECT_TRUE(joined.created);
    EXPECT_EQ(joined.record->levels.level, 5);
    EXPECT_EQ(joined.record->kind_id, 50);
    EXPECT_TRUE(joined.record->leaves_on_reset);
    EXPECT_FALSE(store_sections().cvalet.get().contains(50));
    // An existing companion is found rather than made again, so created is false.
    EXPECT_FALSE(create_companion(50, 0).created);
    EXPECT_EQ(create_companion(51, 3).record, nullptr);  // no unit record
    EXPECT_EQ(create_companion(0, 3).record, nullptr);

    // Removed so that the next call builds a new record, this time at a level below the start
    // level.
    dvalet_section_for_update().erase(50);
    const created_companion_t lower = create_companion(50, 2);
    ASSERT_NE(lower.record, nullptr);
    EXPECT_EQ(lower.record->levels.level, 2);
    EXPECT_EQ(lower.record->levels.exp, 100);  // the threshold of level 2
    // Joining lower does not lose the start level: 100 x (5 - 1) = 400 is kept as the best
    // experience, and the minimum level of 5 follows from it.
    EXPECT_EQ(store_sections().bexp.get().at(50), 400);  // where level 5 begins
    EXPECT_EQ(companion_minimum_level(50), 5);
}

TEST_F(CompanionRules, ANewCompanionTakesOverItsBuildRecordWithinTheYoukonLimit)
{
    write_unit_table(folder);
    // Links unit 60 to number 9. Build records are filed under that number, not under the unit id.
    auto race = test::blank<info::racenoinf_t>();
    race.key_low = 0x20020;
    race.key_high = 60;
    race.number = 9;
    folder.write("btRaceNo", test::fld1_of(std::vector{race}));
    tuning = {{197, 1}, {198, 40}};
    build_record_t build;
    build.best_exp = 300;
    build.youriki = 12;
    // The slots are filled in order against the shared 50: slot 1 takes 30, slot 2 gets the
    // remaining 20 of its 40, and the negative slot 3 becomes 0.
    build.youkon = {0, 30, 40, -5};
    store_sections().build.for_update()[9] = build;

    const created_companion_t joined = create_companion(60, 1);
    ASSERT_NE(joined.record, nullptr);
    EXPECT_EQ(joined.record->youkon, (std::array<std::int32_t, 4>{0, 30, 20, 0}));  // limit 50 shared
    EXPECT_EQ(store_sections().bexp.get().at(60), 300);
    EXPECT_EQ(valet_youriki(60), 12);
    EXPECT_FALSE(store_sections().ryriki.get().contains(60));
    // The build record is used up by joining, so it cannot be applied a second time.
    EXPECT_TRUE(build_section().empty());
}

TEST_F(CompanionRules, BuildingUpBuysBestExperienceWithVariableThree)
{
    write_level_table();
    // Costs from the top down: 1000 at level 5, then 1100, 1200, 1300, 1400.
    tuning = {{10, 5}, {11, 1000}, {13, 100}};
    // The price list depends on the tuning values, so caches are dropped after setting them, and
    // again at the end so that later tests do not meet these prices.
    reset_rule_caches();
    add(12);
    set_ivalue(3, 3000);
    // Entry n is the total price of n steps up from the best level, here 1: 1300 for level 2, plus
    // 1200 for level 3, then 1100 and 1000. The 1400 of level 1 is not charged. With true, the
    // list ends where the 3000 in variable 3 no longer suffices.
    EXPECT_EQ(valet_stat_list(12, false), (std::vector<std::int32_t>{0, 1300, 2500, 3600, 4600}));
    EXPECT_EQ(valet_stat_list(12, true), (std::vector<std::int32_t>{0, 1300, 2500}));
    EXPECT_TRUE(valet_stat_list(13, false).empty());
    EXPECT_FALSE(build_up_valet(12, 5).success);  // past the list
    EXPECT_FALSE(build_up_valet(12, 0).success);

    // Two steps cost 2500, leaving 500.
    const build_up_result_t built = build_up_valet(12, 2);
    EXPECT_TRUE(built.success);
    EXPECT_EQ(built.status, 2);
    EXPECT_EQ(built.old_best, 1);
    EXPECT_EQ(built.new_best, 3);
    EXPECT_EQ(get_ivalue(3), 500);
    EXPECT_EQ(store_sections().bexp.get().at(12), 200);  // the experience of level 3
    EXPECT_EQ(companion_level(12), 1);                   // the record keeps its own experience
    EXPECT_EQ(companion_minimum_level(12), 3);
    EXPECT_FALSE(build_up_valet(12, 1).success);  // 1100 is more than is left
    EXPECT_EQ(get_ivalue(3), 500);
    reset_rule_caches();
}

TEST_F(CompanionRules, RecordingTheBestKeepsTheHighestExperience)
{
    add(12).levels.exp = 250;
    // The stored best is above the record's 250 and has to survive; only a higher value such as
    // 450 replaces it.
    store_sections().bexp.for_update()[12] = 300;
    record_valet_best(12);
    EXPECT_EQ(store_sections().bexp.get().at(12), 300);
    dvalet_section_for_update()[12].levels.exp = 450;
    record_valet_best(12);
    EXPECT_EQ(store_sections().bexp.get().at(12), 450);
    add(14);  // no experience: no entry
    record_valet_best(14);
    EXPECT_FALSE(store_sections().bexp.get().contains(14));
}

TEST_F(CompanionRules, ErasingACompanionForgetsItEverywhere)
{
    add(12);
    set_valet_active(12, true);
    ASSERT_TRUE(store_unit_hp(12, 30.0));
    erase_valet(12);
    EXPECT_FALSE(companion_exists(12));
    EXPECT_FALSE(store_sections().avalet.get().contains(12));
    // DBL_MAX is the answer when no HP is stored for a unit.
    EXPECT_EQ(stored_unit_hp(12), DBL_MAX);
    // Zero names no companion; the call just has to return.
    erase_valet(0);
}

TEST_F(CompanionRules, AssigningALevelRecordReportsTheChange)
{
    struct case_t {
        level_record_t levels;
        std::int32_t change;
    };
    // Measured against level 4, best 8: level 9 beats the best and gives 2, level 5 is a rise
    // below it and gives 1, level 2 gives -1. The last case loses its experience but keeps its
    // level, so the change is 0.
    const case_t cases[] = {{{9, 9, 500}, 2}, {{5, 8, 400}, 1}, {{2, 8, 100}, -1}, {{4, 8, 0}, 0}};
    for (const case_t& c : cases) {
        dvalet_record_t record;
        record.levels = {4, 8, 300};
        EXPECT_EQ(assign_level_record(record, c.levels), c.change);
        EXPECT_EQ(record.levels.exp, c.levels.exp);
        EXPECT_EQ(record.levels.best_level, c.levels.best_level);
    }
}

TEST_F(CompanionRules, StatsGrowWithTheUnitsGrowthRecord)
{
    auto unit = test::blank<info::unitinf_t>();
    unit.id = 70;
    auto* bytes = reinterpret_cast<unsigned char*>(&unit);
    const std::int32_t growth_id = 5;
    const float base = 10.0f;
    // The growth record's id sits at byte 40 and the base value at byte 44, written by offset.
    std::memcpy(bytes + 40, &growth_id, sizeof growth_id);
    std::memcpy(bytes + 44, &base, sizeof base);
    folder.write("btUnit", test::fld1_of(std::vector{unit}));
    EXPECT_EQ(stats_at_level(unit, 3), 10.0);  // no growth record: the base

    auto growth = test::blank<info::growinf_t>();
    growth.id = 5;
    const double rate = 0.5, per_level = 2.0;
    std::memcpy(reinterpret_cast<unsigned char*>(&growth) + 8, &rate, sizeof rate);
    std::memcpy(reinterpret_cast<unsigned char*>(&growth) + 40, &per_level, sizeof per_level);
    folder.write("btGrow", test::fld1_of(std::vector{growth}));
    // The call above already looked for the growth table and found none; without this that answer
    // could still be in use.
    tables::btGrow.invalidate();
    // Level 3 adds two times half the base, 10, and five times 2.0, another 10, for 30 in total.
    EXPECT_EQ(stats_at_level(unit, 3), 10.0 + 2 * 5.0 + 5 * 2.0);

    EXPECT_FALSE(companion_stats(71).has_value());
    EXPECT_EQ(companion_stats(70), 10.0);  // not a companion: level 0 keeps the base
    add(70);
    set_companion_level(dvalet_section_for_update()[70], 3);
    EXPECT_EQ(companion_stats(70), 30.0);

    // Changes just the local record, which is the one passed in; the written unit table still says
    // 10.
    const float tiny = 0.25f;
    std::memcpy(bytes + 44, &tiny, sizeof tiny);
    tables::btGrow.invalidate();
    folder.remove("btGrow");
    EXPECT_EQ(stats_at_level(unit, 1), 1.0);  // never below 1
}

}  // namespace
}  // namespace rothmel
