// The swap, the dash and the walk through the skill-use harness: cells, facings, the dash orders
// and the walk plan, and the units that refuse.
#include "battle/logic/actions/dash_action.h"
#include "battle/logic/actions/swap_action.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "battle/units_moved/moves_fixture.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/controllers.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::test {

namespace user_moves_test {

// Runs the swap, the dash and the walk, kinds 49, 20 and 51, through the skill-use harness. A swap
// or a dash changes positions at once, so those tests read the units' cells and the dash records
// in the order. A walk leaves everyone in place here and stores a plan with the user: its start,
// the number of steps and the cell each passed ally will take. In these dash records the last
// field is true for the player and false for a companion.
constexpr std::int32_t kDash = 20;
constexpr std::int32_t kSwap = 49;
constexpr std::int32_t kWalk = 51;
constexpr std::int32_t kNorth = 0;
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kWest = 6;

struct swap_case_t {
    std::string name;
    stratum::horizontal_t target_cell;
    std::int32_t race;
    stratum::horizontal_t user_after;
    stratum::horizontal_t target_after;
};

TEST_F(moves_fixture, a_swap_exchanges_cells_by_columns_with_targets_of_either_size)
{
    // An ogre's position is the western of its two columns. From {6, 5} it covers 6 and 7, so the
    // hero at 5 goes to the far end, 7, and the ogre shifts to {5, 5}, covering 5 and 6. Together
    // they still fill columns 5 to 7.
    const std::vector<swap_case_t> cases = {
        {"one cell to the east", {6, 5}, kGoblin, {6, 5}, {5, 5}},
        {"two cells in columns 3..4", {3, 5}, kOgre, {3, 5}, {4, 5}},
        {"two cells in columns 6..7", {6, 5}, kOgre, {7, 5}, {5, 5}},
    };
    for (const swap_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        hero->move_to({5, 5});
        hero->dir = kEast;
        const auto target = enemy_at(c.target_cell, c.race);
        const auto run = use_row(move_row(kSwap, {1, 1}), *hero, {target.get()});
        EXPECT_EQ(hero->position(), c.user_after);
        EXPECT_EQ(target->position(), c.target_after);
        EXPECT_EQ(hero->dir, kEast) << "P0 nonzero keeps the facing";
        // The partner ends up facing against the user: (2 + 4) % 8 = 6, which is west.
        EXPECT_EQ(target->dir, (kEast + 4) % 8);
        EXPECT_EQ(logic::turn_dir(run->order.targets.at(0)), (kEast + 4) % 8);
        EXPECT_EQ(run->order.targets.at(0).cells2, target->area());
        EXPECT_EQ(dashes_of(run->order), (std::vector<dash_seen_t>{{number_of(*hero), kEast, c.user_after, true}}));
        // After the second case the ogre covers column 5, where the next round puts the hero, so
        // the partner must leave before the loop goes on.
        system_.remove_unit(target->serial);
    }
}

TEST_F(moves_fixture, a_swap_with_p0_zero_turns_the_user_toward_the_target_first)
{
    hero->move_to({5, 5});
    hero->dir = kNorth;
    const auto target = enemy_at({6, 5});
    const auto run = use_row(move_row(kSwap, {0, 0}), *hero, {target.get()});
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{6, 5}));
    // The turn has to come before the exchange. Worked out afterwards, the goblin would stand on
    // {5, 5} and the hero would face west.
    EXPECT_EQ(hero->dir, kEast);
    EXPECT_EQ(target->dir, kWest);
    EXPECT_EQ(run->order.user.facing, kEast);
    EXPECT_TRUE(dashes_of(run->order).empty()) << "P1 zero queues no dash";
}

