/*
 * Checks how node containers visit, sort and prune their nodes, and how a keeper owns and releases
 * them. The containers hold nodes weakly, so the tests keep nodes alive through a keeper or their
 * own shared pointers; a dead entry is skipped, then erased by an outermost pass or by an add
 * while idle. A changed priority or order takes effect through a new sort, which a nested pass
 * leaves undone. Nodes write to a shared log, and comparing it gives the exact call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/suicider.h"

using namespace rothmel;

namespace {

// An advancer that logs its name and runs an optional action from inside its advance.
struct logging_advancer_t : advancer::node_t, suicider::node_t, suicider::has_on_suicide {
    logging_advancer_t(std::vector<std::string>& log, std::string name, std::int32_t priority = 0)
        : advancer::node_t(priority), log(log), name(std::move(name))
    {
    }
    void advance(core::frame_t&) override
    {
        log.push_back(name);
        if (action) action(*this);
    }
    // forced is true when the keeper lets the node go in clear, and false when the node leaves
    // through its own suicide call.
    void on_suicide(bool forced) override { log.push_back(name + (forced ? " forced" : " left")); }

    std::vector<std::string>& log;
    std::string name;
    std::function<void(logging_advancer_t&)> action;
};

struct logging_draw_t : draw::node_t {
    logging_draw_t(std::vector<std::string>& log, std::string name, std::int32_t order, float depth)
        : draw::node_t(order, depth), log(log), name(std::move(name))
    {
    }
    void draw(draw::context_t&) override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};

}  // namespace

TEST(NodeFamilies, NodeThatSuicidesDuringAdvanceIsErasedWithoutSkippingItsNeighbour)
{
    std::vector<std::string> log;
    advancer::container_t advancers;
    suicider::keeper_t keeper;
    std::vector<std::shared_ptr<logging_advancer_t>> nodes;
    for (const char* name : {"a", "b", "c"}) {
        auto node = std::make_shared<logging_advancer_t>(log, name);
        advancers.add(node);
        // The keeper shares ownership. Once nodes is cleared below, it is the only lasting owner,
        // so suicide really ends the life of "b".
        keeper.adopt(node);
        nodes.push_back(node);
    }
    nodes[1]->action = [](logging_advancer_t& self) { EXPECT_TRUE(self.suicide()); };
    std::weak_ptr<logging_advancer_t> b = nodes[1];
    nodes.clear();

    core::frame_t frame;
    advancers.advance_all(frame);
    // on_suicide runs inside the suicide call, hence "b left" before "c", and "c" is still visited
    // although "b" left during its own turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b left", "c"}));
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(keeper.size(), 2u);
    // The dead entry was met by the outermost pass only after it died: it goes at the next pass.
    log.clear();
    advancers.advance_all(frame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(advancers.entry_count(), 2u);
}

TEST(NodeFamilies, NodesAddedDuringAPassRunInThatPassUnlessAddedByTheLastEntry)
{
    std::vector<std::string> log;
    advancer::container_t advancers;
    std::vector<std::shared_ptr<logging_advancer_t>> keep;
    // "a" adds "from a" behind "b"; "from a", then the last entry, adds "from from a".
    std::function<std::shared_ptr<logging_advancer_t>(const std::string&, bool)> make =
        [&](const std::string& name, bool spawns) {
            auto node = std::make_shared<logging_advancer_t>(log, name);
            if (spawns) {
                // done lives in the stored action, so a node spawns once however many passes run.
                // name is copied because the parameter may refer to a temporary string. Only a
                // child of "a" spawns in its turn.
                node->action = [&, done = false, name](logging_advancer_t&) mutable {
                    if (!std::exchange(done, true)) advancers.add(make("from " + name, name == "a"));
                };
            }
            keep.push_back(node);
            return node;
        };
    advancers.add(make("a", true));
    advancers.add(make("b", false));
    core::frame_t frame;
    advancers.advance_all(frame);
    // When "a" runs, "b" is still ahead, so the pass reaches the new entry behind it. "from a" is
    // the last entry when it adds its child, and that child waits for the next pass.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "from a"}));
    log.clear();
    advancers.advance_all(frame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "from a", "from from a"}));
}

TEST(NodeFamilies, NestedPassErasesNothingAndDoesNotSort)
{
    std::vector<std::string> log;
    advancer::container_t advancers;
    auto outer = advancers.add(std::make_shared<logging_advancer_t>(log, "outer", 1));
    auto victim = advancers.add(std::make_shared<logging_advancer_t>(log, "victim", 5));
    auto tail = advancers.add(std::make_shared<logging_advancer_t>(log, "tail", 3));
    core::frame_t frame;
    advancers.advance_all(frame);
    ASSERT_EQ(log, (std::vector<std::string>{"outer", "tail", "victim"}));

    bool nested = false;
    outer->action = [&](logging_advancer_t&) {
        if (nested) return;
        nested = true;
        // The container's reference is weak, so this destroys the node at once, while the outer
        // pass is still running.
        victim.reset();
        outer->set_priority(10);  // stale now, but a nested pass must not sort
        advancers.advance_all(frame);
        EXPECT_EQ(advancers.entry_count(), 3u);
    };
    log.clear();
    advancers.advance_all(frame);
    // The nested pass runs "outer", whose action returns at once, and then "tail"; the interrupted
    // pass then goes on to "tail" itself. Sorting in the nested pass would have put "outer", now
    // at 10, behind "tail".
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer", "tail", "tail"}));
    EXPECT_EQ(advancers.entry_count(), 2u);
    log.clear();
    advancers.advance_all(frame);  // idle again: the priority change takes effect
    EXPECT_EQ(log, (std::vector<std::string>{"tail", "outer"}));
}

TEST(NodeFamilies, DrawOrderIsOrderThenLargerDepthThenInsertion)
{
    struct item_t {
        const char* name;
        std::int32_t order;
        float depth;
    };
    // Order counts first, ascending, so "behind" at -3 comes before the rest and "front" at 10
    // after them. Within order 0, depth 5 goes ahead of depth 1, and the three items of depth 1
    // keep their insertion order.
    const std::vector<item_t> items = {
        {"front", 10, 0.0f}, {"far", 0, 5.0f}, {"near", 0, 1.0f}, {"tie-1", 0, 1.0f},
        {"behind", -3, 0.0f}, {"tie-2", 0, 1.0f},
    };
    std::vector<std::string> log;
    draw::container_t drawers;
    std::vector<std::shared_ptr<logging_draw_t>> keep;
    for (const auto& item : items) keep.push_back(drawers.add(std::make_shared<logging_draw_t>(log, item.name, item.order, item.depth)));
    draw::context_t context;
    drawers.visit_sorted(context);
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "far", "near", "tie-1", "tie-2", "front"}));

    log.clear();
    // The range filters on order: 0 is included, while -3 and 10 fall outside 0 to 9.
    drawers.visit_sorted_range(context, 0, 9);
    EXPECT_EQ(log, (std::vector<std::string>{"far", "near", "tie-1", "tie-2"}));
}

TEST(NodeFamilies, SetOrderBumpsTheGenerationOnlyOnChange)
{
    std::vector<std::string> log;
    draw::container_t drawers;
    auto a = drawers.add(std::make_shared<logging_draw_t>(log, "a", 1, 0.0f));
    auto b = drawers.add(std::make_shared<logging_draw_t>(log, "b", 2, 0.0f));
    draw::context_t context;
    drawers.visit_sorted(context);
    // The generation belongs to the draw namespace and not to one container, so the test compares
    // it with an earlier reading instead of a fixed number.
    const std::int32_t before = draw::generation;
    a->set_order(1, 0.0f);
    EXPECT_EQ(draw::generation, before);
    a->set_order(3, 0.0f);
    EXPECT_NE(draw::generation, before);
    log.clear();
    drawers.visit_sorted(context);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST(NodeFamilies, AddsPruneTheEndsOnlyWhileIdleAndNullsAddNothing)
{
    std::vector<std::string> log;
    advancer::container_t advancers;
    auto live = advancers.add(std::make_shared<logging_advancer_t>(log, "live"));
    auto dead = advancers.add(std::make_shared<logging_advancer_t>(log, "dead"));
    dead.reset();
    // Holds the only lasting strong reference to "new", and being non-empty also stops the action
    // from adding a second node.
    std::vector<std::shared_ptr<logging_advancer_t>> added;
    live->action = [&](logging_advancer_t&) {
        if (!added.empty()) return;
        added.push_back(advancers.add(std::make_shared<logging_advancer_t>(log, "new")));
        EXPECT_EQ(advancers.entry_count(), 3u);  // the dead back entry stays while passing
    };
    core::frame_t frame;
    advancers.advance_all(frame);
    EXPECT_EQ(advancers.entry_count(), 2u);  // the outermost pass erased the dead entry

    const std::int32_t before = advancer::generation;
    added.clear();  // "new" dies: it is the back entry now
    // A null add returns null and leaves the generation alone, as no node has joined, but it still
    // prunes the dead back entry.
    EXPECT_EQ(advancers.add(std::shared_ptr<logging_advancer_t>()), nullptr);
    EXPECT_EQ(advancer::generation, before);
    EXPECT_EQ(advancers.entry_count(), 1u);  // pruned all the same
}

TEST(NodeFamilies, InputGoesToTheFocusFirstAndOnce)
{
    struct recorder_t : inputter::node_t {
        recorder_t(std::vector<std::string>& log, std::string name, std::int32_t priority)
            : inputter::node_t(priority), log(log), name(std::move(name))
        {
        }
        void input(core::frame_t& frame) override
        {
            // frame.current is a weak reference to the node being called, and it is empty again
            // once input_all is done.
            EXPECT_EQ(frame.current.lock().get(), this);
            log.push_back(name);
        }
        std::vector<std::string>& log;
        std::string name;
    };
    std::vector<std::string> log;
    inputter::container_t inputters;
    auto low = inputters.add(std::make_shared<recorder_t>(log, "low", 1));
    auto high = inputters.add(std::make_shared<recorder_t>(log, "high", 9));
    auto focus = inputters.add(std::make_shared<recorder_t>(log, "focus", 5));
    inputters.focus = focus;
    core::frame_t frame;
    inputters.input_all(frame);
    // "focus" has priority 5 and would sit between "low" and "high"; having been called first, it
    // is skipped in the sorted part.
    EXPECT_EQ(log, (std::vector<std::string>{"focus", "low", "high"}));
    EXPECT_TRUE(frame.current.expired());
}

TEST(Keeper, SuicideWithoutKeeperAndAdoptionByAnotherKeeper)
{
    std::vector<std::string> log;
    auto node = std::make_shared<logging_advancer_t>(log, "n");
    // Without a keeper, suicide reports false and does not call on_suicide.
    EXPECT_FALSE(node->suicide());
    EXPECT_TRUE(log.empty());

    suicider::keeper_t first, second;
    first.adopt(node);
    first.adopt(node);
    EXPECT_EQ(first.size(), 1u);
    second.adopt(node);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(node->owner, &second);
    EXPECT_TRUE(log.empty());  // moving is not a release
}

TEST(Keeper, ClearReleasesNewestFirstIncludingNodesAddedMeanwhile)
{
    std::vector<std::string> log;
    suicider::keeper_t keeper;
    auto adopt = [&](const std::string& name) {
        auto node = std::make_shared<logging_advancer_t>(log, name);
        keeper.adopt(node);
        return std::weak_ptr<logging_advancer_t>(node);
    };
    adopt("old");
    struct spawner_t : suicider::node_t, suicider::has_on_suicide {
        std::function<void()> spawn;
        void on_suicide(bool) override { spawn(); }
    };
    auto spawner = std::make_shared<spawner_t>();
    spawner->spawn = [&] { adopt("late"); };
    keeper.adopt(spawner);
    spawner.reset();
    keeper.clear();
    // clear takes the newest remaining node each time. The spawner goes first and adopts "late"
    // from its on_suicide, so "late" is released before "old".
    EXPECT_EQ(log, (std::vector<std::string>{"late forced", "old forced"}));
    EXPECT_TRUE(keeper.empty());
}

// Nodes leaving from anywhere, many at a time, must leave the others in place and in order.
TEST(Keeper, NodesLeavingInAnyOrderKeepTheOthersInAdoptionOrder)
{
    std::vector<std::string> log;
    suicider::keeper_t keeper;
    // These strong references keep the nodes alive after they leave, so that owner and the second
    // suicide call can still be checked.
    std::vector<std::shared_ptr<logging_advancer_t>> nodes;
    for (int i = 0; i < 12; ++i) {
        nodes.push_back(std::make_shared<logging_advancer_t>(log, std::to_string(i)));
        keeper.adopt(nodes.back());
    }
    // Middle ones first, then the last (its holes before it go too), then enough to close holes.
    for (const int leaving : {3, 5, 4, 11, 10, 0, 8, 1}) {
        EXPECT_TRUE(nodes[leaving]->suicide());
        EXPECT_EQ(nodes[leaving]->owner, nullptr);
        EXPECT_FALSE(nodes[leaving]->suicide());
    }
    // Eight of the twelve have left; 2, 6, 7 and 9 remain.
    EXPECT_EQ(keeper.size(), 4u);
    EXPECT_EQ(nodes[9]->detach(), nodes[9]);
    EXPECT_EQ(keeper.size(), 3u);
    // Adopting 9 again puts it at the end, and clear then releases from the back: 9, 7, 6, 2.
    keeper.adopt(nodes[9]);
    log.clear();
    keeper.clear();
    EXPECT_EQ(log, (std::vector<std::string>{"9 forced", "7 forced", "6 forced", "2 forced"}));
    EXPECT_TRUE(keeper.empty());
}
