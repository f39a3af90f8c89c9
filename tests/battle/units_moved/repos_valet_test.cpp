// The valets' repositioning: the fan behind the player's facing line, a held valet that keeps its
// cell and still anchors the next one, and the controllers marked as moved.
#include "battle/logic/actions/repos_valet_action.h"

#include <gtest/gtest.h>

#include "battle/units_moved/moves_fixture.h"
#include "battle/logic/controllers.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::test {

namespace repos_valet_test {

constexpr std::int32_t kRepos = 55;
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kSouth = 4;

TEST_F(moves_fixture, a_held_valet_keeps_its_cell_in_the_fan_and_anchors_the_next_valet)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    companion->move_to({1, 5});
    companion->dir = kSouth;
    const auto held = make_valet(kSecondCompanion, {7, 7}, 2);
    held->dir = kSouth;
    const auto holder = enemy_at({8, 7});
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
    EXPECT_FALSE(logic::plan_valet_positions(placements, *hero, move_row(kRepos, {0x22FFFFF0, 1})))
        << "a range that reaches no cell plans nothing";
    EXPECT_TRUE(placements.empty());
}

}  // namespace repos_valet_test

}  // namespace rothmel::battle::test
