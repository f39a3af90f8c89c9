#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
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

// A step bound to a key, as the presentation binds its commands to units.
struct keyed_t : step_t {
    keyed_t(std::vector<std::string>& log, std::int64_t key) : step_t(log, "keyed"), key(key) {}
    std::int64_t selection_key() const override { return key; }
    std::int64_t key;
};

std::set<driver::node_t*> leaf_set(const driver::leaf_walk_t& walk)
{
    return {walk.leaves.begin(), walk.leaves.end()};
}

struct driver_fixture : ::testing::Test {
    std::shared_ptr<step_t> step(const std::string& name) { return std::make_shared<step_t>(log, name); }
    std::shared_ptr<keyed_t> keyed(std::int64_t key) { return std::make_shared<keyed_t>(log, key); }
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

// One follower is held in the node, more in a block: either way they start in push order, each
// once, and the node keeps none after its finish.
TEST_F(driver_fixture, FollowersStartInTheOrderTheyWerePushed)
{
    for (int count = 1; count <= 3; ++count) {
        log.clear();
        auto a = step("a");
        std::vector<std::string> expected{"start a", "finish a"};
        for (int i = 0; i < count; ++i) {
            a->push(step(std::to_string(i)));
            expected.push_back("start " + std::to_string(i));
        }
        ASSERT_EQ(a->followers.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(a->followers.back(), a->followers.begin()[count - 1]);
        scheduler->push(a);
        a->finish();
        EXPECT_EQ(log, expected) << count << " followers";
        EXPECT_TRUE(a->followers.empty());
    }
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
    driver::leaf_walk_t walk;
    a->gather_leaves(walk);
    EXPECT_EQ(walk.leaves, (std::vector<driver::node_t*>{d.get()}));
    EXPECT_EQ(walk.visited, 4u);

    auto e = step("e");
    b->push(e);
    int asked = 0;
    driver::leaf_walk_t selecting;
    a->gather_leaves_if([&](driver::node_t& node) {
        ++asked;
        return &node == b.get();
    }, false, selecting);
    // Only leaves below the accepted node b count; nodes below b are not asked again.
    EXPECT_EQ(leaf_set(selecting), (std::set<driver::node_t*>{d.get(), e.get()}));
    EXPECT_EQ(asked, 3);  // a, b and c; d and e sit below the accepted b
}

TEST_F(driver_fixture, ASharedNodeMetFirstOffTheSelectedPathIsStillSelectedBelowTheAcceptedOne)
{
    // a -> b -> d, a -> c -> d with c accepted: the walk meets d through b first.
    auto a = step("a"), b = step("b"), c = step("c"), d = step("d");
    a->push(b);
    a->push(c);
    b->push(d);
    c->push(d);
    driver::leaf_walk_t walk;
    a->gather_leaves_if([&](driver::node_t& node) { return &node == c.get(); }, false, walk);
    EXPECT_EQ(walk.leaves, (std::vector<driver::node_t*>{d.get()}));
    EXPECT_EQ(walk.visited, 4u);
}

// The leaves below the nodes of some keys, from the nodes filed as they were pushed, against a
// walk of every running graph that asks each node, over random graphs: chains built loose and
// pushed whole, nodes pushed behind running, queued and finished ones, joins behind several
// leaves, finishes in any order.
TEST_F(driver_fixture, BoundLeavesFromTheFilesMatchAWalkOfEveryGraph)
{
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<driver::node_t>> nodes;
        const auto make = [&]() -> std::shared_ptr<driver::node_t> {
            const int kind = pick(5);
            if (kind == 0) return keyed(driver::node_t::kEveryKey);
            if (kind <= 2) return keyed(1 + pick(3));
            return step("plain");
        };
        for (int op = 0; op < 40; ++op) {
            const int what = pick(6);
            if (what == 0 || nodes.empty()) {
                nodes.push_back(scheduler->push(make()));
            } else if (what == 1) {
                // A loose chain of two, pushed whole behind a node.
                auto head = make();
                head->push(make());
                nodes.push_back(nodes[pick(static_cast<int>(nodes.size()))]->push(head));
            } else if (what == 2) {
                const std::vector<std::int64_t> keys{1 + pick(3)};
                nodes.push_back(scheduler->collect_bound(keys));
            } else if (what == 3) {
                nodes[pick(static_cast<int>(nodes.size()))]->finish();
            } else {
                nodes.push_back(nodes[pick(static_cast<int>(nodes.size()))]->push(make()));
            }
        }
        for (const std::vector<std::int64_t>& keys : {std::vector<std::int64_t>{1}, {2, 3}, {4}}) {
            driver::leaf_walk_t filed, walked;
            scheduler->engine->gather_bound(keys, filed);
            const driver::predicate_t selected = [&](driver::node_t& node) {
                return !node.finished && driver::node_t::selects(node.selection_key(), keys);
            };
            scheduler->engine->gather(&selected, walked);
            EXPECT_EQ(leaf_set(filed), leaf_set(walked));
            EXPECT_EQ(filed.leaves.size(), leaf_set(filed).size());
        }
        for (const auto& node : nodes) node->finish();
        frame();
    }
}

TEST_F(driver_fixture, BoundCollectWaitsForTheKeysWorkQueuedBehindOtherWork)
{
    auto other = step("other");
    scheduler->push(other);
    auto mine = keyed(1);
    auto after_mine = step("after mine");
    mine->push(after_mine);
    other->push(mine);  // queued, not started
    auto beside = keyed(2);
    scheduler->push(beside);
    auto tail = std::dynamic_pointer_cast<driver::stopper_t>(scheduler->collect_bound({1}));
    ASSERT_TRUE(tail);
    ASSERT_EQ(tail->holders.size(), 1u);
    EXPECT_EQ(tail->holders.front().lock().get(), after_mine.get());

    // Once the key's work has finished, nothing of it is selected: a dummy stands in.
    other->finish();
    mine->finish();
    after_mine->finish();
    EXPECT_NE(std::dynamic_pointer_cast<driver::dummy_t>(scheduler->collect_bound({1})), nullptr);
}

TEST_F(driver_fixture, BoundCollectWalksEveryGraphOnceTwoEnginesGraphsJoin)
{
    advancer::container_t others;
    auto second = driver::container_t::create(0, others);
    auto here = keyed(1);
    scheduler->push(here);
    auto there = step("there");
    second->push(there);
    auto shared = step("shared");
    there->push(shared);
    here->push(shared);  // reached from both engines' graphs
    auto tail = std::dynamic_pointer_cast<driver::stopper_t>(scheduler->collect_bound({1}));
    ASSERT_TRUE(tail);
    ASSERT_EQ(tail->holders.size(), 1u);
    EXPECT_EQ(tail->holders.front().lock().get(), shared.get());
    EXPECT_TRUE(scheduler->engine->shares_graphs);
    EXPECT_TRUE(second->engine->shares_graphs);
}

// Nodes outlive the scheduler whose graphs they were filed in: pushing behind them, finishing
// them, starting what follows and letting go of a node that ended there touch nothing of the
// engine that is gone (the sanitizers of the test build report any use of it), and a node
// pushed afterwards is filed nowhere.
TEST_F(driver_fixture, NodesFiledInAGoneSchedulerFinishWithoutIt)
{
    auto running = keyed(1);
    auto queued = keyed(1);
    scheduler->push(running);
    running->push(queued);  // filed at the push, not started
    ASSERT_EQ(queued->filed_key, 1);
    auto ended = keyed(2);
    scheduler->push(ended);
    ended->finish();
    scheduler.reset();
    ended.reset();
    advancers.advance_all(record);  // the engine's entry expires and is dropped

    auto late = keyed(1);
    queued->push(late);
    EXPECT_EQ(late->filed_key, driver::node_t::kUnbound);
    running->finish();
    queued->finish();
    late->finish();
    EXPECT_EQ(queued->filed_key, driver::node_t::kUnbound);
    EXPECT_TRUE(queued->finished);
    EXPECT_FALSE(queued->started);
}

namespace {

// A node whose call finishes it and then still writes to it, as a command's advance may.
struct self_ending_t : driver::node_t {
    explicit self_ending_t(bool& alive_after) : alive_after(alive_after) {}
    void guarded_call()
    {
        const call_guard_t guard(*this);
        const std::weak_ptr<node_t> self = weak_from_this();
        finish();
        ++calls_after_finish;
        alive_after = !self.expired();
    }
    bool& alive_after;
    int calls_after_finish = 0;
};

}  // namespace

// The running list holds the node alone: a finish inside a guarded call hands that reference to
// the guard, so the node lives to the end of the call (the sanitizers report a write to it once
// gone) and goes with the guard.
TEST_F(driver_fixture, ANodeFinishingInAGuardedCallLivesToTheEndOfTheCall)
{
    bool alive_after = false;
    auto node = std::make_shared<self_ending_t>(alive_after);
    const std::weak_ptr<self_ending_t> watch = node;
    scheduler->push(node);
    self_ending_t* const raw = node.get();
    node.reset();
    ASSERT_FALSE(watch.expired());

    raw->guarded_call();
    EXPECT_TRUE(alive_after);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(scheduler->drive_once(1.0 / 60));
}

namespace {

// A step that also logs its end of life.
struct mortal_t : step_t {
    using step_t::step_t;
    ~mortal_t() override { log.push_back("gone " + name); }
};

}  // namespace

// The running list holds what runs in the order it started, a node finished amid it leaving the
// rest in place, and lets the rest go with the scheduler, first started first.
TEST_F(driver_fixture, RunningNodesStayInStartOrderAndGoWithTheSchedulerFirstStartedFirst)
{
    for (const char* name : {"a", "b", "c", "d"}) scheduler->push(std::make_shared<mortal_t>(log, name));
    driver::leaf_walk_t walk;
    scheduler->engine->gather(nullptr, walk);
    ASSERT_EQ(walk.leaves.size(), 4u);
    walk.leaves[1]->finish();
    walk.leaves[3]->finish();

    std::vector<std::string> running;
    scheduler->engine->pass_running([&](driver::node_t& node) { running.push_back(static_cast<step_t&>(node).name); });
    EXPECT_EQ(running, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(scheduler->engine->is_empty());

    log.clear();
    scheduler.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"gone a", "gone c"}));
}

namespace {

// A step that runs an action when it finishes.
struct finishing_t : step_t {
    using step_t::step_t;
    void on_finish() override
    {
        step_t::on_finish();
        if (action) action();
    }
    std::function<void()> action;
};

}  // namespace

// A finish whose on_finish lets the scheduler go keeps its engine to the end of the finish: a
// node finished meanwhile still starts its followers there, the finishing node's followers do
// not start, and the engine goes when the finish ends.
TEST_F(driver_fixture, AFinishThatLetsTheSchedulerGoKeepsItsEngineToItsEnd)
{
    auto a = std::make_shared<finishing_t>(log, "a");
    auto b = step("b");
    auto c = step("c");
    auto d = step("d");
    scheduler->push(a);
    scheduler->push(b);
    b->push(c);
    a->push(d);
    const std::weak_ptr<driver::detail::container_t> engine = scheduler->engine_ref;
    a->action = [&] {
        scheduler.reset();
        EXPECT_FALSE(engine.expired());
        b->finish();
    };
    a->finish();
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start b", "finish a", "finish b", "start c"}));
    EXPECT_FALSE(d->started);
    EXPECT_TRUE(engine.expired());
}
