/*
 * Runs the body of single orders against the interface fixture and checks both the node handed
 * back through out and what the actors show some frames later. body() takes a start, which is
 * either a node or the container itself; where time has to reach a start node, the test pushes it
 * into the container first. Moments are bracketed instead of hit: one check falls shortly before
 * the due time and another shortly after, in frames of 0.1 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/play_context.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/marker.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kToppableUnit = 1;

class toppable_orders_test : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        actor_ = add_unit(kToppableUnit, 2, 2);
    }

    // Starts the order in the container itself, so it has no earlier node to wait for.
    driver::node_ptr play(toppable_t& order)
    {
        driver::node_ptr out;
        order.body(out, *facade_, facade_->get_container());
        return out;
    }

    std::shared_ptr<Interface::actor_t> actor_;
};

// With a fade the actor is hidden for the fade and only then erased; without one it goes at once.
TEST_F(toppable_orders_test, DeletedActorFadesThenGoes)
{
    struct case_t {
        const char* name;
        double fade;
        int frames_kept;  // 0.1 s frames after which the actor is still there
    };
    // For 0.8 s the actor is checked after 7 frames, at 0.7 s, and again after 2 more, at 0.9 s. A
    // negative fade counts as none.
    const case_t cases[] = {
        {"a fade of 0.8 s", 0.8, 7},
        {"no fade", 0.0, 0},
        {"a negative fade", -1.0, 0},
    };
    for (const case_t& c : cases) {
        // The test's own pointer would otherwise keep the old actor alive through the teardown;
        // SetUp assigns the new one.
        actor_.reset();
        TearDown();
        SetUp();
        del_unit_actor_t order;
        order.target = kToppableUnit;
        order.fade = c.fade;
        play(order);
        frames(c.frames_kept, 0.1);
        if (c.frames_kept > 0) {
            ASSERT_NE(nullptr, implement_->find_actor(kToppableUnit)) << c.name;
            EXPECT_TRUE(facade_->is_actor_hidden(kToppableUnit)) << c.name << ": fading out";
        }
        frames(2, 0.1);
        EXPECT_EQ(nullptr, implement_->find_actor(kToppableUnit)) << c.name;
    }
}

// The objects live until the release runs: at once, or after the wait.
TEST_F(toppable_orders_test, WaitedDiscardReleasesAfterItsWait)
{
    struct case_t {
        const char* name;
        double wait;
        int frames_alive;
    };
    // 14 frames reach 1.4 s, just short of the 1.5 s wait, and the 2 further ones reach 1.6 s.
    const case_t cases[] = {{"no wait", 0.0, 0}, {"1.5 s", 1.5, 14}};
    for (const case_t& c : cases) {
        auto object = std::make_shared<int>(3);
        const std::weak_ptr<int> watched = object;
        {
            // The inner block destroys the order before the first frame, so the queued release has
            // to hold the objects on its own.
            auto order = std::make_shared<waited_discard_t>();
            order->objects.push_back(std::move(object));
            order->wait = c.wait;
            ASSERT_TRUE(order->can_run());
            play(*order);
        }
        frames(c.frames_alive, 0.1);
        if (c.frames_alive > 0) {
            EXPECT_FALSE(watched.expired()) << c.name;
        }
        frames(2, 0.1);
        EXPECT_TRUE(watched.expired()) << c.name;
    }
}

TEST_F(toppable_orders_test, DiscardWithoutObjectsDoesNotRun)
{
    EXPECT_FALSE(discard_t().can_run());
    EXPECT_FALSE(waited_discard_t().can_run());
}

// Only live tokens hide their actors.
TEST_F(toppable_orders_test, HidesSkipExpiredTokens)
{
    add_unit(2, 4, 4);
    auto live = std::make_shared<int>(0);
    hides_t order;
    order.flag = true;
    order.entries.push_back({live, 0.0, kToppableUnit});
    // The temporary shared pointer dies at the end of this statement, so this token has expired
    // before the order runs.
    order.entries.push_back({std::weak_ptr<int>(std::make_shared<int>(0)), 0.0, 2});
    play(order);
    frames(2, 0.1);
    EXPECT_TRUE(facade_->is_actor_hidden(kToppableUnit));
    EXPECT_FALSE(facade_->is_actor_hidden(2));
}

// Bodies that queue beside their units hand the start back; those whose work the unit must wait
// for hand back the end of their chain.
TEST_F(toppable_orders_test, TrackEnds)
{
    const driver::node_ptr start = facade_->wait_time(1.0);
    facade_->get_container()->push(start);
    auto body_out = [this, &start](toppable_t& order) {
        driver::node_ptr out;
        order.body(out, *facade_, start);
        return out;
    };
    flash_unit_t flash;
    EXPECT_EQ(start, body_out(flash));
    // Even with a fade of 0.8 s the start comes back: what follows on the track does not wait for
    // the fade.
    del_unit_actor_t del;
    del.fade = 0.8;
    EXPECT_EQ(start, body_out(del));
    end_hug_t hug;
    hug.target = kToppableUnit;
    const driver::node_ptr hug_end = body_out(hug);
    EXPECT_NE(start, hug_end);
    marker_blind_t blind;
    const driver::node_ptr blind_end = body_out(blind);
    EXPECT_NE(start, blind_end);
    auto object = std::make_shared<int>(0);
    discard_t discard;
    discard.objects.push_back(object);
    EXPECT_NE(start, body_out(discard));
    // 1.2 s covers the 1.0 s start wait and lets the nodes chained behind it finish.
    frames(12, 0.1);
    EXPECT_TRUE(hug_end->finished);
    EXPECT_TRUE(blind_end->finished);
}

TEST_F(toppable_orders_test, MarkerBlindSetsTheSwitchWhenReached)
{
    // The switch is shared by the whole process, so the test gives it a known value first and sets
    // it back to false at the end.
    Interface::marker_blind = false;
    const driver::node_ptr start = facade_->wait_time(0.5);
    facade_->get_container()->push(start);
    marker_blind_t order;
    order.blind = true;
    driver::node_ptr out;
    order.body(out, *facade_, start);
    frames(3, 0.1);
    EXPECT_FALSE(Interface::marker_blind);
    frames(4, 0.1);
    EXPECT_TRUE(Interface::marker_blind);
    Interface::marker_blind = false;
}

TEST_F(toppable_orders_test, DeadAnimePlaysTheDownMotionAfterItsDelay)
{
    dead_anime_t order;
    order.target = kToppableUnit;
    order.delay = 0.5;
    // Played in the container, so the delay of 0.5 s counts from here: 0.3 s is too early, 0.7 s
    // is past it.
    play(order);
    frames(3, 0.1);
    EXPECT_NE("dead", part(actor_).animation);
    frames(4, 0.1);
    EXPECT_EQ("dead", part(actor_).animation);
}

TEST_F(toppable_orders_test, ConditionsReachTheActorWhenTheStartHasPlayed)
{
    const driver::node_ptr start = facade_->wait_time(0.3);
    facade_->get_container()->push(start);
    actor_condition_t order;
    order.target = kToppableUnit;
    order.icons = {4, 9};
    // Two entries for key 2 merge by taking the larger of each number separately: max(0.5, 0.75) =
    // 0.75 and max(1.0, 0.25) = 1.0, so neither entry wins as a whole.
    order.extra = {{2, 0.5f, 1.0f}, {2, 0.75f, 0.25f}};
    driver::node_ptr out;
    order.body(out, *facade_, start);
    EXPECT_EQ(start, out);
    frames(2, 0.1);
    EXPECT_TRUE(actor_->condition_auras.empty());
    frames(3, 0.1);
    ASSERT_EQ(1u, actor_->condition_auras.count(2));
    EXPECT_FLOAT_EQ(0.75f, actor_->condition_auras.at(2).first);
    EXPECT_FLOAT_EQ(1.0f, actor_->condition_auras.at(2).second);
}

// The mirror ends the group so that the batch's next step starts on its own, and holds the unit's
// track for the half second of its effect.
TEST_F(toppable_orders_test, MirrorEndsTheGroupAndHoldsHalfASecond)
{
    play_context_t context(facade_.get());
    context.group_kind = 2;
    context.group_combination = 9;
    context.group_unit = 3;
    context.group_units = {3, 4};
    const driver::node_ptr group_end = facade_->wait_time(5.0);
    // The local group_end keeps this node alive, so an expired pointer later shows that the order
    // cleared it and not that the node died.
    context.group_end = group_end;
    mirror_t order;
    order.target = kToppableUnit;
    order.cells = {{2, 2}, {3, 3}};
    order.context = &context;
    const driver::node_ptr start = facade_->wait_time(0.0);
    facade_->get_container()->push(start);
    driver::node_ptr out;
    order.body(out, *facade_, start);
    // No frame has run yet: body() changes the context at once, while only the half second is left
    // to the track.
    EXPECT_EQ(0, context.group_kind);
    EXPECT_EQ(0, context.group_combination);
    EXPECT_TRUE(context.group_end.expired());
    EXPECT_EQ(kToppableUnit, context.mirror_unit);
    EXPECT_TRUE(context.group_units.empty());
    ASSERT_NE(start, out);
    frames(4, 0.1);
    EXPECT_FALSE(out->finished);
    frames(3, 0.1);
    EXPECT_TRUE(out->finished);
}

TEST_F(toppable_orders_test, OnEnemyPassesTheCombinedHoldOn)
{
    struct case_t {
        const char* name;
        bool combine_seen;
        bool moved;
    };
    const case_t cases[] = {{"after a combined attack", true, true}, {"without one", false, false}};
    for (const case_t& c : cases) {
        play_context_t context(facade_.get());
        auto holder = std::make_shared<int>(0);
        // The stopper finishes only after its holder is released, which the test does at the end
        // of the moved case.
        const driver::node_ptr old_hold = driver::make_stopper(holder);
        context.hold = old_hold;
        context.combine_seen = c.combine_seen;
        on_enemy_t order;
        order.context = &context;
        const driver::node_ptr start = facade_->wait_time(0.0);
        driver::node_ptr out;
        order.body(out, *facade_, start);
        if (!c.moved) {
            EXPECT_EQ(start, out) << c.name;
            EXPECT_EQ(old_hold, context.hold) << c.name;
            continue;
        }
        EXPECT_EQ(old_hold, out) << c.name << ": the enemy's work waits for the old hold";
        // start was never pushed and no frame has run, so it is body() that started the old hold.
        EXPECT_TRUE(old_hold->started) << c.name;
        ASSERT_NE(nullptr, context.hold) << c.name;
        EXPECT_NE(old_hold, context.hold) << c.name;
        holder.reset();
        frames(2, 0.1);
        EXPECT_TRUE(old_hold->finished) << c.name;
    }
}

// Marking replaces the marked set; the record of revealed markers is not touched.
TEST_F(toppable_orders_test, MarkerMarksExactlyTheSet)
{
    add_unit(2, 4, 4);
    // Unit 2 begins marked and is not in the set, so the order has to clear it as well as mark
    // unit 1.
    implement_->actors.at(2)->marker.marked = true;
    marker_t order;
    order.units = {kToppableUnit};
    const driver::node_ptr start = facade_->wait_time(0.0);
    facade_->get_container()->push(start);
    driver::node_ptr out;
    order.body(out, *facade_, start);
    EXPECT_NE(start, out);
    frames(2, 0.1);
    EXPECT_TRUE(actor_->marker.marked);
    EXPECT_FALSE(implement_->actors.at(2)->marker.marked);
}

}  // namespace
}  // namespace rothmel::battle::act
