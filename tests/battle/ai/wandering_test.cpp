// Fleeing, wandering and roaming: the distance a flight measures, the trail a wanderer avoids,
// the exit a roamer prefers, the exit a retreat takes, and what each draws.
#include "battle/logic/ai/wandering.h"

#include <gtest/gtest.h>

#include "battle/support/unit_geometry.h"
#include "movement_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::horizontal_t;

class Wandering : public movement_fixture {};

TEST_F(Wandering, FleeingMeasuresChebyshevInARoomAndManhattanInACorridor)
{
    // The point lies diagonally behind: in the corridor field only the diagonal step away takes
    // the unit to Manhattan distance 4; in a room five steps tie at Chebyshev distance 2.
    struct case_t {
        horizontal_t from;
        stratum::float_point_t point;
        std::vector<horizontal_t> expected;
    };
    const case_t cases[] = {
        {{5, 6}, {4.0f, 5.0f}, {{6, 7}}},
        {{2, 2}, {1.0f, 1.0f}, {{3, 2}, {3, 3}, {2, 3}, {3, 1}, {1, 3}}},
    };
    for (const case_t& c : cases) {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, c.from);
        enemy->ai().goal_cell = 28;
        EXPECT_TRUE(logic::flee_from_points(orders_, *enemy, 0, {c.point}));
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), enemy->position()), c.expected.end())
            << enemy->position().x << ", " << enemy->position().z;
        EXPECT_EQ(-1, enemy->ai().goal_cell);
        system_.units.erase(enemy->serial);
    }
}

TEST_F(Wandering, AFleeingUnitGainsDistanceFromItsThreat)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    auto player = make_player({8, 2});
    const std::int32_t before = area_distance(enemy->area(), player->area());
    EXPECT_TRUE(logic::flee_from_unit(orders_, *enemy, 0, *player));
    EXPECT_GT(area_distance(enemy->area(), player->area()), before);
}

TEST_F(Wandering, NothingToFleeFromOrNoTrailDrawsNothing)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {5, 2});
    const std::uint64_t before = enemy->ai().move_engine.state();
    EXPECT_FALSE(logic::flee_from_points(orders_, *enemy, 0, {}));
    EXPECT_EQ(0, logic::wander_by_memory(orders_, *enemy, 0));
    EXPECT_EQ(before, enemy->ai().move_engine.state());
    EXPECT_TRUE(orders_.empty());
}

TEST_F(Wandering, AWandererLeavesItsTrailBehind)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {5, 2});
    enemy->ai().history = {number({5, 2}), number({4, 2})};
    EXPECT_EQ(1, logic::wander_by_memory(orders_, *enemy, 0));
    EXPECT_EQ((horizontal_t{6, 2}), enemy->position());

    // Walled in: the shuffle is made, nothing can be stepped.
    make_enemy(kGoblin, 1, 0x0100, {5, 2});
    make_enemy(kGoblin, 1, 0x0100, {7, 2});
    const Xorshift::xorshift_t<64> before = enemy->ai().move_engine;
    EXPECT_EQ(-1, logic::wander_by_memory(orders_, *enemy, 0));
    EXPECT_EQ(after_shuffle(before, 8), enemy->ai().move_engine.state());
}

TEST_F(Wandering, ARoamerHeadsForAnExitItDoesNotRemember)
{
    // Room A's exits: (4, 2) and (2, 4).
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    logic::ai_t& ai = enemy->ai();
    ai.exit_memory = {number({4, 2})};
    EXPECT_TRUE(logic::roam_room(orders_, *enemy, 0, 0));
    EXPECT_EQ(number({2, 4}), ai.goal_cell);
    EXPECT_EQ((horizontal_t{2, 3}), enemy->position());

    // A goal that is still an exit of the room is kept without a draw of its own.
    const Xorshift::xorshift_t<64> before = ai.move_engine;
    EXPECT_TRUE(logic::roam_room(orders_, *enemy, 0, 0));
    EXPECT_EQ(number({2, 4}), ai.goal_cell);
    EXPECT_EQ((horizontal_t{2, 4}), enemy->position());
    EXPECT_EQ(after_shuffle(before, 8), ai.move_engine.state());

    // A room without exits.
    EXPECT_FALSE(logic::roam_room(orders_, *enemy, 0, 7));
}

TEST_F(Wandering, ARetreatNeverTakesAnExitNearerTheThreat)
{
    struct case_t {
        horizontal_t unit, threat;
        bool moves;
        stratum::grid_no goal;
        horizontal_t arrives;
    };
    const case_t cases[] = {
        // (4, 2) lies nearer the threat; (2, 4) is the unit's side.
        {{2, 3}, {3, 2}, true, number({2, 4}), {2, 4}},
        // Both exits at least as near the threat as the unit.
        {{2, 2}, {3, 3}, false, 77, {2, 2}},
    };
    for (const case_t& c : cases) {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, c.unit);
        auto threat = make_enemy(kGoblin, 1, 0x0100, c.threat);
        enemy->ai().goal_cell = 77;
        EXPECT_EQ(c.moves, logic::retreat_in_room(orders_, *enemy, 0, 0, *threat));
        EXPECT_EQ(c.goal, enemy->ai().goal_cell);
        EXPECT_EQ(c.arrives, enemy->position());
        system_.units.erase(enemy->serial);
        system_.units.erase(threat->serial);
    }
}

}  // namespace
}  // namespace rothmel::battle::test
