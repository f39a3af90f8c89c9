// The combine: a partner of the row's kind steps up beside the hit foe, with its presentation and
// lines, and the AI's chance line over the gather count.
#include "battle/logic/actions/combine_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/act/thrown.h"
#include "battle/units_moved/moves_fixture.h"
#include "battle/actions/system_ops_fixture.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/controllers.h"
#include "battle/text/object_names.h"

namespace rothmel::battle::test {

namespace combine_test {

// Runs combine rows through the skill-use harness and calls the partner search, the AI test and
// the HP sum directly. The row's first word picks the form: 0 brings a partner to the target's
// side, 1 replaces target and partner with one new unit. Either form that succeeds leaves -1 in
// the user's distinct_count, which the AI test then reads as a refusal, so the action and the AI
// share that field.
constexpr std::int32_t kCombine = 22;
constexpr std::int32_t kEast = 2;

// A gather row: partner kind, merged kind, and the chance line from (x0, y0) to (x1, y1).
info::skillinf_t gather_row(std::int32_t partner, float x0, float x1, float y0, float y1)
{
    // The four words fill bytes 32 to 47, and the floats of the chance line start at 52. They are
    // stored as x0, x1, y0, y1, both x values before both y values.
    info::skillinf_t row = move_row(kCombine, {0, partner, kOgre, 7});
    fields::write_at<float>(row, 52, x0);
    fields::write_at<float>(row, 56, x1);
    fields::write_at<float>(row, 60, y0);
    fields::write_at<float>(row, 64, y1);
    return row;
}

TEST_F(moves_fixture, a_gather_brings_the_partner_two_cells_toward_the_target)
{
    // Target and partner share row 6 four cells apart, so the move shows in x alone: the partner
    // goes from 9 to 7 and ends facing east, against its direction of travel.
    second_goblin->move_to({5, 6});
    const auto partner = enemy_at({9, 6}, kOgre);
    const auto run = use_row(gather_row(kOgre, 0, 1, 0, 1), *goblin, {second_goblin.get()});
    EXPECT_EQ(partner->position(), (stratum::horizontal_t{7, 6}));
    EXPECT_EQ(partner->dir, kEast);
    EXPECT_EQ(goblin->ai().distinct_count, -1) << "the user never combines again";
    const act::combine_t* joined = nullptr;
    for (const auto& suborder : run->order.suborders)
        if (const auto* found = dynamic_cast<const act::combine_t*>(suborder.get()))
            joined = found;
    ASSERT_NE(joined, nullptr);
    // In the order, unit is the partner that was brought and partner is the target it joins. The
    // user goblin appears in neither field.
    EXPECT_EQ(joined->unit, number_of(*partner));
    EXPECT_EQ(joined->partner, number_of(*second_goblin));
    EXPECT_EQ(joined->move_a, 7);
    ASSERT_NE(joined->result, nullptr);
    EXPECT_EQ(joined->result->unit_cell[0], 7);
    EXPECT_EQ(joined->result->partner_cell[0], 5);
    // The expected text is built with the game's own naming helpers, so the check holds whatever
    // names the units carry.
    bttext_message_t gather_line{u"#138 <unit> <str>"};
    bttext_put_unit_of(gather_line, *partner);
    bttext_replace_tag(gather_line, bttext_tag_str, second_goblin->name(), nullptr);
    EXPECT_EQ(lines_at<0>(run->order), std::vector<std::u16string>{gather_line.text});
    EXPECT_EQ(lines_at<6>(run->order), std::vector<std::u16string>{u"#167"});
}

TEST_F(moves_fixture, a_unit_never_partners_itself)
{
    second_goblin->move_to({5, 6});
    // The user is a goblin too, so a search by kind alone would return both goblins. The whole
    // list is compared, which also rules out duplicates.
    EXPECT_EQ(logic::find_combine_partners(gather_row(kGoblin, 0, 1, 0, 1), *goblin),
              std::vector<std::shared_ptr<unit::unit_t>>{second_goblin});
    const auto lone_ogre = enemy_at({9, 6}, kOgre);
    EXPECT_TRUE(logic::find_combine_partners(gather_row(kOgre, 0, 1, 0, 1), *lone_ogre).empty());
}

TEST_F(moves_fixture, the_gather_chance_rises_with_each_turn_and_stops_after_a_combine)
{
    struct chance_case_t {
        std::string name;
        std::int32_t count;
        std::int32_t prior;
        std::int32_t answer;
        std::int32_t count_after;
    };
    // The line gives 0 at count 1 and 1 at count 2, so no draw is made.
    const std::vector<chance_case_t> cases = {
        {"first turn: count 1, chance 0", 0, 0, logic::kAiNotGood, 1},
        {"second turn: count 2, chance 1", 1, 0, logic::kAiGood, 2},
        {"combined before", -1, 0, logic::kAiNotGood, -1},
        {"a good first answer decides", 0, 1, logic::kAiGood, 0},
        {"a poor first answer decides", 5, 2, logic::kAiNotGood, 5},
    };
    // The count goes up before the line is read: a stored 0 becomes 1 and gives chance 0, a stored
    // 1 becomes 2 and gives chance 1. A nonzero prior answer is returned as it is and the count
    // stays put, as with prior 1 at count 0, where the line itself would have refused.
    for (const chance_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one goblin, so both AI fields are set again each time to keep a case
        // from starting on what the last one left.
        goblin->ai().distinct_count = c.count;
        goblin->ai().distinct_last = -1;
        EXPECT_EQ(logic::combine_ai_test(*hero, *goblin, gather_row(kOgre, 1, 2, 0, 1), c.prior), c.answer);
        EXPECT_EQ(goblin->ai().distinct_count, c.count_after);
    }
    EXPECT_EQ(logic::combine_ai_test(*hero, *companion, gather_row(kOgre, 1, 2, 0, 1), 0), logic::kAiNotGood)
        << "a unit of the player's side never combines";
}

TEST_F(moves_fixture, a_merge_spawns_the_merged_kind_in_the_targets_place_and_the_members_leave)
{
    // The recorder has to be in place before the skill is used, because the spawns and removals
    // checked below are read from it.
    system_ops_fixture operations(system_);
    second_goblin->move_to({5, 6});
    second_goblin->set_stored_hp(3.4, false);
    const auto partner = enemy_at({9, 6}, kOgre);
    partner->set_stored_hp(150.9, false);
    const auto run = use_row(move_row(kCombine, {1, kOgre, kOgre, 7}), *goblin, {second_goblin.get()});
    ASSERT_EQ(operations.spawns.size(), 1u);
    EXPECT_EQ(operations.spawns[0].cell, (stratum::horizontal_t{5, 6}));
    // The units are ordered by serial and the newcomer gets the highest, so the last entry is the
    // merged unit.
    const std::shared_ptr<unit::unit_t> merged = system_.units.rbegin()->second;
    EXPECT_EQ(merged->race(), kOgre);
    // Fractions are dropped per member before adding. Adding first would give 3.4 + 150.9 = 154.3,
    // so 154 whole HP instead of 153.
    EXPECT_EQ(merged->stored_hp(), 153.0) << "whole HP of each member: 3 + 150";
    // The target leaves first, then the partner. The user is not a member of the merge and stays
    // in the battle.
    EXPECT_EQ(operations.erased, (std::vector<serial_t>{second_goblin->serial, partner->serial}));
    EXPECT_EQ(goblin->ai().distinct_count, -1);
    bttext_message_t merged_line{u"#139 <unit>"};
    bttext_put_unit_of(merged_line, *merged);
    EXPECT_EQ(lines_at<6>(run->order), std::vector<std::u16string>{merged_line.text});
    EXPECT_EQ(lines_at<0>(run->order).size(), 1u) << "one line per partner";
}

TEST_F(moves_fixture, a_merge_without_a_spawned_unit_changes_nothing)
{
    system_ops_fixture operations(system_);
    second_goblin->move_to({5, 6});
    const auto partner = enemy_at({9, 6}, kOgre);
    // The blocked cell is diagonal to the target's {5, 6}, so this case relies on the merged kind
    // covering more than the target's own cell.
    operations.full_cells.insert({6, 7});
    const auto run = use_row(move_row(kCombine, {1, kOgre, kOgre, 7}), *goblin, {second_goblin.get()});
    EXPECT_TRUE(operations.erased.empty());
    EXPECT_EQ(second_goblin->position(), (stratum::horizontal_t{5, 6}));
    EXPECT_EQ(partner->position(), (stratum::horizontal_t{9, 6}));
    // A count still at 0, not -1, means that a failed merge does not use up the user's combine.
    EXPECT_EQ(goblin->ai().distinct_count, 0);
    EXPECT_TRUE(lines_at<6>(run->order).empty());
}

TEST_F(moves_fixture, the_merged_hp_sums_whole_hp_and_is_at_least_one)
{
    struct hp_case_t {
        double target;
        double partner;
        double merged;
    };
    // The last pair tells the two ways of rounding apart: 3.9 and 2.2 give 3 + 2 = 5, while their
    // sum 6.1 would give 6. The middle pair comes to 0 + 0 and is raised to 1.
    for (const hp_case_t& c : {hp_case_t{3.0, 0.5, 3.0}, hp_case_t{0.2, 0.3, 1.0}, hp_case_t{3.9, 2.2, 5.0}}) {
        SCOPED_TRACE(c.target);
        goblin->set_stored_hp(c.target, false);
        second_goblin->set_stored_hp(c.partner, false);
        EXPECT_EQ(logic::merged_hp({goblin, second_goblin}), c.merged);
    }
}

}  // namespace combine_test

}  // namespace rothmel::battle::test
