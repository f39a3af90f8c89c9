#include "battle/unit/hold.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

TEST_F(unit_fixture, HoldsLinkBothUnitsAndEndWithTheNextPoint)
{
    auto holder = make_enemy(test::kGoblin, 1);  // at (2, 3)
    auto held = make_enemy(test::kGoblin, 1);
    held->move_to({2, 5});
    const facing_hold_t hold = make_hold_facing(*holder, *held);
    EXPECT_EQ(4, hold.record->dir);  // south
    EXPECT_EQ(0, hold.reverse_dir);
    EXPECT_EQ(holder, lock_chain(*held));
    EXPECT_EQ(1, hold_role(*held));
    EXPECT_EQ(-1, hold_role(*holder));
    EXPECT_TRUE(in_hold(*held));
    // A fresh record: the next point is the held unit's target cell.
    EXPECT_EQ((stratum::horizontal_t{2, 5}), next_point(*hold.record));
    EXPECT_EQ((stratum::both_edge_t{{2, 5}, {3, 6}}), next_area(*hold.record));
    hold.record->current = {3, 3};  // the holder moved on: one step past the current point
    EXPECT_EQ((stratum::horizontal_t{3, 4}), next_point(*hold.record));

    // Holding a third unit frees the first one.
    auto third = make_enemy(test::kGoblin, 1);
    third->move_to({2, 3});  // on the holder's own cell: direction 0, reverse 4
    const facing_hold_t again = make_hold_facing(*holder, *third);
    EXPECT_EQ(0, again.record->dir);
    EXPECT_EQ(4, again.reverse_dir);
    EXPECT_EQ(nullptr, lock_chain(*held));
    EXPECT_EQ(0, hold_role(*held));

    const hold_end_t end = end_hold(*holder);
    EXPECT_EQ(third, end.held);
    EXPECT_EQ(holder, end.holder);
    EXPECT_EQ((stratum::horizontal_t{2, 3}), end.next);
    EXPECT_FALSE(in_hold(*holder));
    EXPECT_FALSE(in_hold(*third));
    EXPECT_EQ(nullptr, end_hold(*holder).holder);  // nothing held: all empty
}

TEST_F(unit_fixture, AHoldOfAGoneUnitEndsEmpty)
{
    auto holder = make_enemy(test::kGoblin, 1);
    auto held = make_enemy(test::kGoblin, 1);
    held->move_to({4, 3});
    const std::shared_ptr<hug_t> record = make_hold(*holder, *held);
    system_.units.erase(held->serial);
    held.reset();
    EXPECT_EQ((stratum::both_edge_t{{4, 3}, {5, 4}}), next_area(*record));
    EXPECT_EQ(nullptr, end_hold(*holder).held);
    EXPECT_EQ(nullptr, holder->hold);
}

}  // namespace
}  // namespace rothmel::battle::unit
