// One greedy step towards a rectangle: staying wins ties, corridors take straight steps only,
// special traps rank last when the caller avoids them, one shuffle per call.
#include "battle/logic/ai/step_toward.h"

#include <gtest/gtest.h>

#include "battle/act/move.h"
#include "battle/support/unit_geometry.h"
#include "movement_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::step_toward_area;
using logic::step_toward_cell;
using stratum::horizontal_t;

class StepToward : public movement_fixture {};

TEST_F(StepToward, StayingWinsOnTheTargetAndStillShuffles)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    logic::ai_t& ai = enemy->ai();
    ai.goal_cell = 28;
    const Xorshift::xorshift_t<64> before = ai.move_engine;
    EXPECT_EQ(1, step_toward_area(orders_, *enemy, 0, false, 0, cell({2, 2})));
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ((horizontal_t{2, 2}), enemy->position());
    EXPECT_EQ(-1, ai.goal_cell);
    EXPECT_EQ(after_shuffle(before, 8), ai.move_engine.state());

    // Without the stay candidate the unit must step, onto a cell next to the target.
    EXPECT_EQ(1, step_toward_area(orders_, *enemy, 0, true, 0, cell({2, 2})));
    ASSERT_EQ(1u, orders_.size());
    EXPECT_EQ(1, area_distance(cell({2, 2}), enemy->area()));
}

TEST_F(StepToward, AStepThatOnlyTiesWithStayingIsNotTaken)
{
    // The target covers (1, 2) and (2, 2), its centre between them: the west step ties with
    // staying on every measure.
    const stratum::both_edge_t target{{1, 2}, {3, 3}};
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    EXPECT_EQ(1, step_toward_area(orders_, *enemy, 0, false, 0, target));
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ((horizontal_t{2, 2}), enemy->position());

    EXPECT_EQ(1, step_toward_area(orders_, *enemy, 0, true, 0, target));
    EXPECT_EQ((horizontal_t{1, 2}), enemy->position());
}

TEST_F(StepToward, ACorridorStepIsNeverDiagonal)
{
    // In the open field (corridor cells) the target lies diagonally: a diagonal step would reach
    // it, a straight one only comes nearer.
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {5, 6});
    const Xorshift::xorshift_t<64> before = enemy->ai().move_engine;
    EXPECT_TRUE(step_toward_cell(orders_, *enemy, 0, true, 0, {6, 7}));
    const horizontal_t at = enemy->position();
    EXPECT_TRUE(at == (horizontal_t{6, 6}) || at == (horizontal_t{5, 7})) << at.x << ", " << at.z;
    EXPECT_EQ(after_shuffle(before, 4), enemy->ai().move_engine.state());

    // In a room the diagonal step is taken.
    auto other = make_enemy(kGoblin, 1, 0x0100, {9, 1});
    EXPECT_TRUE(step_toward_cell(orders_, *other, 0, true, 0, {10, 2}));
    EXPECT_EQ((horizontal_t{10, 2}), other->position());
}

TEST_F(StepToward, SpecialTrapsRankLastOnlyWhenAvoided)
{
    struct case_t {
        std::int32_t avoid_traps;
        bool onto_trap;
    };
    add_special_trap({3, 2});
    for (const case_t c : {case_t{1, false}, case_t{0, true}}) {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
        EXPECT_TRUE(step_toward_cell(orders_, *enemy, 0, true, c.avoid_traps, {3, 2}));
        EXPECT_EQ(c.onto_trap, enemy->position() == (horizontal_t{3, 2})) << c.avoid_traps;
        system_.units.erase(enemy->serial);
    }
}

TEST_F(StepToward, NothingToTakeMovesNothing)
{
    // A dead end of the corridor, walled in by units on both open sides.
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {5, 2});
    make_enemy(kGoblin, 1, 0x0100, {4, 2});
    make_enemy(kGoblin, 1, 0x0100, {6, 2});
    EXPECT_EQ(0, step_toward_area(orders_, *enemy, 0, true, 0, cell({9, 2})));
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ((horizontal_t{5, 2}), enemy->position());
}

}  // namespace
}  // namespace rothmel::battle::test