TEST_F(moves_fixture, a_swap_partner_that_is_held_apart_or_too_big_a_user_is_refused)
{
    hero->move_to({5, 5});
    const auto far_goblin = enemy_at({7, 5});
    const auto held_goblin = enemy_at({5, 6});
    const auto holder = enemy_at({6, 7});
    unit::make_hold(*holder, *held_goblin);
    const auto ogre = enemy_at({3, 6}, kOgre);
    const auto beside_ogre = enemy_at({2, 5});
    struct refusal_t {
        std::string name;
        unit::unit_t* user;
        unit::unit_t* target;
    };
    const std::vector<refusal_t> cases = {
        {"not adjacent", hero.get(), far_goblin.get()},
        {"held target", hero.get(), held_goblin.get()},
        {"the user itself", hero.get(), hero.get()},
        {"a two-cell user", ogre.get(), beside_ogre.get()},
    };
    for (const refusal_t& c : cases) {
        SCOPED_TRACE(c.name);
        const stratum::horizontal_t user_cell = c.user->position(), target_cell = c.target->position();
        // Two paths must agree on a refusal: the AI test turns the pair down, and a use that is
        // made anyway leaves both units in place.
        EXPECT_EQ(logic::swap_ai_test(*c.user, *c.target, move_row(kSwap, {}), 0), logic::kAiNotGood);
        use_row(move_row(kSwap, {1, 1}), *c.user, {c.target});
        EXPECT_EQ(c.user->position(), user_cell);
        EXPECT_EQ(c.target->position(), target_cell);
    }
    // A free goblin next to the hero gets a yes, which shows that the refusals above come from
    // their conditions and not from the row.
    const auto beside = enemy_at({4, 5});
    EXPECT_EQ(logic::swap_ai_test(*hero, *beside, move_row(kSwap, {}), 0), logic::kAiGood);
}

struct dash_case_t {
    std::string name;
    stratum::horizontal_t start;
    std::int32_t facing;
    std::int32_t cells;
    stratum::horizontal_t end;
};

TEST_F(moves_fixture, a_dash_rushes_along_the_facing_or_back_and_keeps_the_facing)
{
    // A negative count moves backwards, yet the facing stays, and the record reports the facing
    // and not the direction of travel. The smallest 32-bit value has no positive counterpart, so a
    // plain negation would overflow; the hero is expected to run four cells back and stop at {1,
    // 6}.
    const std::vector<dash_case_t> cases = {
        {"three forward", {3, 6}, kEast, 3, {6, 6}},
        {"two back", {5, 6}, kEast, -2, {3, 6}},
        {"stopped by the wall", {2, 6}, kNorth, 3, {2, 5}},
        {"zero cells", {5, 6}, kEast, 0, {5, 6}},
        {"the most negative count stops at the wall", {5, 6}, kEast, std::numeric_limits<std::int32_t>::min(), {1, 6}},
    };
    for (const dash_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        hero->move_to(c.start);
        hero->dir = c.facing;
        const auto run = use_row(move_row(kDash, {c.cells, 1}), *hero, {});
        EXPECT_EQ(hero->position(), c.end);
        EXPECT_EQ(hero->dir, c.facing);
        if (c.start != c.end) {
            EXPECT_EQ(run->order.user.cells2, hero->area());
        }
        const std::vector<dash_seen_t> expected =
            c.start == c.end ? std::vector<dash_seen_t>{}
                             : std::vector<dash_seen_t>{{number_of(*hero), c.facing, c.end, true}};
        EXPECT_EQ(dashes_of(run->order), expected);
    }
}

TEST_F(moves_fixture, a_player_dashing_onto_an_ally_pushes_the_ally_back_and_stays)
{
    hero->move_to({3, 6});
    hero->dir = kEast;
    companion->move_to({5, 6});
    // With a second word of 0 the hero's own dash is not recorded, so the single record belongs to
    // the pushed companion. It lands one cell back along the hero's path, at {4, 6}.
    const auto run = use_row(move_row(kDash, {2, 0}), *hero, {});
    ASSERT_EQ(hero->position(), (stratum::horizontal_t{5, 6})) << "the ally lets the player pass";
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{4, 6}));
    EXPECT_EQ(dashes_of(run->order),
              (std::vector<dash_seen_t>{{number_of(*companion), companion->dir, {4, 6}, false}}));
}

