/*
 * Puts wait nodes on the fixture's back or front container and steps frames to see when each one
 * finishes. The facade makes the nodes, a push starts them, and a node's followers start once it
 * has ended. A frame given false as its second argument does not count towards a wait.
 */
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "presentation/interface/waits.h"

namespace rothmel::Interface::interface_test {
namespace {

using WaitCommands = InterfaceFixture;

TEST_F(WaitCommands, CachedWaitIsSharedPerDelayAndPushedOnce)
{
    auto target = driver::make_dummy();
    wait_cache_t cache(implement_.get(), target);
    const driver::node_ptr first = cache.wait_time(0.5);
    EXPECT_EQ(cache.wait_time(0.5), first);
    EXPECT_NE(cache.wait_time(0.25), first);
    // Three calls asked for two different delays, so the target holds two nodes.
    EXPECT_EQ(target->followers.size(), 2u);
}

TEST_F(WaitCommands, WaitCountsOnlyRunningTimeFromItsStart)
{
    auto wait = std::static_pointer_cast<wait_time_t>(facade_->wait_time(0.1));
    implement_->back->push(wait);
    // This frame adds nothing. The two running ones after it take 0.1 to 0.04 and then to -0.02,
    // and the overshoot stays in remaining instead of being cut to 0.
    frame(0.06, false);
    frame(0.06);
    EXPECT_FALSE(wait->finished);
    frame(0.06);
    EXPECT_TRUE(wait->finished);
    EXPECT_NEAR(wait->remaining, -0.02, 1e-12);
}

TEST_F(WaitCommands, ZeroWaitEndsAtItsFirstRunningAdvanceAndStartsItsFollowers)
{
    bool followed = false;
    driver::node_ptr wait = facade_->wait_time(0.0);
    wait->push(facade_->call([&] { followed = true; }));
    implement_->back->push(wait);
    // A zero wait does not end inside push, nor in the stopped frame below; it needs one running
    // advance, even of length 0.
    EXPECT_FALSE(followed);
    frame(0.0, false);
    EXPECT_FALSE(followed);
    frame(0.0);
    EXPECT_TRUE(followed);
}

TEST_F(WaitCommands, WatchesEndWhenTheirObjectsAreGoneButNotWhileTimeStands)
{
    auto object = std::make_shared<int>(0);
    driver::node_ptr watch = facade_->wait_watch(object);
    driver::node_ptr empty = facade_->wait_watch(nullptr);
    implement_->back->push(watch);
    implement_->back->push(empty);
    // Drops the test's reference. The watch must not own the object itself, or it would never see
    // it go.
    object.reset();
    frame(0.1, false);
    EXPECT_FALSE(watch->finished);
    EXPECT_FALSE(empty->finished);
    frame(0.01);
    EXPECT_TRUE(watch->finished);
    EXPECT_TRUE(empty->finished);
}

TEST_F(WaitCommands, SeveralWatchesEndWhenTheLastIsGone)
{
    auto a = std::make_shared<int>(0), b = std::make_shared<int>(0), c = std::make_shared<int>(0);
    auto watch = std::static_pointer_cast<waits_watch_t>(facade_->waits_watch({a, b, c}));
    implement_->back->push(watch);
    a.reset();
    b.reset();
    frame(0.01);
    EXPECT_FALSE(watch->finished);
    // Entries of objects already gone stay in the list while another lives; it is cleared when the
    // watch ends.
    EXPECT_EQ(watch->watched.size(), 3u);
    c.reset();
    frame(0.01);
    EXPECT_TRUE(watch->finished);
    EXPECT_TRUE(watch->watched.empty());
}

TEST_F(WaitCommands, AdventureWaitHoldsUntilTheRequestsAreServed)
{
    int handled = 0;
    driver::node_ptr request = facade_->callback_with_handlers(u"A trap springs!", nullptr, [&] { ++handled; });
    driver::node_ptr wait = request->push(facade_->wait_adv());
    implement_->back->push(request);
    // The request is queued by the push itself, before any frame has run.
    ASSERT_EQ(implement_->adv_requests.size(), 1u);
    EXPECT_EQ(implement_->adv_requests.front().text, u"A trap springs!");
    EXPECT_FALSE(implement_->adv_requests.front().first);
    frame(0.1);
    EXPECT_FALSE(wait->finished);
    // The test serves the request by hand: it runs the second handler, then takes the request off
    // the queue. The wait notices at the next frame.
    implement_->adv_requests.front().second();
    implement_->adv_requests.pop_front();
    frame(0.1);
    EXPECT_TRUE(wait->finished);
    EXPECT_EQ(handled, 1);
}

TEST_F(WaitCommands, DriveWaitCallsOnceWhenTheFrontContainerHasDrained)
{
    int calls = 0;
    implement_->front->push(facade_->wait_time(0.05));
    std::weak_ptr<void> watched = facade_->wait_drive([&] { ++calls; });
    EXPECT_FALSE(watched.expired());  // the core keeps it
    // 0.03 is short of the 0.05 wait in the front container. The three frames after it bring the
    // total to 0.12, and the callback still runs just once.
    frame(0.03);
    EXPECT_EQ(calls, 0);
    frames(3, 0.03);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watched.expired());
    // With no callback and nothing left in front, the drive wait still ends and is released.
    std::weak_ptr<void> empty = facade_->wait_drive(nullptr);
    frame(0.01);
    EXPECT_TRUE(empty.expired());
}

TEST_F(WaitCommands, CallbacksReleaseWhatTheyHoldWhenReached)
{
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    driver::node_ptr wait = facade_->wait_time(0.1);
    // The token moves into the callback node, so the test keeps no owner of its own and watched
    // shows when the node lets go.
    wait->push(facade_->callback(std::move(token)));
    implement_->back->push(wait);
    EXPECT_FALSE(watched.expired());
    // Six frames make 0.12 and pass the 0.1 wait. The local wait is still alive at the check, so
    // the token is not freed merely by that node being destroyed.
    frames(6, 0.02);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
