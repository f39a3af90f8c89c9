/*
 * Checks the pace of a walking unit, the hold of a standing one, and the frames in which move,
 * still and immediate-move orders take effect. The pace tests call the calculations directly,
 * while the MoveOrders tests play orders through the recording facade, step it frame by frame and
 * read the logged commands. Both groups share the global move_rhythm, which a leading move writes
 * and a following one reads, so it must be back at zero before another test depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/act/move.h"
#include "recording_facade.h"

namespace rothmel::battle::act::act_test {
namespace {

// Stands for a move without a duration of its own, whose pace then comes from the speed class. NaN
// is unequal even to itself, so == cannot detect it.
constexpr double kMoveNaN = std::numeric_limits<double>::quiet_NaN();

struct move_pace_case_t {
    std::int32_t rhythm_before;
    std::int32_t direction;
    double duration;
    bool leader;
    std::int32_t speed_class;
    double pace;
    std::int32_t rhythm_after;
};

TEST(MovePace, FollowersMatchTheLastLeaderAndArriveJustBeforeIt)
{
    const double root2 = std::sqrt(2.0);
    // Rhythm is -1 after a straight leader, 1 after a diagonal one and 0 before either; followers
    // leave it alone. Without a duration, a follower whose direction differs from the rhythm is
    // corrected by the square root of two: 0.25 / 1.4142 = 0.1768 for a diagonal step after a
    // straight leader, 0.25 * 1.4142 = 0.3536 the other way round. With a duration, a diagonal
    // step is divided by that root even at rhythm 0.
    const std::vector<move_pace_case_t> cases{
        {0, 2, kMoveNaN, true, 0, 0.25, -1},                                  // straight leader
        {-1, 3, kMoveNaN, false, 0, 0.17677669529663687 * 0.9999, -1},       // diagonal after straight
        {-1, 2, kMoveNaN, false, 0, 0.25 * 0.9999, -1},                      // straight after straight
        {0, 1, kMoveNaN, true, 2, 0.08083333333333333, 1},                   // diagonal leader, faster
        {1, 2, kMoveNaN, false, 2, 0.3535533905932738 * 0.3233333333333333 * 0.9999, 1},
        {1, 5, kMoveNaN, false, 1, 0.25 * 0.49 * 0.9999, 1},                 // diagonal after diagonal
        {-1, 5, 0.5, true, 2, 0.5 / root2, 1},                               // a duration ignores the class
        {0, 7, 0.5, false, 0, 0.5 / root2 * 0.9999, 0},
        {0, 4, 0.4, false, 1, 0.4 * 0.9999, 0},
        {0, 3, kMoveNaN, false, 1, 0.25 * 0.49 * 0.9999, 0},                 // no rhythm yet
    };
    for (const move_pace_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "rhythm " << c.rhythm_before << " direction " << c.direction
                                        << " leader " << c.leader << " class " << c.speed_class);
        // take_move_pace reads and writes this global, so each row sets its own start instead of
        // leaning on the row before.
        move_rhythm = c.rhythm_before;
        move_t move(1, {0, 0}, c.direction, c.leader);
        move.duration = c.duration;
        move.speed_class = c.speed_class;
        EXPECT_DOUBLE_EQ(take_move_pace(move), c.pace);
        EXPECT_EQ(move_rhythm, c.rhythm_after);
    }
    // There is no fixture here to clear what the last row left behind.
    move_rhythm = 0;
}

TEST(MovePace, StillUnitIsHeldHalfARunCycleButAtLeastTheFloorUnlessTheCycleIsShorter)
{
    // The hold is half the cycle, raised to 0.375 and then capped at the cycle itself: 0.5 gives
    // 0.25 and is raised to 0.375, while 0.2 is raised to 0.375 and cut back to 0.2.
    const std::vector<std::pair<double, double>> cases{{1.2, 0.6}, {0.5, 0.375}, {0.2, 0.2}, {0.0, 0.0}, {0.75, 0.375}};
    for (const auto& [cycle, hold] : cases)
        EXPECT_DOUBLE_EQ(still_hold_time(cycle), hold) << cycle;
}

class MoveOrders : public RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        move_rhythm = 0;
        add_unit(1, 0, 0);
        add_unit(2, 0, 4);
    }
    void TearDown() override
    {
        move_rhythm = 0;
        RecordingFacade::TearDown();
    }
};

TEST_F(MoveOrders, MovesOfTwoUnitsStartInOneFrameAndASecondMoveWaitsForTheFirst)
{
    auto first = std::make_shared<move_t>(1, Interface::cell_t{1, 0}, 2, true);
    auto other = std::make_shared<move_t>(2, Interface::cell_t{1, 4}, 2, false);
    auto second = std::make_shared<move_t>(1, Interface::cell_t{2, 0}, 2, true);
    play({first, other, second});
    step(12);
    const auto walks = find("run_t", 1);
    ASSERT_EQ(walks.size(), 2u);
    const auto follower = find("run_t", 2);
    ASSERT_EQ(follower.size(), 1u);
    EXPECT_EQ(walks[0]->started, follower[0]->started);
    EXPECT_TRUE(walks[0]->in_unit_container);
    EXPECT_DOUBLE_EQ(walks[0]->argument, 0.25);
    EXPECT_DOUBLE_EQ(follower[0]->argument, 0.25 * 0.9999);
    ASSERT_GE(walks[0]->ended, walks[0]->started + 1);
    EXPECT_GE(walks[1]->started, walks[0]->ended);
    EXPECT_LE(walks[1]->started, walks[0]->ended + 1);
    EXPECT_EQ(find("actor_callback_t", 1).size(), 2u) << "one turn per step";
    EXPECT_NEAR(implement_->find_actor(1)->base_position().x, world(2, 0).x, 1e-4);
}

TEST_F(MoveOrders, StepFollowsItsUnitAndKeepsItsTokenOnlyWhileItPlays)
{
    auto move = std::make_shared<move_t>(1, Interface::cell_t{1, 0}, 2, true);
    move->follow_unit = 2;
    move->push_token = true;
    play({move});
    const auto callbacks = find("callback_t");
    ASSERT_EQ(callbacks.size(), 3u);  // the token's push, the follow, the token's release
    // Held weakly, so that the last check can tell whether the queue let go of the release node
    // after playing it.
    std::weak_ptr<driver::node_t> release = callbacks.back()->node;
    step(1);
    EXPECT_TRUE(implement_->is_following());
    step(8);
    EXPECT_GE(callbacks.back()->started, started("run_t", 1));
    EXPECT_TRUE(release.expired());
}

TEST_F(MoveOrders, StillUnitTurnsOnlyWithADirectionAndHoldsItsStep)
{
    for (const std::int32_t direction : {-1, 4}) {
        SCOPED_TRACE(direction);
        play({std::make_shared<still_t>(1, direction, false)});
        const auto waits = find("wait_time_t");
        ASSERT_EQ(waits.size(), 2u);
        EXPECT_DOUBLE_EQ(waits[0]->argument, 0.27499999999999997);
        EXPECT_DOUBLE_EQ(waits[1]->argument, 0.0) << "the fixture's puppets have no RUN2";
        EXPECT_EQ(find("actor_callback_t", 1).size(), direction == -1 ? 0u : 1u);
        const int at_play = frame_index_;
        step(6);
        EXPECT_TRUE(waits[0]->in_unit_container);
        EXPECT_FALSE(waits[1]->in_unit_container);
        // 0.275 / 0.125 is 2.2 frames, so the wait cannot be over before the third frame; the
        // upper bound leaves two more for the queue to get going.
        EXPECT_GE(waits[0]->ended, at_play + 3) << "0.275 s in frames of 0.125 s";
        EXPECT_LE(waits[0]->ended, at_play + 5);
        clear_log();
    }
}

TEST_F(MoveOrders, ImmediateMovePlacesTheActorBesideTheChain)
{
    int next = -1;
    const float facing_before = implement_->find_actor(1)->facing;
    const float kept_before = implement_->find_actor(2)->facing;
    auto placed = std::make_shared<imm_move_t>(1, Interface::cell_t{4, 4}, 6);
    auto following = std::make_shared<imm_move_t>(2, Interface::cell_t{5, 5}, -1);
    play({placed, following});
    // The marker can run in frame 0 only if neither immediate move holds up the command container.
    implement_->back->push(marker(next));
    step(2);
    EXPECT_EQ(next, 0);
    const D3DXVECTOR3 at = implement_->find_actor(1)->base_position();
    EXPECT_NEAR(at.x, world(4, 4).x, 1e-4);
    EXPECT_NEAR(at.z, world(4, 4).z, 1e-4);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(find("subside_t").size(), 2u);
    EXPECT_NE(implement_->find_actor(1)->facing, facing_before);
    // Direction -1 means the facing is left untouched, hence the exact comparison.
    EXPECT_EQ(implement_->find_actor(2)->facing, kept_before);
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