TEST_F(moves_fixture, a_held_user_neither_dashes_nor_walks_and_says_so)
{
    hero->move_to({5, 6});
    hero->dir = kEast;
    const auto holder = enemy_at({5, 5});
    unit::make_hold(*holder, *hero);
    for (const std::int32_t kind : {kDash, kWalk}) {
        SCOPED_TRACE(kind);
        const auto run = use_row(move_row(kind, {3, 1}), *hero, {});
        EXPECT_EQ(hero->position(), (stratum::horizontal_t{5, 6}));
        // The size is asserted first because front() on an empty vector is undefined. Just the
        // leading number is compared below, so the rest of the line may change freely.
        ASSERT_EQ(lines_at<3>(run->order).size(), 1u);
        EXPECT_EQ(lines_at<3>(run->order).front().substr(0, 5), u"#223 ");
        EXPECT_FALSE(run->user->walk.has_value());
    }
}

TEST_F(moves_fixture, a_walk_through_two_busy_allies_plans_the_exchanges_and_moves_nobody)
{
    companion->move_to({3, 6});
    companion->dir = kEast;
    const auto second = make_valet(kSecondCompanion, {4, 6}, 2);
    const auto third = make_valet(kThirdCompanion, {5, 6}, 3);
    // Marked as moved, the two allies count as busy, and the walker passes them by changing
    // places.
    logic::controller_of(*second).moved = true;
    logic::controller_of(*third).moved = true;
    const auto run = use_row(move_row(kWalk, {3}), *companion, {});
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{3, 6}));
    EXPECT_EQ(second->position(), (stratum::horizontal_t{4, 6}));
    EXPECT_EQ(third->position(), (stratum::horizontal_t{5, 6}));
    ASSERT_TRUE(run->user->walk.has_value());
    EXPECT_EQ(run->user->walk->steps, 3);
    EXPECT_EQ(run->user->walk->start, (stratum::horizontal_t{3, 6}));
    // Each passed ally takes the cell the walker comes from: second goes from {4, 6} to {3, 6},
    // then third from {5, 6} to {4, 6}. With 3 steps the walker itself would end on {6, 6}.
    const std::map<std::int32_t, stratum::horizontal_t> swaps{{number_of(*second), {3, 6}},
                                                              {number_of(*third), {4, 6}}};
    EXPECT_EQ(run->user->walk->swaps, swaps);
}

TEST_F(moves_fixture, a_walk_that_cannot_leave_its_cell_plans_nothing)
{
    struct walk_case_t {
        std::string name;
        stratum::horizontal_t start;
        std::int32_t facing;
        std::int32_t cells;
    };
    // Unlike a dash, a walk has no backward form, so -3 plans nothing. The outcome stays below 2,
    // the value a planned walk gives in the open.
    const std::vector<walk_case_t> cases = {
        {"zero cells", {5, 6}, kEast, 0},
        {"a wall ahead", {5, 5}, kNorth, 2},
        {"a negative count", {5, 6}, kEast, -3},
    };
    for (const walk_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        hero->move_to(c.start);
        hero->dir = c.facing;
        const auto run = use_row(move_row(kWalk, {c.cells}), *hero, {});
        EXPECT_FALSE(run->user->walk.has_value());
        EXPECT_EQ(hero->position(), c.start);
        EXPECT_LT(logic::outcome(run->order), 2);
    }
}

TEST_F(moves_fixture, a_walk_in_the_open_plans_the_full_distance_without_swaps)
{
    hero->move_to({2, 6});
    hero->dir = kEast;
    const auto run = use_row(move_row(kWalk, {4}), *hero, {});
    ASSERT_TRUE(run->user->walk.has_value());
    EXPECT_EQ(run->user->walk->steps, 4);
    EXPECT_TRUE(run->user->walk->swaps.empty());
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{2, 6}));
    EXPECT_EQ(logic::outcome(run->order), 2);
}

}  // namespace user_moves_test

}  // namespace rothmel::battle::test
