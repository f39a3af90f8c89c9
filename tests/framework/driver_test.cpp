#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/driver.h"
#include "framework/frame.h"

using namespace rothmel;

namespace {

// A step that logs its start and finish.
struct step_t : driver::node_t {
    step_t(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void on_start() override { log.push_back("start " + name); }
    void on_finish() override { log.push_back("finish " + name); }
    std::vector<std::string>& log;
    std::string name;
};

struct driver_fixture : ::testing::Test {
    std::shared_ptr<step_t> step(const std::string& name) { return std::make_shared<step_t>(log, name); }
    // One frame of the scheduler.
    void frame() { advancers.advance_all(record); }

    std::vector<std::string> log;
    advancer::container_t advancers;
    std::shared_ptr<driver::container_t> scheduler = driver::container_t::create(0, advancers);
    core::frame_t record;
};

}  // namespace

TEST_F(driver_fixture, NodePushedOntoAnUnstartedNodeStartsWhenItFinishes)
{
    auto a = step("a");
    auto b = step("b");
    EXPECT_EQ(a->push(b), b);
    scheduler->push(a);
    EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
    a->finish();
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "finish a", "start b"}));
    EXPECT_TRUE(b->started);
    EXPECT_FALSE(scheduler->engine->is_empty());
}

TEST_F(driver_fixture, PushOntoAFinishedNodeStartsAtOnce)
{
    auto a = step("a");
    scheduler->push(a);
    a->finish();
    auto b = step("b");
    EXPECT_EQ(a->push(b), b);
    EXPECT_TRUE(b->started);

    // With its scheduler gone, the node is handed back unstarted.
    auto orphan = step("orphan");
    auto c = step("c");
    {
        advancer::container_t other;
        auto gone = driver::container_t::create(0, other);
        gone->push(orphan);
        orphan->finish();
    }
    EXPECT_EQ(orphan->push(c), c);
    EXPECT_FALSE(c->started);
}

TEST_F(driver_fixture, CollectOnAnEmptyContainerIsAStartedDummyThatEndsAtTheNextDrive)
{
    auto waiter = scheduler->collect();
    ASSERT_TRUE(waiter);
    EXPECT_NE(std::dynamic_pointer_cast<driver::dummy_t>(waiter), nullptr);
    EXPECT_TRUE(waiter->started);
    EXPECT_FALSE(waiter->finished);
    auto next = step("next");
    waiter->push(next);
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_TRUE(waiter->finished);
    EXPECT_EQ(log, (std::vector<std::string>{"start next"}));
}

TEST_F(driver_fixture, JoinOnAnEmptyContainerWaitsOnAFreshDummy)
{
    auto join = std::dynamic_pointer_cast<driver::stopper_t>(scheduler->join());
    ASSERT_TRUE(join);
    EXPECT_FALSE(join->started);
    ASSERT_EQ(join->holders.size(), 1u);
    frame();  // the dummy ends and starts the stopper while it still holds itself alive
    EXPECT_TRUE(join->started);
    EXPECT_FALSE(join->finished);
    frame();
    EXPECT_TRUE(join->finished);
}

TEST_F(driver_fixture, JoinOverTwoSequencesStartsItsFollowerAfterBothEnded)
{
    auto a1 = step("a1");
    auto a2 = step("a2");
    auto b1 = step("b1");
    a1->push(a2);
    scheduler->push(a1);
    scheduler->push(b1);
    auto after = step("after");
    scheduler->join()->push(after);

    a1->finish();
    a2->finish();
    frame();
    EXPECT_FALSE(after->started);
    std::weak_ptr<step_t> b1Weak = b1;
    b1->finish();
    b1.reset();  // the running list dropped its reference at the finish
    EXPECT_TRUE(b1Weak.expired());
    EXPECT_FALSE(after->started);
    a1.reset();
    a2.reset();
    frame();
    EXPECT_TRUE(after->started);
}

TEST_F(driver_fixture, StopperWithAnExpiredHolderFinishesWhenStarted)
{
    std::weak_ptr<int> gone;
    {
        auto holder = std::make_shared<int>(1);
        gone = holder;
    }
    auto stopper = driver::make_stopper(gone);
    EXPECT_FALSE(stopper->started);
    scheduler->push(stopper);
    EXPECT_TRUE(stopper->finished);

    auto holder = std::make_shared<int>(2);
    auto waiting = driver::make_stopper(holder);
    scheduler->push(waiting);
    frame();
    EXPECT_FALSE(waiting->finished);
    holder.reset();
    frame();
    EXPECT_TRUE(waiting->finished);
}

TEST_F(driver_fixture, OnEmptyRunsOnceAtTheDriveAfterTheLastNodeEnded)
{
    int calls = 0;
    scheduler->on_empty = [&] { ++calls; };
    auto a = step("a");
    scheduler->push(a);
    frame();
    EXPECT_EQ(calls, 0);
    a->finish();
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 1);

    scheduler->on_empty = std::function<void()>();
    scheduler->push(step("b"))->finish();
    EXPECT_THROW(frame(), std::bad_function_call);
}

TEST_F(driver_fixture, DummyChainsCollapseWithinOneDrive)
{
    auto first = scheduler->push(nullptr);
    auto second = first->push(nullptr);
    auto third = second->push(nullptr);
    auto last = step("last");
    third->push(last);
    frame();
    EXPECT_TRUE(third->finished);
    EXPECT_EQ(log, (std::vector<std::string>{"start last"}));
    EXPECT_TRUE(scheduler->drive_once(1.0 / 60));
    last->finish();
    EXPECT_FALSE(scheduler->drive_once(1.0 / 60));
}

TEST_F(driver_fixture, GraphGatheringVisitsSharedNodesOnceAndHonoursThePredicate)
{
    // a -> b -> d, a -> c -> d: d is reachable twice but is one leaf.
    auto a = step("a"), b = step("b"), c = step("c"), d = step("d");
    a->push(b);
    a->push(c);
    b->push(d);
    c->push(d);
    std::set<driver::node_t*> visited, leaves;
    a->gather_leaves(visited, leaves);
    EXPECT_EQ(leaves, (std::set<driver::node_t*>{d.get()}));
    EXPECT_EQ(visited.size(), 4u);

    auto e = step("e");
    b->push(e);
    int asked = 0;
    std::set<driver::node_t*> visited2, selected;
    a->gather_leaves_if([&](driver::node_t& node) {
        ++asked;
        return &node == b.get();
    }, false, visited2, selected);
    // Only leaves below the accepted node b count; nodes below b are not asked again.
    EXPECT_EQ(selected, (std::set<driver::node_t*>{d.get(), e.get()}));
    EXPECT_EQ(asked, 3);  // a, b and c; d and e sit below the accepted b
}
