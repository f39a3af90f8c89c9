// The valets' repositioning: the fan behind the player's facing line, a held valet that keeps its
// cell and still anchors the next one, the controllers marked as moved, and the formation the
// floor remembers.
#include "battle/logic/actions/repos_valet_action.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/units_moved/moves_fixture.h"
#include "battle/logic/controllers.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/unit/hold.h"
#include "battle/support/unit_geometry.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

namespace repos_valet_test {

// Repositions the player's valets with rows of kind 55 and checks where they end, which way they
// face and what the dungeon record keeps. The row's first word names a range, and the formation
// range reads places stored in that record instead of working out new ones. Planning and moving
// are separate steps: plan_valet_positions fills a map from unit number to facing and cell, while
// a full use also moves the units.
constexpr std::int32_t kRepos = 55;
// Facings count in eighths of a turn, so the opposite of a facing is four away.
constexpr std::int32_t kNorth = 0;
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kSouth = 4;
constexpr std::int32_t kWest = 6;
constexpr std::uint32_t kFloorWidth = 12;

// Cells are numbered row by row: {6, 5} gives 6 + 5 * 12 = 66 and {7, 7} gives 91. The remembered
// formation stores this number, not a pair.
std::uint32_t index_of(stratum::horizontal_t cell)
{
    return static_cast<std::uint32_t>(cell.x) + static_cast<std::uint32_t>(cell.z) * kFloorWidth;
}

TEST_F(moves_fixture, a_held_valet_keeps_its_cell_in_the_fan_and_anchors_the_next_valet)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    companion->move_to({1, 5});
    companion->dir = kSouth;
    const auto held = make_valet(kSecondCompanion, {7, 7}, 2);
    held->dir = kSouth;
    const auto holder = enemy_at({8, 7});
    // The hold pins the valet to {7, 7} with its own facing. The plan still counts it as placed,
    // so the third valet lines up from there and not from the companion at {6, 6}.
    unit::make_hold(*holder, *held);
    const auto third = make_valet(kThirdCompanion, {2, 7}, 3);
    const auto run = use_row(move_row(kRepos, {logic::kRangeOpenFloor, 1}), *hero,
                             {companion.get(), held.get(), third.get()});
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{6, 6})) << "straight along the facing line";
    EXPECT_EQ(companion->dir, kEast);
    EXPECT_EQ(held->position(), (stratum::horizontal_t{7, 7}));
    EXPECT_EQ(held->dir, kSouth);
    EXPECT_EQ(third->position(), (stratum::horizontal_t{8, 6})) << "beside the held valet, its new anchor";
    EXPECT_EQ(third->dir, kEast);
    EXPECT_EQ(logic::turn_dir(run->order.targets.at(0)), kEast);
    EXPECT_EQ(run->order.targets.at(2).cells2, third->area());
    // Taking part is enough for the mark: the held valet gets it without having changed cell.
    for (unit::valet_unit_t* valet : {companion.get(), held.get(), third.get()})
        EXPECT_TRUE(logic::controller_of(*valet).moved);
}

TEST_F(moves_fixture, the_plan_alone_moves_nobody_and_a_range_without_cells_plans_nothing)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    companion->move_to({1, 5});
    logic::valet_placements_t placements;
    ASSERT_TRUE(logic::plan_valet_positions(placements, *hero, move_row(kRepos, {logic::kRangeOpenFloor, 1})));
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{1, 5}));
    const logic::valet_placements_t expected{{number_of(*companion), {kEast, 6, 6}}};
    EXPECT_EQ(placements, expected);
    // The map still holds the companion's entry from the first call, so finding it empty below
    // shows that a plan that fails clears it.
    EXPECT_FALSE(logic::plan_valet_positions(placements, *hero, move_row(kRepos, {0x22FFFFF0, 1})))
        << "a range that reaches no cell plans nothing";
    EXPECT_TRUE(placements.empty());
}

