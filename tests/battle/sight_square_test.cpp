/*
 * Checks two overlap tests that grow a unit's area by a margin on all sides and ask whether
 * another object or unit touches it. Distance therefore counts per axis, with diagonals as near as
 * straight steps. The unit version can also test a held unit at its holder's cell.
 */
#include "battle/support/sight_square.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/unit/hold.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle {
namespace {

using test::unit_fixture;

TEST_F(unit_fixture, ObjectWithinMarginOfAUnit)
{
    struct margin_case {
        stratum::horizontal_t object;
        std::int32_t margin;
        bool near;
    };
    // The unit at 5, 5 with margin 2 covers 3 to 7 on both axes, so 3, 3 is near while 2, 5 and 5,
    // 8 are one cell outside.
    const margin_case cases[] = {
        {{5, 5}, 0, true},       {{6, 5}, 0, false},      {{6, 5}, 1, true},  {{7, 5}, 1, false},
        {{4, 4}, 1, true},       {{3, 3}, 2, true},       {{2, 5}, 2, false}, {{5, 8}, 2, false},
        {{5, 5}, -3, true},      {{6, 5}, -3, false},  // a negative margin counts as none
        {{0, 0}, INT_MAX, true},  // the grown edges do not wrap
    };
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {5, 5});
    for (const margin_case& c : cases) {
        const unit::lower_t object(unit::object_init_t{&system_, system_.take_serial(), nullptr, c.object.x, c.object.z});
        EXPECT_EQ(c.near, object_within_margin(*enemy, object, c.margin))
            << c.object.x << "," << c.object.z << " margin " << c.margin;
    }
    // A unit is an object too.
    auto other = make_enemy(test::kGoblin, 1, 0x0100, {7, 5});
    EXPECT_FALSE(object_within_margin(*enemy, *other, 1));
    EXPECT_TRUE(object_within_margin(*enemy, *other, 2));
}

TEST_F(unit_fixture, UnitOverlapsUnitFollowsTheHolderOnlyWithTheChainSwitch)
{
    auto viewer = make_enemy(test::kGoblin, 1, 0x0100, {5, 5});
    auto held = make_enemy(test::kGoblin, 1, 0x0100, {10, 10});
    auto holder = make_enemy(test::kGoblin, 1, 0x0100, {6, 5});

    struct chain_case {
        bool holding;
        bool follow_hold;
        bool near;
    };
    const chain_case cases[] = {
        {false, false, false},
        {false, true, false},  // nobody holds it: its own area
        {true, false, false},
        {true, true, true},  // tested where the holder stands
    };
    // At margin 1 the viewer reaches the holder at 6, 5 but not the held unit at 10, 10, so only
    // holding and the switch together give true.
    for (const chain_case& c : cases) {
        if (c.holding)
            unit::make_hold(*holder, *held);
        else
            unit::drop_hold(*held);
        EXPECT_EQ(c.near, unit_overlaps_unit(*viewer, *held, 1, c.follow_hold)) << c.holding << c.follow_hold;
    }
    EXPECT_FALSE(unit_overlaps_unit(*viewer, *holder, -1, false));  // beside it, no margin
    EXPECT_TRUE(unit_overlaps_unit(*viewer, *holder, 1, false));
    // The last case left the hold in place, yet without the switch the held unit's own cell
    // counts: from 5, margin 4 reaches 9 and margin 5 reaches 10.
    EXPECT_FALSE(unit_overlaps_unit(*viewer, *held, 4, false));
    EXPECT_TRUE(unit_overlaps_unit(*viewer, *held, 5, false));
}

}  // namespace
}  // namespace rothmel::battle
