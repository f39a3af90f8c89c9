/*
 * Checks the commands that move, turn, lift and remove actors, and the chains they are linked
 * into. A node pushed on the back track starts at once, and its followers start when it finishes,
 * within the same frame if time is left over. The tests therefore build a chain, push its first
 * node, advance frames and compare positions, flags or the time at which a callback ran. Time that
 * a move does not use is carried to the next one by the actor, so exact durations matter.
 */
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "presentation/interface/moves.h"

namespace rothmel::Interface::interface_test {
namespace {

using ActorCommands = InterfaceFixture;

TEST_F(ActorCommands, RunMovesLinearlyOverThreeCellsPlayingRunAndAWaitedCallbackFollowsArrival)
{
    const auto walker = add_unit(1, 0, 0);
    add_unit(2, 5, 5);
    ASSERT_TRUE(walker);
    const D3DXVECTOR3 from = world(0, 0), to = world(3, 0);
    EXPECT_EQ(walker->base_position(), from);

    // A time of -1 marks a callback that has not run yet, and the waiting loop below tests for it.
    double called_at = -1.0, clock = 0.0;
    driver::node_ptr run = facade_->run(1, {3, 0}, 0.2);
    driver::node_ptr wait = run->push(facade_->wait_time(0.1));
    wait->push(facade_->call([&] { called_at = clock; }));
    implement_->back->push(run);
    // No frame has run yet: pushing the command already starts it and its animation.
    EXPECT_EQ(part(walker).animation, "run");

    constexpr double dt = 0.02;
    for (int i = 1; i <= 30; ++i) {
        clock += dt;  // the frame's end, when its callbacks run
        frame(dt);
        // Three cells at 0.2 s each make 0.6 s, and the position is a straight blend over that
        // time.
        const float t = static_cast<float>(std::min(clock / 0.6, 1.0));
        EXPECT_NEAR(walker->base_position().x, from.x + (to.x - from.x) * t, 1e-3) << "frame " << i;
        EXPECT_EQ(walker->base_position().z, from.z);
    }
    EXPECT_EQ(part(walker).animation, "run");
    // The limit of 40 frames keeps a callback that does not come from hanging the test.
    for (int i = 0; i < 40 && called_at < 0.0; ++i) {
        clock += dt;  // the frame's end, when its callbacks run
        frame(dt);
    }
    // 0.6 s of running and 0.1 s of waiting. The wait begins at the moment of arrival, so nothing
    // is lost between the two.
    EXPECT_NEAR(called_at, 0.7, 1e-9);
    EXPECT_EQ(walker->cell_x, 3);
    // The run motion is kept 0.1 s past the move, then the actor stands again.
    frames(10, dt);
    EXPECT_EQ(part(walker).animation, "stand");
}

TEST_F(ActorCommands, ChangeFaceHoldsOneRequestAndAFacelessPuppetHoldsNone)
{
    const auto actor = add_unit(1, 0, 0);
    // The puppet has no face yet. The command must still finish, and must leave no request behind.
    implement_->back->push(facade_->change_face(1, 3));
    frame(0.0);
    EXPECT_EQ(actor->face_request, nullptr);

    std::vector<puppet::face_slot_t> table(8);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(u"f"), 1);
    body(actor).face = std::make_unique<puppet::face_t>(std::move(table), nullptr, [](const puppet::face_texture_t&) {});
    implement_->back->push(facade_->change_face(1, 3));
    frame(0.0);
    ASSERT_NE(actor->face_request, nullptr);
    // Held weakly, so that the actor is the only owner and replacing the request really ends it.
    const std::weak_ptr<std::int32_t> first = actor->face_request;
    implement_->back->push(facade_->change_face(1, 6));
    frame(0.0);
    EXPECT_TRUE(first.expired()) << "the earlier request is withdrawn";
    body(actor).face->reselect();
    EXPECT_EQ(body(actor).face->current(), 6);
}

TEST_F(ActorCommands, MoveWithTimePerCellTakesItsTimeFromTheDistance)
{
    const auto walker = add_unit(1, 0, 0);
    // A negative duration is a time per cell: two cells at 0.25 s make 0.5 s. The release comes
    // 0.1 s before the end, at 0.4 s.
    auto move = std::make_shared<horizontal_move_t>(implement_.get(), 1, 2, 0, -0.25, 1.0);
    implement_->back->push(move);
    EXPECT_DOUBLE_EQ(move->duration, 0.5);
    EXPECT_DOUBLE_EQ(move->release_time, 0.4);
    frames(49, 0.01);
    EXPECT_FALSE(move->finished);
    // Slightly more than 0.01 s, so that rounding in the 49 steps before cannot leave the sum
    // short of 0.5.
    frame(0.0105);
    EXPECT_TRUE(move->finished);
    EXPECT_EQ(walker->base_position(), world(2, 0));
}

TEST_F(ActorCommands, MoveEndsOnTheStepThatSumsToItsTimeDespiteRounding)
{
    // A capped frame split into four substeps steps a sixtieth each; fifteen of them sum to
    // 0.24999999999999997, and the leader of a turn's movers takes a quarter second.
    const auto walker = add_unit(1, 0, 0);
    auto leader = std::make_shared<horizontal_move_t>(implement_.get(), 1, 1, 0, 0.25, 1.0);
    implement_->back->push(leader);
    const double substep = (1.0 / 15.0) / 4.0;
    frames(14, substep);
    EXPECT_FALSE(leader->finished);
    frame(substep);
    EXPECT_TRUE(leader->finished);
    EXPECT_EQ(walker->base_position(), world(1, 0));
    // The tiny shortfall must not count as time left over, or the next move would start with a
    // wrong offset.
    EXPECT_EQ(walker->carry_time, 0.0);
}

TEST_F(ActorCommands, OvershootStartsTheNextMoveInTheSameFrame)
{
    const auto walker = add_unit(1, 0, 0);
    auto first = std::make_shared<horizontal_move_t>(implement_.get(), 1, 1, 0, 0.1, 1.0);
    auto second = std::make_shared<horizontal_move_t>(implement_.get(), 1, 2, 0, 0.1, 1.0);
    first->push(second);
    implement_->back->push(first);
    frame(0.05);
    frame(0.06);  // 0.01 s past the first move's end
    EXPECT_TRUE(first->finished);
    ASSERT_TRUE(second->started);
    // 0.05 + 0.06 is 0.01 s more than the first move needs. The second one starts with that and is
    // a tenth of its way along.
    EXPECT_NEAR(second->elapsed, 0.01, 1e-12);
    EXPECT_NEAR(walker->base_position().x, world(1, 0).x + 0.1f * (world(2, 0).x - world(1, 0).x), 1e-4);
    // The carried time is used up once it has been taken, so that a later move does not get it
    // again.
    EXPECT_EQ(walker->carry_time, 0.0);
}

TEST_F(ActorCommands, MoveOfNoTimeEndsInItsFirstStep)
{
    const auto walker = add_unit(1, 0, 0);
    auto move = std::make_shared<horizontal_move_t>(implement_.get(), 1, 4, 0, 0.0, 1.0);
    implement_->back->push(move);
    // The release time is still the duration less 0.1 s, which puts it below zero here. A move of
    // no time must nevertheless land exactly on its cell.
    EXPECT_LT(move->release_time, 0.0);
    frame(0.01);
    EXPECT_TRUE(move->finished);
    EXPECT_EQ(walker->base_position(), world(4, 0));
}

TEST_F(ActorCommands, NegativeRunTimeIsTakenAsNone)
{
    const auto walker = add_unit(1, 0, 0);
    // horizontal_move_t reads a negative time as a time per cell. The run command must not pass
    // this one on in that sense, and ends at once instead.
    driver::node_ptr run = facade_->run(1, {1, 0}, -2.0);
    implement_->back->push(run);
    frame(0.001);
    EXPECT_TRUE(run->finished);
    EXPECT_EQ(walker->base_position(), world(1, 0));
}

TEST_F(ActorCommands, CommandOfAUnitWithoutActorFinishesAndTheChainGoesOn)
{
    bool reached = false;
    driver::node_ptr run = facade_->run(7, {3, 0}, 0.2);
    // push returns the node it was given, so the callback hangs behind the turn and not beside it.
    run->push(facade_->turn(7, 2, false, false))->push(facade_->call([&] { reached = true; }));
    implement_->back->push(run);
    // No frame is needed: commands without an actor finish as they start, and the whole chain runs
    // through in the push.
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(reached);
}

TEST_F(ActorCommands, TurnTakesDirectionsZeroToSevenAndKeepsTheFacingForOthers)
{
    const auto actor = add_unit(1, 0, 0);
    struct case_t {
        std::uint32_t direction;
        float facing;
    };
    const float half_pi = 6.2831855f * 0.125f * 2.0f;
    // The order of the cases matters, since a refused direction must keep the facing left by the
    // case before. 8 and 0xFFFFFFFF keep a quarter turn, and 1000 keeps 0.
    for (const case_t c : {case_t{2, half_pi}, case_t{8, half_pi}, case_t{0xFFFFFFFFu, half_pi}, case_t{0, 0.0f},
                           case_t{1000, 0.0f}}) {
        implement_->back->push(facade_->turn(1, c.direction, false, false));
        EXPECT_FLOAT_EQ(actor->facing, c.facing) << c.direction;
        EXPECT_FLOAT_EQ(body(actor).main_part->facing, c.facing) << c.direction;
    }
}

TEST_F(ActorCommands, DeadFadesOverHalfASecondOfRunningTimeThenErases)
{
    const auto actor = add_unit(1, 0, 0);
    const std::weak_ptr<actor_t> watched = actor;
    driver::node_ptr dead = facade_->dead(1, false);
    implement_->back->push(dead);
    // 24 frames make 0.48 s. If the stopped frame counted, its 0.1 s would already erase the
    // actor; the last 0.02 s completes the half second.
    frames(24, 0.02);
    frame(0.1, false);  // a frame in which time stands does not count
    EXPECT_TRUE(implement_->find_actor(1));
    frame(0.02);
    EXPECT_FALSE(implement_->find_actor(1));
    EXPECT_TRUE(dead->finished);
}

TEST_F(ActorCommands, DeadAtOnceVanishesAndErasesAtTheFirstRunningStep)
{
    const auto actor = add_unit(1, 0, 0);
    const auto puppet = actor->puppet.runtime;
    implement_->back->push(facade_->dead(1, true));
    // The modifiers are applied by hand because no frame has run. The alpha is compared with a
    // tiny bound and not with exact zero.
    puppet->update_modifiers();
    EXPECT_LT(puppet->alpha, 1e-300);
    // A frame of no time is not a running step, so the actor is still there.
    frame(0.0);
    EXPECT_TRUE(implement_->find_actor(1));
    frame(0.01);
    EXPECT_FALSE(implement_->find_actor(1));
}

TEST_F(ActorCommands, OddWaitMakesEveryActorBusyAndActorCommandsTheirOwn)
{
    add_unit(1, 0, 0);
    add_unit(2, 5, 5);
    EXPECT_FALSE(facade_->is_actor_busy(1));
    implement_->back->push(facade_->run(1, {2, 0}, 0.2));
    EXPECT_TRUE(facade_->is_actor_busy(1));
    EXPECT_FALSE(facade_->is_actor_busy(2));
    auto token = std::make_shared<int>(0);
    // The odd wait goes on the front track and lasts as long as the token. It belongs to no unit,
    // so it makes both actors busy, while unit 3 has no actor and stays idle.
    implement_->front->push(facade_->wait_odd(token));
    EXPECT_TRUE(facade_->is_actor_busy(2));
    EXPECT_FALSE(facade_->is_actor_busy(3));  // no actor
    token.reset();
    // 1.2 s is well past the 0.4 s run, so neither the token nor the run is left to keep an actor
    // busy.
    frames(60, 0.02);
    EXPECT_FALSE(facade_->is_actor_busy(1));
    EXPECT_FALSE(facade_->is_actor_busy(2));
}

TEST_F(ActorCommands, LaunchLiftsToSixtyAndSubsideComesBackExactly)
{
    const auto actor = add_unit(1, 0, 0);
    driver::node_ptr launch = facade_->launch(1, 2.0);
    launch->push(facade_->subside(1, 1.0));
    implement_->back->push(launch);
    // Half the lift's time gives half its height, 30 of 60, so the rise is even.
    frame(0.0774596669241483 / 2);
    EXPECT_NEAR(actor->base_position().y, 30.0f, 1e-3);
    // The extra nanosecond makes sure that the two halves together reach the end.
    frame(0.0774596669241483 / 2 + 1e-9);
    EXPECT_FLOAT_EQ(actor->base_position().y, 60.0f);
    EXPECT_TRUE(launch->finished);
    frames(200, 1.0 / 60);
    // An exact comparison: the way down must end on the ground itself and leave no small remainder
    // in the height.
    EXPECT_EQ(actor->base_position().y, 0.0f);
}

TEST_F(ActorCommands, TossReachesItsPeakAtHalfTimeAndLandsAtTheEnd)
{
    const auto actor = add_unit(1, 0, 0);
    implement_->back->push(facade_->toss(1, 8.0f, 1.0, 0.4));
    // Half of the 0.4 s is the peak and the other half brings it back down.
    frame(0.2);
    EXPECT_NEAR(actor->base_position().y, 8.0f, 1e-4);
    frame(0.2);
    EXPECT_NEAR(actor->base_position().y, 0.0f, 1e-4);
}

TEST_F(ActorCommands, DropPullsThePuppetBackFromTheCameraOnlyOnce)
{
    const auto actor = add_unit(1, 0, 0);
    driver::node_ptr drop = facade_->drop(1, 1.0);
    implement_->back->push(drop);
    for (int i = 0; i < 10; ++i) {
        frame(1.0 / 60);
        ASSERT_TRUE(body(actor).front_bias_overrides);
        // The command runs through every frame but may add its override only once; otherwise the
        // list would grow with each one.
        EXPECT_EQ(body(actor).front_bias_overrides->size(), 1u);
    }
    frames(300, 1.0 / 60);
    EXPECT_TRUE(drop->finished);
    EXPECT_FLOAT_EQ(actor->base_position().y, -52.5f);
}

TEST_F(ActorCommands, LinkedChainWaitsUntilTheOtherReachesThePoint)
{
    add_unit(1, 0, 0);
    bool b_went_on = false;
    driver::node_ptr a = facade_->wait_time(0.1);
    driver::node_ptr b = facade_->wait_time(0.0);
    // Linking hangs a callback behind chain A and a wait for it behind chain B.
    link_chains(*facade_, *a, *b);
    // The new callback has to go behind that wait, the last follower of B. Pushed on B itself it
    // would start beside the wait and not be held up.
    b->followers.back()->push(facade_->call([&] { b_went_on = true; }));
    implement_->back->push(a);
    implement_->back->push(b);
    // 0.08 s is still short of A's 0.1 s, although B's own wait of no time is long over.
    frames(4, 0.02);
    EXPECT_FALSE(b_went_on);
    frames(2, 0.02);  // chain A reaches its callback at 0.1 s
    frame(0.02);
    EXPECT_TRUE(b_went_on);
}

TEST_F(ActorCommands, FreeTrackGoesOnWhenItsStartEndsBesideTheMainChain)
{
    double track_at = -1.0, main_at = -1.0, clock = 0.0;
    driver::node_ptr start = facade_->wait_time(0.1);
    implement_->back->push(start);
    driver::node_ptr track = facade_->open_free_track(start);
    // The track's head starts as soon as it is opened, yet what hangs behind it waits for the end
    // of the start node.
    EXPECT_TRUE(track->started);
    track->push(facade_->call([&] { track_at = clock; }));
    // The main chain waits a further 0.5 s after the same start, so the two callbacks show that
    // neither track holds up the other.
    start->push(facade_->wait_time(0.5))->push(facade_->call([&] { main_at = clock; }));
    for (int i = 0; i < 50; ++i) {
        clock += 0.02;
        frame(0.02);
    }
    EXPECT_NEAR(track_at, 0.12, 0.03);
    EXPECT_NEAR(main_at, 0.62, 0.03);
}

TEST_F(ActorCommands, TrackPairAdvanceMakesBothChainsWaitAndDropsThePending)
{
    double a_at = -1.0, b_at = -1.0, clock = 0.0;
    // Chain A waits for nothing and chain B for 0.1 s, and a wait of a full second is pending for
    // A.
    track_pair_t pair{facade_->wait_time(0.0), facade_->wait_time(0.1), {facade_->wait_time(1.0)}, {}};
    implement_->back->push(pair.tail_a);
    implement_->back->push(pair.tail_b);
    pair.advance(*facade_, 0.2);
    EXPECT_TRUE(pair.pending_a.empty());
    // After the advance the tails stand behind the added wait, so whatever is pushed now follows
    // it.
    pair.tail_a->push(facade_->call([&] { a_at = clock; }));
    pair.tail_b->push(facade_->call([&] { b_at = clock; }));
    for (int i = 0; i < 30; ++i) {
        clock += 0.02;
        frame(0.02);
    }
    // Each wait counts from the pass after it starts.
    EXPECT_GE(a_at, 0.2);
    // The upper bound shows that the pending second did not delay chain A.
    EXPECT_LE(a_at, 0.25);
    EXPECT_NEAR(b_at - a_at, 0.1, 0.021);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
