// How a companion keeps the chain together: it steps into the cell its leader just left, steps
// off a cell it shares with units ahead of it (to the best-scored neighbour, diagonals or not as
// the player faces), and follows the trail of the companions ahead before the player's.
#include "battle/logic/ai/companion_following.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/act/move.h"
#include "battle/logic/ai/movement_basics.h"
#include "movement_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::horizontal_t;

class CompanionFollowing : public movement_fixture {
protected:
    // The companion's situation as its act reads it before moving: the player leads unless a
    // leader is given.
    logic::companion_situation_t situation_of(unit::valet_unit_t& valet, unit::unit_t& player,
                                              unit_ptr leader = nullptr)
    {
        logic::companion_situation_t situation(orders_, action_, valet, player);
        situation.leader = leader ? leader : player.shared_unit();
        situation.moving = true;
        situation.room = logic::room_of_unit(valet);
        return situation;
    }

    // The unit came from the cells, newest first, in this turn.
    static void walked(unit::unit_t& unit, std::vector<horizontal_t> cells)
    {
        logic::log_t& controller = logic::controller_of(unit);
        controller.history.clear();
        for (const horizontal_t p : cells)
            controller.history.push_back(number(p));
        controller.moved = true;
    }

    std::shared_ptr<act::action_t> action_;
};

TEST_F(CompanionFollowing, ACompanionStepsIntoTheCellItsLeaderJustLeft)
{
    struct case_t {
        const char* name;
        bool leader_moved;
        bool leader_still;
        horizontal_t expected;
        std::int32_t result;
    };
    const case_t cases[] = {
        {"the leader stepped on", true, false, {3, 2}, -1},
        {"the leader did not step this turn", false, false, {3, 1}, 0},
        {"the leader stands where the companion last saw it", true, true, {3, 1}, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make_player({4, 2});
        auto valet = make_valet(kCompanion, {3, 1}, 1);
        walked(*player, {{4, 2}, {3, 2}});
        player->pc().moved = c.leader_moved;
        logic::companion_situation_t situation = situation_of(*valet, *player);
        situation.leader_still = c.leader_still;
        const std::uint64_t engine = valet->ai().move_engine.state();
        EXPECT_EQ(c.result, logic::step_into_vacated(situation, *player, false));
        EXPECT_EQ(c.expected, valet->position());
        EXPECT_EQ(c.result != 0 ? 1u : 0u, orders_.size());
        EXPECT_EQ(engine, valet->ai().move_engine.state());
        clear_units();
    }
}

TEST_F(CompanionFollowing, AStackedCompanionStepsOffTowardsThePlayerAndItsNeighbours)
{
    // Sharing the player's cell in the middle of room A, every neighbour scores alike: the
    // player facing a straight direction sends the companion to a straight neighbour, facing a
    // diagonal to a diagonal one. A companion behind it in the doorway (4, 2) adds its score to
    // the east column, of which the diagonal cells go first.
    struct case_t {
        const char* name;
        std::int32_t player_facing;
        bool companion_behind;
        std::vector<horizontal_t> allowed;
    };
    const case_t cases[] = {
        {"facing east", 2, false, {{2, 1}, {3, 2}, {2, 3}, {1, 2}}},
        {"facing north-east", 1, false, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
        {"a companion behind", 1, true, {{3, 1}, {3, 3}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make_player({2, 2});
        player->dir = c.player_facing;
        auto valet = make_valet(kCompanion, {2, 2}, 1);
        if (c.companion_behind)
            make_valet(kSecondCompanion, {4, 2}, 2);
        logic::companion_situation_t situation = situation_of(*valet, *player);
        situation.stacked = {player};
        EXPECT_TRUE(logic::step_off_shared_cell(situation));
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), valet->position()), c.allowed.end())
            << valet->position().x << ", " << valet->position().z;
        ASSERT_EQ(1u, orders_.size());
        clear_units();
    }
}

TEST_F(CompanionFollowing, AStackedCompanionWithNoOpenNeighbourStays)
{
    // In the corridor between the rooms both neighbours are taken.
    auto player = make_player({5, 2});
    auto valet = make_valet(kCompanion, {5, 2}, 1);
    make_enemy(kGoblin, 1, 0x0100, {4, 2});
    make_enemy(kGoblin, 1, 0x0100, {6, 2});
    logic::companion_situation_t situation = situation_of(*valet, *player);
    situation.stacked = {player};
    const std::uint64_t engine = valet->ai().move_engine.state();
    EXPECT_FALSE(logic::step_off_shared_cell(situation));
    EXPECT_EQ((horizontal_t{5, 2}), valet->position());
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ(engine, valet->ai().move_engine.state());
}

TEST_F(CompanionFollowing, TheTrailOfTheCompanionsAheadComesBeforeThePlayers)
{
    // The player's trail lies right beside the last companion, its leader's far off in room B:
    // the leader's trail is followed all the same.
    auto player = make_player({3, 1});
    auto leader = make_valet(kCompanion, {9, 2}, 1);
    auto valet = make_valet(kSecondCompanion, {2, 2}, 2);
    walked(*player, {{3, 1}, {3, 2}});
    walked(*leader, {{9, 2}, {8, 2}});
    logic::companion_situation_t situation = situation_of(*valet, *player, leader);
    EXPECT_TRUE(logic::follow_trail(situation));
    EXPECT_EQ((horizontal_t{3, 2}), valet->position());
    EXPECT_EQ(1u, orders_.size());
}

TEST_F(CompanionFollowing, TheCompanionWalksTowardsTheNearestCellOfThePlayersTrail)
{
    auto player = make_player({6, 2});
    auto valet = make_valet(kCompanion, {2, 2}, 1);
    walked(*player, {{6, 2}, {5, 2}, {4, 2}});
    logic::companion_situation_t situation = situation_of(*valet, *player);
    EXPECT_TRUE(logic::follow_trail(situation));
    EXPECT_EQ((horizontal_t{3, 2}), valet->position());
}

TEST_F(CompanionFollowing, NoTrailNoStepAndNoDraw)
{
    auto player = make_player({6, 2});
    auto valet = make_valet(kCompanion, {2, 2}, 1);
    logic::companion_situation_t situation = situation_of(*valet, *player);
    const std::uint64_t engine = valet->ai().move_engine.state();
    EXPECT_FALSE(logic::follow_trail(situation));
    EXPECT_EQ((horizontal_t{2, 2}), valet->position());
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ(engine, valet->ai().move_engine.state());
}

}  // namespace
}  // namespace rothmel::battle::test