TEST_F(moves_fixture, the_remembered_formation_sends_each_valet_back_or_beside_its_place)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    companion->move_to({1, 5});
    const auto crowded = make_valet(kSecondCompanion, {2, 5}, 2);
    const auto unremembered = make_valet(kThirdCompanion, {3, 5}, 3);
    const auto goblin_on_its_place = enemy_at({7, 7});
    // Keyed by unit record and not by serial, with a cell number and a facing as the value. The
    // third valet has no entry, so its place comes from the player's position and facing.
    remembered_formation(dungeon_instance().for_update()) = {
        {kCompanion, {index_of({6, 5}), kWest}},
        {kSecondCompanion, {index_of({7, 7}), kSouth}},
    };
    use_row(move_row(kRepos, {logic::kRangeFormation, 0}), *hero,
            {companion.get(), crowded.get(), unremembered.get()});
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{6, 5}));
    EXPECT_EQ(companion->dir, kWest) << "the remembered facing";
    EXPECT_EQ(crowded->position(), (stratum::horizontal_t{6, 7})) << "the spiral around its place, turned its way";
    EXPECT_EQ(crowded->dir, kSouth);
    EXPECT_EQ(point_distance(unremembered->position(), hero->position()), 1) << "beside the player";
    EXPECT_EQ(unremembered->dir, kEast);
    EXPECT_TRUE(repositioned_flag(dungeon_instance().get()));
}

TEST_F(moves_fixture, a_held_valet_keeps_its_cell_in_the_remembered_formation)
{
    hero->move_to({5, 6});
    companion->move_to({1, 5});
    companion->dir = kSouth;
    const auto holder = enemy_at({1, 6});
    unit::make_hold(*holder, *companion);
    // The stored place {6, 5} is free, so it is the hold that keeps the companion at {1, 5}, with
    // its own facing south instead of the stored west.
    remembered_formation(dungeon_instance().for_update()) = {{kCompanion, {index_of({6, 5}), kWest}}};
    logic::valet_placements_t placements;
    ASSERT_TRUE(logic::plan_valet_positions(placements, *hero, move_row(kRepos, {logic::kRangeFormation, 0})));
    EXPECT_EQ(placements, (logic::valet_placements_t{{number_of(*companion), {kSouth, 1, 5}}}));
}

TEST_F(moves_fixture, the_first_fresh_formation_remembers_where_the_valets_stood)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    companion->move_to({1, 5});
    companion->dir = kSouth;
    const auto second = make_valet(kSecondCompanion, {2, 7}, 2);
    second->dir = kWest;
    const std::vector<unit::unit_t*> valets{companion.get(), second.get()};
    // The record holds no formation yet, so this use stores cells and facings as they were before
    // the move. Storing them afterwards would save the new places and leave nothing to go back to.
    use_row(move_row(kRepos, {logic::kRangeOpenFloor, 1}), *hero, valets);
    const remembered_formation_t before_regrouping{{kCompanion, {index_of({1, 5}), kSouth}},
                                                   {kSecondCompanion, {index_of({2, 7}), kWest}}};
    EXPECT_EQ(remembered_formation(dungeon_instance().get()), before_regrouping);
    // Without a real move here, the return at the end would prove nothing.
    ASSERT_NE(companion->position(), (stratum::horizontal_t{1, 5}));

    use_row(move_row(kRepos, {logic::kRangeOpenFloor, 0}), *hero, valets);
    EXPECT_EQ(remembered_formation(dungeon_instance().get()), before_regrouping) << "written only while empty";

    use_row(move_row(kRepos, {logic::kRangeFormation, 0}), *hero, valets);
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{1, 5}));
    EXPECT_EQ(companion->dir, kSouth);
    EXPECT_EQ(second->position(), (stratum::horizontal_t{2, 7}));
    EXPECT_EQ(second->dir, kWest);
}

TEST_F(moves_fixture, cells_in_the_same_column_keep_the_ranges_order_in_the_facing_row_formation)
{
    hero->move_to({5, 6});
    hero->dir = kNorth;
    companion->move_to({8, 6});
    const auto second = make_valet(kSecondCompanion, {9, 6}, 2);
    const auto third = make_valet(kThirdCompanion, {10, 6}, 3);
    use_row(move_row(kRepos, {logic::kRangeOpenFloor, 0}), *hero, {companion.get(), second.get(), third.get()});
    // Collected as a set, since the test does not care which valet takes which cell.
    std::set<std::pair<std::int32_t, std::int32_t>> taken;
    for (const unit::unit_t* valet : std::vector<const unit::unit_t*>{companion.get(), second.get(), third.get()})
        taken.insert({valet->position().x, valet->position().z});
    // Column 1 has open cells further down too, {1, 5} among them, so it is the order within the
    // column that makes rows 1 to 3 the ones taken.
    const std::set<std::pair<std::int32_t, std::int32_t>> first_column_by_rows{{1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(taken, first_column_by_rows) << "the westmost column, its cells in the range's row order";
}

}  // namespace repos_valet_test

}  // namespace rothmel::battle::test
