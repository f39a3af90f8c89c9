/*
 * Checks when the orders of one batch start relative to each other and to work already queued. A
 * play_context_t collects the steps of a batch, keeps the last node of each unit's track, and
 * queues its closing work when it is destroyed, which is why many tests build it in an inner scope
 * and call record() after it. Time is then stepped in frames of 0.125 s, and markers and logged
 * walks tell which frame each piece ran in. Bounds often allow a frame or two for passing from one
 * node to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "battle/act/play_context.h"
#include "recording_facade.h"

namespace rothmel::battle::act::act_test {
namespace {

// A toppable kind that queues one given command behind its start and ends with it.
class context_probe_order_t final : public toppable_t {
public:
    context_probe_order_t(std::int32_t subject, std::int32_t mode, driver::node_ptr work)
        : toppable_t(subject, mode), work(std::move(work))
    {
    }
    void body(driver::node_ptr& out, Interface::interface_t&, const start_t& start) override
    {
        // Noted during the call, because the context pointer is cleared again once the batch has
        // been played.
        had_context = context != nullptr;
        // The pushed command becomes the order's end, so whatever is queued after the order waits
        // for it.
        out = start->push(work);
    }
    driver::node_ptr work;
    bool had_context = false;
};

class PlayContext : public RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        add_unit(1, 0, 0);
        add_unit(2, 0, 5);
        add_unit(3, 5, 5);
    }
    // A walk of the unit over three cells (0.75 s) in the unit container or in the command
    // container; unit 1 walks back and forth between (0, 0) and (3, 0).
    void walk(std::int32_t unit, bool in_unit_container = true)
    {
        const auto container = in_unit_container ? implement_->front : implement_->back;
        Interface::cell_t cell{5, 2};
        // Three cells from where unit 3 is placed, (5, 5).
        if (unit == 1) {
            // The destination flips on each call, so a second walk in the same test still has
            // three cells to cover.
            cell = {away_ ? 0 : 3, 0};
            away_ = !away_;
        }
        container->push(facade_->run(unit, cell, 0.25));
    }
    bool away_ = false;
    // The int receives the frame in which the order's work starts. Tests set it to -1 first, so -1
    // afterwards means it has not run.
    std::shared_ptr<context_probe_order_t> probe(std::int32_t subject, std::int32_t mode, int& frame_started)
    {
        return std::make_shared<context_probe_order_t>(subject, mode, marker(frame_started));
    }
    int walk_end(std::int32_t unit) const
    {
        const auto walks = find("run_t", unit);
        // -2 stands for no recorded walk. Callers assert that the end is at least 1 before
        // comparing with it, so a missing walk fails the test instead of satisfying a bound.
        return walks.empty() ? -2 : walks.front()->ended;
    }
};

TEST_F(PlayContext, EmptyBatchQueuesNothing)
{
    play({});
    // A null entry in the batch is skipped, not dereferenced.
    play({nullptr});
    EXPECT_TRUE(log.empty());
}

TEST_F(PlayContext, PendingRegardReturnsAfterTheUnitContainersWork)
{
    walk(1);
    record();
    {
        play_context_t context(facade_.get());
        // Setting these fields queues nothing yet; the callbacks come from the end of this scope.
        context.regard_pending = true;
        context.regard_area = {2, 2, 4, 4};
    }
    record();
    const auto callbacks = find("callback_t");
    ASSERT_EQ(callbacks.size(), 2u);  // the regard's end, then the camera's turn to the area
    // Twelve frames are 1.5 s, twice the length of the walk.
    step(12);
    ASSERT_GE(walk_end(1), 1);
    for (const recorded_command_t* callback : callbacks) {
        EXPECT_GE(callback->started, walk_end(1));
        EXPECT_LE(callback->started, walk_end(1) + 1);
    }
}

TEST_F(PlayContext, UnitlessOrderStartsAtOnceOrAfterTheUnitContainer)
{
    for (const bool wait_units : {true, false}) {
        SCOPED_TRACE(wait_units);
        walk(1);
        int ran = -1;
        auto order = probe(0, 0, ran);
        order->wait_units = wait_units;
        // The frame counter runs on through the loop, as clear_log() empties only the log, so the
        // second pass needs its own reference frame.
        const int at_play = frame_index_;
        play({order});
        EXPECT_TRUE(order->had_context);
        EXPECT_EQ(order->context, nullptr);
        EXPECT_FALSE(order->fresh);
        step(12);
        // With wait_units set the order starts in the very frame it is played; without it the
        // order starts after the walk in the unit container.
        if (wait_units) {
            EXPECT_EQ(ran, at_play);
        } else {
            ASSERT_GE(walk_end(1), 1);
            EXPECT_GE(ran, walk_end(1));
            EXPECT_LE(ran, walk_end(1) + 1);
        }
        clear_log();
    }
}

// Mode 2 waits for the unit's work in the unit container, any other mode in the command
// container; work in the other container does not hold the order.
TEST_F(PlayContext, WaitingOrderStartsBehindItsUnitsWorkInTheModesContainer)
{
    const std::vector<std::tuple<std::int32_t, bool, bool>> cases{
        // mode, work in the unit container, waits
        {2, true, true}, {2, false, false}, {0, false, true}, {0, true, false}, {1, false, true}};
    for (const auto& [mode, in_unit_container, waits] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " unit container " << in_unit_container);
        walk(1, in_unit_container);
        int ran = -1;
        const int at_play = frame_index_;
        play({probe(1, mode, ran)});
        step(12);
        ASSERT_GE(walk_end(1), 1);
        if (waits) {
            EXPECT_GE(ran, walk_end(1));
            EXPECT_LE(ran, walk_end(1) + 2);
        } else {
            // The walk takes about six frames, so an order that had waited for it could not meet
            // this bound.
            EXPECT_LE(ran, at_play + 2);
        }
        clear_log();
    }
}

TEST_F(PlayContext, OrderWithSubjectAndTargetsWaitsForEveryUnitAndMovesTheSubjectLast)
{
    // Only the last listed target is busy, and in the command container, which is the one mode 0
    // looks at.
    walk(3, false);
    int ran = -1;
    auto order = probe(1, 0, ran);
    order->targets = {2, 3};
    play({order});
    // The subject is moved to the end of the targets and its own field is cleared to 0, so one
    // list holds every unit to wait for.
    EXPECT_EQ(order->unit, 0);
    EXPECT_EQ(order->targets, (std::vector<std::int32_t>{2, 3, 1}));
    step(12);
    ASSERT_GE(walk_end(3), 1);
    EXPECT_GE(ran, walk_end(3));
}

TEST_F(PlayContext, ChainedOrderContinuesTheSubjectsTrackAndBecomesItsEnd)
{
    int first = -1, second = -1, third = -1;
    auto opening = std::make_shared<context_probe_order_t>(1, 0, facade_->wait_time(0.5));
    opening->chain = true;
    auto chained = probe(1, 0, first);
    chained->chain = true;
    chained->targets = {2};
    auto of_target = probe(2, 0, second);
    of_target->chain = true;
    auto unitless = probe(0, 0, third);
    unitless->chain = true;
    play_context_t context(facade_.get());
    opening->run(context);
    // The node is kept so that the next run can be seen to replace the end of the track.
    const driver::node_ptr track = context.tracks.at(1);
    chained->run(context);
    EXPECT_EQ(chained->unit, 1) << "a found track leaves the order as it is";
    EXPECT_NE(context.tracks.at(1), track);
    // A chained order also becomes the end of its targets' tracks, which is how the later order of
    // unit 2 comes to wait behind it.
    EXPECT_EQ(context.tracks.at(2), context.tracks.at(1));
    of_target->run(context);
    unitless->run(context);
    // Unit 0 means no unit, so such an order leaves no track behind and starts in frame 0.
    EXPECT_TRUE(context.tracks.find(0) == context.tracks.end());
    record();
    step(8);
    ASSERT_EQ(find("wait_time_t").size(), 1u);
    // 0.5 / 0.125 = 4 frames.
    EXPECT_EQ(first, started("wait_time_t") + 4) << "behind the 0.5 s wait";
    EXPECT_GE(second, first);
    EXPECT_EQ(third, 0);
}

TEST_F(PlayContext, MovesOfDifferentUnitsStartTogetherAndASecondMoveOfAUnitWaits)
{
    {
        play_context_t context(facade_.get());
        context.begin_unit_step(1)->push(facade_->run(1, {3, 0}, 0.25));
        context.begin_unit_step(2)->push(facade_->run(2, {3, 5}, 0.25));
        // Unit 1 already has a step in this context, so this walk goes behind the first one.
        // Together they last 1.5 s, or 12 of the 16 frames stepped.
        context.begin_unit_step(1)->push(facade_->run(1, {3, 3}, 0.25));
    }
    record();
    step(16);
    const auto first = find("run_t", 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->started, started("run_t", 2));
    EXPECT_LE(first[0]->started, 1);
    EXPECT_GE(first[1]->started, first[0]->ended);
    EXPECT_LE(first[1]->started, first[0]->ended + 1);
}

TEST_F(PlayContext, ActionAfterAMoveStartsAQuarterSecondLater)
{
    int plain = -1, after_move = -1;
    {
        play_context_t context(facade_.get());
        context.begin_action_step(3, std::vector<std::int32_t>{}, 0, false)->push(marker(plain));
    }
    record();
    step(6);
    // The delay an action has anyway is measured first and subtracted later, leaving just what the
    // move adds.
    const int plain_delay = plain;
    clear_log();
    // Both measurements must count from frame 0 for their difference to mean anything.
    frame_index_ = 0;
    {
        play_context_t context(facade_.get());
        // An empty step of another unit is enough to count as a move before the action.
        context.begin_unit_step(1);
        context.begin_action_step(3, std::vector<std::int32_t>{}, 0, false)->push(marker(after_move));
    }
    record();
    step(6);
    EXPECT_EQ(after_move - plain_delay, 2) << "0.25 s in frames of 0.125 s";
}

TEST_F(PlayContext, ActionsOfOneCombinationShareTheStartAndOnlyTheFirstPassesTheHold)
{
    auto hold_token = std::make_shared<int>(0);
    int first = -1, second = -1, other = -1;
    {
        play_context_t context(facade_.get());
        // The wait lasts as long as the token is alive, so resetting the token is what lets the
        // held work go.
        context.hold = facade_->wait_watch(hold_token);
        context.begin_action_step(1, std::vector<std::int32_t>{2}, 7, false)->push(marker(first));
        // Locked to keep the shared start alive for comparison with the node the next action of
        // combination 7 gets.
        const driver::node_ptr shared_start = context.group_end.lock();
        const driver::node_ptr joined = context.begin_action_step(3, std::vector<std::int32_t>{}, 7, false);
        EXPECT_EQ(joined, shared_start);
        joined->push(marker(second));
        // Combination 8 opens a new group, so its first action has to pass the hold again.
        context.begin_action_step(2, std::vector<std::int32_t>{}, 8, false)->push(marker(other));
    }
    record();
    step(4);
    EXPECT_EQ(first, -1) << "held";
    EXPECT_EQ(other, -1) << "held";
    // The second action hangs on the shared start and not behind the first action's hold, so it
    // runs while the token still exists.
    EXPECT_GE(second, 0);
    EXPECT_LE(second, 2);
    hold_token.reset();
    step(4);
    EXPECT_GE(first, 5);
    EXPECT_GE(other, 5);
}

TEST_F(PlayContext, HeldStepPassesTheHoldThenWaitsForItsOwnStartToGo)
{
    auto hold_token = std::make_shared<int>(0);
    int ran = -1;
    driver::node_ptr step_node;
    {
        play_context_t context(facade_.get());
        context.hold = facade_->wait_watch(hold_token);
        step_node = context.begin_unit_step(2);
        EXPECT_EQ(context.tracks.at(2), step_node);
        // With a hold pending, the step handed back is a stopper, and that same node becomes the
        // unit's track.
        EXPECT_EQ(recording_kind_of(*step_node), "stopper_t");
        step_node->push(marker(ran));
    }
    record();
    step(4);
    EXPECT_EQ(ran, -1);
    hold_token.reset();
    step(3);
    EXPECT_GE(ran, 5);
    EXPECT_LE(ran, 6);
}

TEST_F(PlayContext, CombineLatchIsHeldUntilTheBatchsUnitWorkHasPlayed)
{
    // Weak, so the test itself does not keep the latch alive.
    std::weak_ptr<std::int32_t> latch;
    walk(1);
    {
        play_context_t context(facade_.get());
        const driver::node_ptr tail = facade_->wait_time(0.0);
        implement_->back->push(tail);
        context.add_combine(tail, 1, nullptr);
        EXPECT_FALSE(context.combine_seen) << "no record, no latch";
        // The record is only held, never read: any object stands in for it.
        context.add_combine(tail, 1, std::make_shared<int>(0));
        EXPECT_TRUE(context.combine_seen);
        latch = context.combine_latch;
    }
    record();
    step(2);
    // After two frames the walk of about six is still going, and the queued work must still own
    // the latch.
    EXPECT_FALSE(latch.expired());
    step(10);
    ASSERT_GE(walk_end(1), 1);
    EXPECT_TRUE(latch.expired());
}

TEST_F(PlayContext, TurnEndClearsTheRhythmOnlyWhenAsked)
{
    for (const bool reset : {false, true}) {
        // A value other than 0, so that clearing it can be told from leaving it alone.
        move_rhythm = -1;
        play({std::make_shared<turnend_t>(true, reset)});
        EXPECT_EQ(move_rhythm, reset ? 0 : -1);
    }
    move_rhythm = 0;
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
